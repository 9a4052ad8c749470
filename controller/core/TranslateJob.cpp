// The all-or-nothing job translation into a tagged listing.
#include "TranslateJob.h"

std::string TranslateErrorText(const TranslateOutcome& outcome)
{
    return "ERROR: " + ResultCodeText(outcome.Result) + " (Line #" + std::to_string(outcome.LineIndex + 1) + ")";
}

TranslateOutcome TranslateJob(TGCodeConverter& converter, const LineStore& gcode, JobListing& job)
{
    job.Clear();
    const TranslateOutcome outcome =
        TranslateLines(converter, gcode, [&job](std::string_view line, std::uint32_t tag) { job.Append(line, tag); });
    if (outcome.Result != RESULT_SUCCESS)
        job.Clear();
    return outcome;
}
