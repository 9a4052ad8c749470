// Round tick values (1, 2 or 5 times a power of ten) for an axis's grid lines and labels.
#include "AxisTicks.h"

#include <algorithm>
#include <cmath>

std::vector<double> AxisTicks(double from, double to, int wanted)
{
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    const double span = high - low;
    if (!std::isfinite(span) || span <= 0 || wanted < 1)
        return {};
    const double rough = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    std::vector<double> ticks;
    for (double index = std::ceil(low / step); index * step <= high + step * 1e-9; ++index)
        ticks.push_back(std::abs(index) < 0.5 ? 0.0 : index * step);
    return ticks;
}
