// Translation of a whole G-code listing, all or nothing: lines without
// words are skipped, the first other fault stops it.
#pragma once

#include "LineStore.h"
#include "UnitErrorCode.h"
#include "uVX7Converter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Where the machine stands when a job starts, X, Y, Z in steps.
using JobStartSteps = std::array<std::int32_t, 3>;

struct TranslateOutcome {
    ResultCode Result = RESULT_SUCCESS;
    // The faulty G-code line (0-based) when Result is not 0.
    std::size_t LineIndex = 0;
    // What the converter said of the fault, naming the word or the form.
    std::string Detail;
    // The device lines, or the fault, came out of the start position: from
    // another start the job translates differently.
    bool StartDependent = false;
};

// "ERROR: <code text> (Line #<index + 1>)", and ": <detail>" when the
// converter named the word or the form.
std::string TranslateErrorText(const TranslateOutcome& outcome);
// The outcome of the converter's last line, the line at `index`.
TranslateOutcome FaultOf(const TGCodeConverter& converter, ResultCode result, std::size_t index);

// One step of the job loop: the line's device lines go to
// sink(line, tag) in sending order. A line without words counts as done;
// any other fault is returned, and the caller discards what the sink got.
template <class Sink>
ResultCode TranslateJobLine(TGCodeConverter& converter, std::string_view line, std::uint32_t index, Sink&& sink)
{
    const ResultCode result = converter.ConvertLine(line, index);
    if (result == ERR_LINE_EMPTY || result == ERR_GCODELIST_EMPTY)
        return RESULT_SUCCESS;
    if (result != RESULT_SUCCESS)
        return result;
    for (std::size_t k = 0; k < converter.Output.Count(); ++k)
        sink(converter.Output.Line(k), converter.Output.Tag(k));
    return RESULT_SUCCESS;
}

// The loop over a whole listing from the start position, stopping at the
// first fault. The converter's Report() then holds the job's notes.
template <class Sink>
TranslateOutcome TranslateLines(TGCodeConverter& converter, const LineStore& gcode, const JobStartSteps& start,
                                Sink&& sink)
{
    converter.StartJob(start);
    for (std::size_t i = 0; i < gcode.Count(); ++i) {
        const ResultCode result = TranslateJobLine(converter, gcode.Line(i), static_cast<std::uint32_t>(i), sink);
        if (result != RESULT_SUCCESS)
            return FaultOf(converter, result, i);
    }
    TranslateOutcome outcome;
    outcome.StartDependent = converter.StartDependent();
    return outcome;
}

// The listing's device lines, or an empty listing and the fault.
TranslateOutcome TranslateJob(TGCodeConverter& converter, const LineStore& gcode, JobListing& job,
                              const JobStartSteps& start = {});
