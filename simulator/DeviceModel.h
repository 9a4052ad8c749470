// The simulated device without its line: one request line in, one reply line out.
#pragma once

#include "DeviceState.h"

#include <string>
#include <string_view>

class DeviceModel {
public:
    explicit DeviceModel(const MotionConfig& config) : state_(config) {}

    // The reply (without carriage return) to one request at simulated time `time` in seconds.
    // A blank request, or one that starts with the error echo '?', gets no reply: the empty string.
    std::string Handle(std::string_view line, double time);

    DeviceState& State() { return state_; }

private:
    DeviceState state_;
};
