// Drives the device model at chosen simulated times and decodes its status replies.
#pragma once

#include "DeviceModel.h"

#include <cstdint>
#include <string>
#include <vector>

struct ActsReply {
    std::uint32_t Status = 0;
    std::int32_t Line = 0;
    std::int32_t X = 0, Y = 0, Z = 0, U = 0;
    std::uint32_t Velocity = 0;

    unsigned RunState() const { return (Status >> 8) & 15; }
    bool Fifo() const { return (Status >> 12) & 1; }
    bool Error() const { return (Status >> 13) & 1; }
    bool Delay() const { return (Status >> 14) & 1; }
    unsigned Switches() const { return Status & 0xFF; }
    unsigned Flags() const { return Status >> 24; }
};

// Parses 'g10:S;N;X;Y;Z;U;V;'; fails the test on any other shape.
ActsReply ParseActs(const std::string& reply);

class ModelDriver {
public:
    explicit ModelDriver(const MotionConfig& config = {}) : model_(config) {}

    std::string At(double time, const std::string& request) { return model_.Handle(request, time); }
    ActsReply Acts(double time) { return ParseActs(model_.Handle("g10", time)); }
    StepPoint Physical(double time)
    {
        model_.State().Motion.AdvanceTo(time);
        return model_.State().Motion.PhysicalPosition();
    }

private:
    DeviceModel model_;
};
