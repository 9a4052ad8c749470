// The jog pad and the homing menu: a relative move of one axis per button,
// and the device's or the active fixture's zero taken at the present spot.
#include "UnitMain.h"

#include "LocaleNumbers.h"
#include "UnitVX7.h"
#include "uVX7Converter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace {

QString WithResult(const char* label, ResultCode code)
{
    const std::string text = ResultCodeText(code);
    return QString::fromLatin1(label) + QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

struct JogButton {
    char axis;
    int direction;
    const char* label;
};

// Indexed by the buttons' tags.
constexpr JogButton kJogButtons[] = {
    {'X', +1, "relative X+:.."}, {'Y', +1, "relative Y+:.."}, {'Z', +1, "relative Z+:.."},
    {'X', -1, "relative X-:.."}, {'Y', -1, "relative Y-:.."}, {'Z', -1, "relative Z-:.."},
};

// The axes of the five items of each homing submenu; the machine items'
// tags are 0..4, the fixture items' 5..9.
constexpr std::string_view kHomeAxes[] = {"X", "Y", "Z", "XY", "XYZ"};
constexpr int kHomeItems = 5;

// "X0 Y0 Z0" for "XYZ".
std::string MachineHomeFields(std::string_view axes)
{
    std::string fields;
    for (char axis : axes) {
        if (!fields.empty())
            fields += ' ';
        fields += axis;
        fields += '0';
    }
    return fields;
}

void SetFixtureHome(TGCodeParam& param, std::string_view axes, const AxisQuad& position)
{
    for (char axis : axes) {
        if (axis == 'X')
            param.SetFixtureXSteps(position.X);
        else if (axis == 'Y')
            param.SetFixtureYSteps(position.Y);
        else if (axis == 'Z')
            param.SetFixtureZSteps(position.Z);
    }
}

// The signed step count of a jog, or false when it does not fit the
// device's 32-bit field; saturating would move the axis by a distance
// nobody asked for.
bool JogCount(const TGCodeParam& param, double distance, int direction, std::int32_t& count)
{
    std::int32_t steps = 0;
    if (distance != 0 && !param.TryUnitsToSteps(distance, steps))
        return false;
    const std::int64_t signedSteps = static_cast<std::int64_t>(steps) * direction;
    if (signedSteps > std::numeric_limits<std::int32_t>::max())
        return false;
    count = static_cast<std::int32_t>(signedSteps);
    return true;
}

// Key presses reach an editable combo box first, which hands them to its
// line edit without passing the edit's filters; the filter therefore sits on
// both. A replaced key is sent on as a new press, so the edit's own editing
// (selection, undo) handles it.
class StepKeyFilter : public QObject {
public:
    StepKeyFilter(const Tfmmain& window, QObject* parent) : QObject(parent), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->text().size() != 1)
            return false;
        const QChar typed = press->text().front();
        QChar key = typed;
        window_.cb_stepKeyPress(key);
        if (key == typed)
            return false;
        QKeyEvent replaced(QEvent::KeyPress, key.unicode(), press->modifiers(), QString(key),
                           press->isAutoRepeat(), press->count());
        QCoreApplication::sendEvent(watched, &replaced);
        return true;
    }

private:
    const Tfmmain& window_;
};

} // namespace

void Tfmmain::InstallStepKeyFilter()
{
    auto* filter = new StepKeyFilter(*this, cb_step);
    cb_step->installEventFilter(filter);
    if (QLineEdit* edit = cb_step->lineEdit())
        edit->installEventFilter(filter);
}

void Tfmmain::cb_stepKeyPress(QChar& key) const
{
    const QChar separator = DecimalSeparator();
    if ((key == QLatin1Char('.') || key == QLatin1Char(',')) && key != separator)
        key = separator;
}

void Tfmmain::btn_xplusClick(int tag)
{
    GuardConversion([this, tag] {
        const double distance = ParseFloat(cb_step->currentText());
        if (tag < 0 || tag >= static_cast<int>(std::size(kJogButtons)))
            return;
        const JogButton& button = kJogButtons[tag];
        std::int32_t count = 0;
        if (!JogCount(Converter->Param, distance, button.direction, count)) {
            SetStatusText(WithResult(button.label, ERR_PARAM_INVALID));
            return;
        }
        const std::int32_t asked = count;
        if (const ResultCode read = CutJogToTravel(button.axis, count); read != RESULT_SUCCESS) {
            SetStatusText(WithResult(button.label, read));
            return;
        }
        if (count == 0 && asked != 0) {
            SetStatusText(QString::fromLatin1(button.label) + QStringLiteral("at the travel's end"));
            return;
        }
        const std::string fields = button.axis + std::to_string(count);
        SetStatusText(WithResult(button.label, MoveLinear(PortHandle, fields, true)));
    });
}

// A relative move counts from where the queued moves end: the device's
// target. Without it the jog cannot be checked, and does not go.
ResultCode Tfmmain::CutJogToTravel(char axisLetter, std::int32_t& count)
{
    const int axis = axisLetter - 'X';
    const TravelGuard travel = WindowTravel();
    if (!travel.Limits()[static_cast<std::size_t>(axis)])
        return RESULT_SUCCESS;
    AxisQuad target;
    if (const ResultCode read = GetTargetPosition(PortHandle, target); read != RESULT_SUCCESS)
        return read;
    const std::int32_t from = axis == 0 ? target.X : axis == 1 ? target.Y : target.Z;
    count = static_cast<std::int32_t>(CutToTravel(travel.Limits(), axis, from, count));
    return RESULT_SUCCESS;
}

void Tfmmain::HomeX1Click(int tag)
{
    // The reply of the position read is parsed outside the device lock; a
    // malformed one ends the handler with its conversion text in a box.
    GuardConversion([this, tag] {
        AxisQuad position;
        ResultCode result = GetActualPosition(PortHandle, position);
        if (result != RESULT_SUCCESS) {
            SetStatusText(WithResult("Get actual position:..", result));
            return;
        }
        if (tag >= 0 && tag < kHomeItems) {
            result = SetActualPosition(PortHandle, MachineHomeFields(kHomeAxes[tag]));
            // The step counts a run began at mean another spot now.
            jobOrigin_.reset();
            if (result == RESULT_SUCCESS) {
                for (const char axis : kHomeAxes[tag])
                    Converter->Param.ReferenceKnown[static_cast<std::size_t>(axis - 'X')] = true;
                // The device counts from 0 there now; the next display says
                // so too, the preview below needs it at once.
                for (const char axis : kHomeAxes[tag])
                    (axis == 'X' ? stored_.Acts.PosX : axis == 'Y' ? stored_.Acts.PosY : stored_.Acts.PosZ) = 0;
            }
        } else if (tag >= kHomeItems && tag < 2 * kHomeItems) {
            SetFixtureHome(Converter->Param, kHomeAxes[tag - kHomeItems], position);
            KeptCoordinates active;
            active.Fixtures = static_cast<std::uint16_t>(1u << Converter->Param.Coordinates.Active);
            SaveCoordinateParts(active);
            ShowCoordinates();
        }
        SetStatusText(WithResult("Set Home:..", result));
        PreviewAgain();
    });
}
