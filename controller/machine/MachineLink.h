// What the machine routines (homing, the touch plate) need of the device:
// the commands they send, the status they watch, and whether the user asked
// them to stop. The window and vx7cli each give one over their port.
#pragma once

#include "DeviceStatus.h"
#include "UnitErrorCode.h"

#include <string>
#include <string_view>

class MachineLink {
public:
    virtual ~MachineLink() = default;

    // A device line as the converter writes it ("s5:2000", "s50:N7Z-500"),
    // into the device's FIFO.
    virtual ResultCode SendLine(std::string_view line) = 0;
    virtual ResultCode SoftStop() = 0;
    virtual ResultCode ResetFifo() = 0;
    virtual ResultCode ResetSwitchFlags() = 0;
    // The device's counters of the axes named ("Z1200").
    virtual ResultCode SetPosition(std::string_view fields) = 0;
    virtual ResultCode ReadStatus(DeviceActs& acts) = 0;
    // Asked by the user (Stop, Ctrl-C, a closing window); read often.
    virtual bool StopRequested() = 0;
    // Where the routine is, for the status line.
    virtual void Progress(const std::string& text) = 0;
};
