// The device's speed profile: steps/s and steps/s².
#pragma once

#include <cstdint>

enum class SpeedSetting { Vmax, Vmin, Accel, Decel };

struct SpeedSettings {
    std::uint32_t Vmax = 4000;
    std::uint32_t Vmin = 400;
    std::uint32_t Accel = 8000; // 0: no ramp, full speed at once
    std::uint32_t Decel = 8000; // 0: no ramp
};

inline std::uint32_t& SettingOf(SpeedSettings& speeds, SpeedSetting which)
{
    std::uint32_t* fields[] = {&speeds.Vmax, &speeds.Vmin, &speeds.Accel, &speeds.Decel};
    return *fields[static_cast<int>(which)];
}
