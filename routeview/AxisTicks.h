// Round tick values (1, 2 or 5 times a power of ten) for an axis's grid lines and labels.
#pragma once

#include <vector>

// Ticks inside [from, to] (either order), about `wanted` of them; none for an empty or non-finite interval.
std::vector<double> AxisTicks(double from, double to, int wanted);
