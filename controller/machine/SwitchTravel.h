// One move of one axis that ends where a switch input closes (or opens),
// and a plain move that ends where it ends. The input is watched in every
// status read: a device that stops by itself at the switch (its flag and
// error bit raised) is taken as it is, one that goes on is soft-stopped.
#pragma once

#include "MachineLink.h"
#include "MachineSettings.h"

#include <cstdint>
#include <string>

struct SwitchWatch {
    // Switch bit, 0 RX .. 7 LU.
    int Bit = 0;
    // True: the move ends where the input closes; false: where it opens.
    bool UntilClosed = true;
};

struct AxisMove {
    int Axis = 0; // 0 X, 1 Y, 2 Z
    // Steps: by this much (relative), or to this counter (absolute).
    std::int64_t Steps = 0;
    bool Relative = true;
    // Steps/s.
    std::uint32_t Speed = 0;
    // The N the move carries: the device reports it once the move runs.
    // Far from any job's lines, and another for each move of a routine.
    std::int32_t Number = FirstMoveNumber;

    static constexpr std::int32_t FirstMoveNumber = 900000000;
};

enum class TravelEnd { Met, NotMet, Stopped, Failed };

struct TravelOutcome {
    TravelEnd End = TravelEnd::Failed;
    // The axis's counter in the status read that found the input changed.
    std::int32_t At = 0;
    // Where the axis stands once the move is over.
    std::int32_t Final = 0;
    // What failed, for Failed.
    std::string Reason;
};

// The move, from a standing machine, until the watched input changes or
// the move's end (NotMet); an input already as watched for ends it before
// it starts. A stop request soft-stops the machine (Stopped). Whatever
// ends the move, the machine stands still afterwards with an empty FIFO.
TravelOutcome TravelToSwitch(MachineLink& link, const AxisMove& move, const SwitchWatch& watch,
                             const DeviceSpeeds& speeds);
TravelOutcome TravelTo(MachineLink& link, const AxisMove& move, const DeviceSpeeds& speeds);

// The device's default speeds again, through its FIFO.
ResultCode RestoreSpeeds(MachineLink& link, const DeviceSpeeds& speeds);

// The counter of an axis (0 X, 1 Y, 2 Z) in a status read.
std::int32_t AxisCounter(const DeviceActs& acts, int axis);
