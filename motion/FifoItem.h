// Commands that wait in the device's FIFO: moves, FIFO speed settings, delays, set position.
#pragma once

#include "SpeedSettings.h"
#include "TravelLimits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

using AxisFields = std::array<std::optional<std::int32_t>, AxisCount>;

// Takes effect when its turn in the FIFO comes, for the moves after it.
struct SpeedItem {
    SpeedSetting Which = SpeedSetting::Vmax;
    std::uint32_t Value = 0;

    void ApplyTo(SpeedSettings& speeds) const { SettingOf(speeds, Which) = Value; }
};

struct DelayItem {
    std::uint32_t Microseconds = 0;

    double Seconds() const { return Microseconds / 1e6; }
};

struct PositionItem {
    std::optional<std::int32_t> Line;
    AxisFields Axes;
};

struct LinearMoveItem {
    std::optional<std::int32_t> Line;
    bool Relative = false;
    AxisFields Axes;
};

// One word of s52..s59: direction, end point mode and centre mode.
struct ArcMoveItem {
    std::optional<std::int32_t> Line;
    bool Clockwise = true;
    bool EndRelative = false;
    bool CentreRelative = true;
    int AxisA = 0, AxisB = 1; // AxisA < AxisB; I lies along AxisA, J along AxisB
    std::int32_t EndA = 0, EndB = 0, I = 0, J = 0;
};

using FifoItem = std::variant<SpeedItem, DelayItem, PositionItem, LinearMoveItem, ArcMoveItem>;
