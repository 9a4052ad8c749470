// The start position option and its steps.
#include "StartOption.h"

#include "CliArguments.h"
#include "DecimalText.h"

std::array<double, 3> ParseStartOption(const std::string& text)
{
    std::array<double, 3> point{};
    std::size_t at = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t comma = axis < 2 ? text.find(',', at) : text.size();
        if (comma == std::string::npos || !TextToFloat(std::string_view(text).substr(at, comma - at), '.', point[axis]))
            throw UsageError("--start takes X,Y,Z: three numbers such as 10,-5.5,20");
        at = comma + 1;
    }
    return point;
}

std::optional<JobStartSteps> StartStepsOf(const std::array<double, 3>& units, const TGCodeParam& param)
{
    JobStartSteps steps{};
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (!param.TryUnitsToSteps(units[axis], steps[axis]))
            return std::nullopt;
    return steps;
}
