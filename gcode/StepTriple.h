// X, Y, Z in steps, wide enough that sums of device positions never wrap.
#pragma once

#include <array>
#include <cstdint>

using StepTriple = std::array<std::int64_t, 3>;
