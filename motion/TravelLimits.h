// Travel range of each axis, guarded by the switches L (negative end) and R (positive end).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int AxisCount = 4; // X, Y, Z, U
inline constexpr char AxisLetters[AxisCount] = {'x', 'y', 'z', 'u'};

struct TravelLimit {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
};

using TravelLimits = std::array<std::optional<TravelLimit>, AxisCount>;
