#include "JobLineTracker.h"

#include <algorithm>

JobLineTracker::JobLineTracker(const TGCodeParam& start, char decimalSep, const LineStore& gcode,
                               const JobStartSteps& origin)
    : gcode_(gcode)
{
    converter_.Line.DecimalSep = decimalSep;
    converter_.Param = start;
    converter_.StartJob(origin);
}

bool JobLineTracker::AdvanceTo(std::size_t line)
{
    const std::size_t end = std::min(line, gcode_.Count());
    while (!refused_ && next_ < end) {
        const ResultCode result = TranslateJobLine(converter_, gcode_.Line(next_), static_cast<std::uint32_t>(next_),
                                                   [](std::string_view, std::uint32_t) {});
        refused_ = result != RESULT_SUCCESS;
        if (!refused_)
            ++next_;
    }
    return !refused_;
}

JobStartSteps JobLineTracker::Position() const
{
    const StepTriple& steps = converter_.Position();
    return {static_cast<std::int32_t>(steps[0]), static_cast<std::int32_t>(steps[1]),
            static_cast<std::int32_t>(steps[2])};
}
