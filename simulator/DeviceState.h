// Everything the simulated device holds: motion, I2C bus and its few registers.
#pragma once

#include "I2cBus.h"
#include "MotionController.h"

#include <cstdint>

struct DeviceState {
    explicit DeviceState(const MotionConfig& config) : Motion(config), Bus(I2cBus::WithDefaultSlaves()) {}

    static constexpr std::uint32_t VersionWord = 0x0207; // "V2.07"

    MotionController Motion;
    I2cBus Bus;
    std::uint8_t RadiusAccuracy = 10;
};
