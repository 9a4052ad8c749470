// The work offsets in the window: the active one beside the "Fixture"
// heading, the table of all nine, the G92 shift beside the coordinates, and
// a running job's changes carried over once the device has run past them.
// What the user changes is saved at once; what a job changes is saved
// after the display that finds it done.
#include "UnitMain.h"

#include "CoordinateSettings.h"
#include "JobMessages.h"
#include "LocaleNumbers.h"
#include "uVX7Converter.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cmath>

namespace {

constexpr const char* AxisNames[] = {"X", "Y", "Z"};

QString Units(const TGCodeParam& param, std::int64_t steps)
{
    return FormatFixed(static_cast<double>(steps) * param.UnitsPerStep(), 4);
}

} // namespace

void Tfmmain::ShowCoordinates()
{
    const TGCodeParam& param = Converter->Param;
    const CoordinateSystems& c = param.Coordinates;
    {
        const QSignalBlocker block(cb_fixture);
        cb_fixture->setCurrentIndex(c.Active);
    }
    {
        const QSignalBlocker block(tb_fixtures);
        for (std::size_t n = 0; n < CoordinateSystems::FixtureCount; ++n) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const QString text = c.IsSet(n) ? Units(param, c.Fixture[n][axis]) : QString();
                QTableWidgetItem* item = tb_fixtures->item(static_cast<int>(n), static_cast<int>(axis));
                if (item == nullptr)
                    tb_fixtures->setItem(static_cast<int>(n), static_cast<int>(axis), new QTableWidgetItem(text));
                else
                    item->setText(text);
            }
        }
    }
    QString shift;
    if (c.HasShift()) {
        shift = QStringLiteral("G92 shift");
        for (std::size_t axis = 0; axis < 3; ++axis)
            shift += QLatin1Char(' ') + QLatin1String(AxisNames[axis]) + QLatin1Char(' ') + Units(param, c.Shift[axis]);
        if (c.ShiftSuspended)
            shift += QStringLiteral(" (suspended)");
    }
    lb_g92->setText(shift);
    lb_g92->setVisible(!shift.isEmpty());
}

void Tfmmain::cb_fixtureChange(int index)
{
    if (index < 0 || index >= static_cast<int>(CoordinateSystems::FixtureCount))
        return;
    CoordinateSystems& c = Converter->Param.Coordinates;
    if (c.Active == index)
        return;
    c.Active = static_cast<std::uint8_t>(index);
    KeptCoordinates active;
    active.Active = true;
    SaveCoordinateParts(active);
    if (!c.IsSet(static_cast<std::size_t>(index)) && index != 0)
        SetStatusText(QStringLiteral("Fixture:..") + cb_fixture->currentText() +
                      QStringLiteral(" was never set: it counts as 0 until it is"));
    ShowSnapshot(stored_.Acts);
    ShowCoordinates();
    PreviewAgain();
}

// A number typed into a cell sets that axis of the fixture, which counts as
// set from then on (its other axes 0 where it was not); an emptied cell of
// a set fixture is 0.
void Tfmmain::tb_fixturesEdited(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(CoordinateSystems::FixtureCount) || column < 0 || column >= 3)
        return;
    const auto n = static_cast<std::size_t>(row);
    const QString text = tb_fixtures->item(row, column)->text().trimmed();
    // The cell shows the stored value again whatever happens below.
    struct Reshow {
        Tfmmain* window;
        ~Reshow() { window->ShowCoordinates(); }
    } reshow{this};
    TGCodeParam& param = Converter->Param;
    std::int32_t steps = 0;
    if (!text.isEmpty() && !param.TryUnitsToSteps(ParseFloat(text), steps)) {
        ShowMessage(QStringLiteral("'%1' lies outside the device's step range").arg(text));
        return;
    }
    CoordinateSystems& c = param.Coordinates;
    c.Fixture[n][static_cast<std::size_t>(column)] = steps;
    c.FixtureSet = static_cast<std::uint16_t>(c.FixtureSet | 1u << n);
    KeptCoordinates fixture;
    fixture.Fixtures = static_cast<std::uint16_t>(1u << n);
    SaveCoordinateParts(fixture);
    ShowSnapshot(stored_.Acts);
    PreviewAgain();
}

void Tfmmain::btn_clearfixtureClick()
{
    const int row = tb_fixtures->currentRow();
    if (row < 0 || row >= static_cast<int>(CoordinateSystems::FixtureCount))
        return;
    const auto n = static_cast<std::size_t>(row);
    CoordinateSystems& c = Converter->Param.Coordinates;
    c.Fixture[n] = {};
    c.FixtureSet = static_cast<std::uint16_t>(c.FixtureSet & ~(1u << n));
    KeptCoordinates fixture;
    fixture.Fixtures = static_cast<std::uint16_t>(1u << n);
    SaveCoordinateParts(fixture);
    ShowSnapshot(stored_.Acts);
    ShowCoordinates();
    PreviewAgain();
}

bool Tfmmain::SaveCoordinateParts(const KeptCoordinates& parts)
{
    std::string error;
    if (SaveCoordinates(settingsPath_, Converter->Param.Coordinates, parts, error))
        return true;
    ShowMessage(QString::fromLocal8Bit(error.c_str()));
    return false;
}

void Tfmmain::ReportSettingsProblems(const std::vector<std::string>& problems)
{
    if (problems.empty())
        return;
    QString text = QStringLiteral("The settings file %1 has damaged entries:")
                       .arg(QString::fromLocal8Bit(settingsPath_.c_str()));
    for (const std::string& problem : problems)
        text += QLatin1Char('\n') + QString::fromLocal8Bit(problem.c_str());
    // After the window is up; a test's seam is in place by then.
    QMetaObject::invokeMethod(this, [this, text] { ShowMessage(text); }, Qt::QueuedConnection);
}

void Tfmmain::CarryOverJobCoordinates(const KeptCoordinates& kept)
{
    unsavedCoordinates_ |= kept;
    if (coordinateSavePosted_)
        return;
    // Writing the file waits for the disk: never inside the engine's call.
    coordinateSavePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            coordinateSavePosted_ = false;
            const KeptCoordinates parts = std::exchange(unsavedCoordinates_, KeptCoordinates{});
            if (parts.Any())
                SaveCoordinateParts(parts);
            ShowCoordinates();
        },
        Qt::QueuedConnection);
}

void Tfmmain::CarryOverAtJobEnd(const JobEndReason& reason, std::uint32_t lastSent)
{
    CoordinateSystems& systems = Converter->Param.Coordinates;
    const CoordinateSystems before = systems;
    const KeptCoordinates kept = reason.Kind == JobEndKind::Done
                                     ? coordinateLog_.ApplyAll(systems)
                                     : coordinateLog_.ApplyRunPast(reason.Line, lastSent, systems);
    coordinateLog_.Clear();
    if (systems != before)
        CarryOverJobCoordinates(kept);
}
