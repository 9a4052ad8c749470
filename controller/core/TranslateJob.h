// Translation of a whole G-code listing, all or nothing: lines without
// words are skipped, the first other fault stops it.
#pragma once

#include "LineStore.h"
#include "UnitErrorCode.h"
#include "uVX7Converter.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct TranslateOutcome {
    ResultCode Result = RESULT_SUCCESS;
    // The faulty G-code line (0-based) when Result is not 0.
    std::size_t LineIndex = 0;
};

// "ERROR: <code text> (Line #<index + 1>)"
std::string TranslateErrorText(const TranslateOutcome& outcome);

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

// The loop over a whole listing, stopping at the first fault.
template <class Sink>
TranslateOutcome TranslateLines(TGCodeConverter& converter, const LineStore& gcode, Sink&& sink)
{
    for (std::size_t i = 0; i < gcode.Count(); ++i) {
        const ResultCode result = TranslateJobLine(converter, gcode.Line(i), static_cast<std::uint32_t>(i), sink);
        if (result != RESULT_SUCCESS)
            return {result, i};
    }
    return {};
}

// The listing's device lines, or an empty listing and the fault.
TranslateOutcome TranslateJob(TGCodeConverter& converter, const LineStore& gcode, JobListing& job);
