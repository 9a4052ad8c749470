// The all-or-nothing job translation into a tagged listing.
#include "TranslateJob.h"

std::string TranslateErrorText(const TranslateOutcome& outcome)
{
    std::string text =
        "ERROR: " + ResultCodeText(outcome.Result) + " (Line #" + std::to_string(outcome.LineIndex + 1) + ")";
    if (!outcome.Detail.empty())
        text += ": " + outcome.Detail;
    return text;
}

TranslateOutcome FaultOf(const TGCodeConverter& converter, ResultCode result, std::size_t index)
{
    TranslateOutcome outcome;
    outcome.Result = result;
    outcome.LineIndex = index;
    outcome.Detail = converter.Refusal();
    outcome.StartDependent = converter.StartDependent();
    return outcome;
}

TranslateOutcome TranslateJob(TGCodeConverter& converter, const LineStore& gcode, JobListing& job,
                              const JobStartSteps& start)
{
    job.Clear();
    const TranslateOutcome outcome = TranslateLines(
        converter, gcode, start, [&job](std::string_view line, std::uint32_t tag) { job.Append(line, tag); });
    if (outcome.Result != RESULT_SUCCESS)
        job.Clear();
    return outcome;
}
