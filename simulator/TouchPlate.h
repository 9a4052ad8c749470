// A touch plate under an axis: it closes a switch input while the axis is at or below the plate.
#pragma once

#include <cstdint>

// One of the device's eight switch inputs, R or L of an axis.
struct SwitchInput {
    int Axis = 0;      // 0..3 = X..U
    bool High = false; // R, the positive end's; otherwise L
};

struct TouchPlate {
    int Axis = 0;              // the axis coming down on it, 0..3 = X..U
    std::int32_t Position = 0; // physical steps
    SwitchInput Input;
};
