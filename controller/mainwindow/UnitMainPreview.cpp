// The loaded job seen before it runs: its planned path in the path window,
// its extent, length and run time under the listing, and the time left in
// the status bar while it runs.
#include "UnitMain.h"

#include "JobPreviewer.h"
#include "JobProgress.h"
#include "LineStore.h"
#include "LocaleNumbers.h"
#include "upathdll.h"
#include "uVX7Converter.h"
#include "ValueLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A plan past this many points is drawn cut short: a million-line job of
// short moves and arcs makes one or two million, and the path window keeps
// about 24 bytes a point.
constexpr std::size_t MaxPlanPoints = 4'000'000;

// Points handed to the path window per turn of the event loop: a million
// take a few turns, and the window is served in between.
constexpr std::size_t PlanPointsPerTurn = 100'000;

std::uint32_t SecondsToMs(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return static_cast<std::uint32_t>(std::min(std::round(seconds * 1000), 4294967295.0));
}

// The label wraps between the facts, never inside one.
QString Fact(const QString& text)
{
    QString kept = text;
    return kept.replace(QLatin1Char(' '), QChar::Nbsp);
}

QString Range(const char* axis, double min, double max, int decimals, const QString& unit)
{
    return Fact(QString::fromLatin1(axis) + QLatin1Char(' ') + FormatFixed(min, decimals) + QStringLiteral(" .. ") +
                FormatFixed(max, decimals) + unit);
}

QString JobFactsText(const JobFacts& facts)
{
    const bool inch = facts.LengthUnit != 0;
    const int decimals = inch ? 4 : 3;
    const QString unit = inch ? QStringLiteral(" inch") : QStringLiteral(" mm");
    return Range("X", facts.XMin, facts.XMax, decimals, unit) + QStringLiteral("   ") +
           Range("Y", facts.YMin, facts.YMax, decimals, unit) + QStringLiteral("   ") +
           Range("Z", facts.ZMin, facts.ZMax, decimals, unit) + QStringLiteral("   ") +
           Fact(QStringLiteral("Path ") + FormatFixed(facts.PathLength, decimals > 3 ? 2 : 1) + unit) +
           QStringLiteral("   ") +
           Fact(QStringLiteral("Time ") + QString::fromLatin1(FormatElapsed(SecondsToMs(facts.Seconds)).c_str()));
}

} // namespace

void Tfmmain::StartPreview()
{
    PreviewInput input;
    input.Param = Converter->Param;
    input.DecimalSep = Converter->Line.DecimalSep;
    input.Speeds = {DeviceVmax, DeviceVmin, DeviceAccel, DeviceDecel};
    input.Baud = cb_baud->currentText().toUInt();
    input.StartSteps = PresentSteps();
    input.MaxPoints = MaxPlanPoints;
    input.Travel = WindowTravel();
    lb_jobfacts->setText(QStringLiteral("Preview: reading the job..."));
    previewer_->Start(*gcodeLines_, input);
}

void Tfmmain::PreviewAgain()
{
    if (GCodeLineCount() == 0 || publishedMode_ != 0)
        return;
    DropPreview();
    StartPreview();
}

// Before the G-code lines change: the preview of the old ones goes.
void Tfmmain::DropPreview()
{
    previewer_->Cancel();
    preview_.reset();
    planFed_ = 0;
    previewShown_ = false;
    clearplan();
    lb_jobfacts->clear();
    statusPanels_[5]->clear();
}

void Tfmmain::ShowPreview(std::shared_ptr<const JobPreview> preview)
{
    // DropPreview, which comes before every start, emptied the plan.
    preview_ = std::move(preview);
    if (preview_->Status != PreviewStatus::Planned) {
        lb_jobfacts->setText(QStringLiteral("No preview: ") + QString::fromLocal8Bit(preview_->Error.c_str()));
        previewShown_ = true;
        return;
    }
    QString facts = JobFactsText(preview_->Facts);
    if (preview_->Path.Truncated())
        facts += QStringLiteral("   (path drawn to its first %1 points)").arg(preview_->Path.Count());
    // What the job passes over, one line a kind.
    for (const std::string& note : preview_->Notes)
        facts += QStringLiteral("\nNote: ") + QString::fromLocal8Bit(note.c_str());
    lb_jobfacts->setText(facts);
    FeedPlan();
}

void Tfmmain::FeedPlan()
{
    if (!preview_)
        return;
    const auto points = preview_->Path.Points();
    const std::size_t end = std::min(points.size(), planFed_ + PlanPointsPerTurn);
    for (; planFed_ < end; ++planFed_)
        putplan(points[planFed_].X, points[planFed_].Y, points[planFed_].Z);
    previewShown_ = planFed_ == points.size();
    if (!previewShown_) {
        // Only the preview still shown goes on.
        QTimer::singleShot(0, this, [this, feeding = std::weak_ptr(preview_)] {
            if (feeding.lock() == preview_)
                FeedPlan();
        });
    }
}

// The device's line's share of the estimate; nothing without a plan.
void Tfmmain::ShowTimeLeft(std::int32_t line)
{
    if (!preview_ || preview_->Status != PreviewStatus::Planned || line < 0) {
        statusPanels_[5]->clear();
        return;
    }
    const double left = preview_->SecondsLeftAt(static_cast<std::size_t>(line));
    SetValueText(*statusPanels_[5],
                 QStringLiteral("Left ") + QString::fromLatin1(FormatElapsed(SecondsToMs(left)).c_str()));
}
