// "Run from this line": the job resumed at a G-code line after a broken
// tool, a STOP or a power cut, once the user has seen where the machine
// goes first.
#include "UnitMain.h"

#include "LineListModel.h"
#include "LineStore.h"
#include "LocaleNumbers.h"
#include "RunFromLine.h"
#include "upathdll.h"
#include "uVX7Converter.h"

struct Tfmmain::RunFromLineStart {
    RunFromLinePlan Plan;
    // The one the plan counted relative moves from.
    std::array<std::int32_t, 3> Origin{};
};

void Tfmmain::RunFromLineClick(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= GCodeLineCount() || publishedMode_ != 0 || RunRequest != 0)
        return;
    if (!ComPortIsOpen(PortHandle)) {
        ShowMessage(QStringLiteral("Not connected: connect to the device first."));
        return;
    }
    // Only a run changes the converter's lasting state, as RUN does; a
    // refusal or a No leaves it as it was.
    const TGCodeParam before = Converter->Param;
    const std::optional<RunFromLineStart> start = ConfirmedRunFromLine(row);
    if (!start) {
        Converter->Param = before;
        return;
    }
    vx7Model_->Replace([&](JobListing& lines) { lines = ResumedListing(lines, start->Plan); });
    clearpath();
    jobFirstLine_ = row;
    jobOrigin_ = start->Origin;
    if (!jobStartModal_)
        jobStartModal_ = ModalOf(*translatedParam_);
    StartJobState(row);
    RequestRunMode(1);
}

std::optional<Tfmmain::RunFromLineStart> Tfmmain::ConfirmedRunFromLine(int row)
{
    RunFromLineInput input;
    input.PresentSteps = PresentSteps();
    input.OriginSteps = jobOrigin_.value_or(input.PresentSteps);
    // Translated from where its last run began, as that run was; the plan
    // then leads from where the machine stands.
    if (jobStartModal_)
        RestoreModal(Converter->Param, *jobStartModal_);
    if (!TranslateIntoListing(input.OriginSteps))
        return std::nullopt;
    translatedFrom_.reset();
    input.GCodeLines = GCodeLineCount();
    input.FromLine = static_cast<std::size_t>(row) + 1;
    input.UpIsNegativeSteps = Converter->Param.UnitsPerStep() < 0;
    RunFromLineOutcome outcome = PlanRunFromLine(*vx7Lines_, input);
    if (!outcome.Plan) {
        ShowMessage(QString::fromLocal8Bit(outcome.Error.c_str()));
        return std::nullopt;
    }
    if (!MayRunWithin(ResumedListing(*vx7Lines_, *outcome.Plan), input.PresentSteps))
        return std::nullopt;
    if (!AskYesNo(RunFromLineQuestion(row, *outcome.Plan)))
        return std::nullopt;
    return RunFromLineStart{std::move(*outcome.Plan), input.OriginSteps};
}

QString Tfmmain::RunFromLineQuestion(int row, const RunFromLinePlan& plan) const
{
    const TGCodeParam& param = Converter->Param;
    const std::string approach = ApproachText(plan, param.UnitsPerStep(), DecimalSeparator().toLatin1());
    const std::string_view line = gcodeLines_->Line(static_cast<std::size_t>(row));
    // One pass of arg: a G-code line may hold a '%'.
    return QStringLiteral("Run the job from line %1?\n\n%2\n\nThe machine first moves, in machine coordinates (%3):\n%4")
        .arg(QString::number(row + 1), QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size())),
             param.LengthUnit() != 0 ? QStringLiteral("inch") : QStringLiteral("mm"),
             QString::fromLatin1(approach.c_str()));
}
