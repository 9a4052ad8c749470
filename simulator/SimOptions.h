// Settings of one simulated device: its line, its motion and the faults it injects.
#pragma once

#include "TouchPlate.h"
#include "TravelLimits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FaultOptions {
    // Counts run over the non-blank request lines received, the first being 1; 0 turns a fault off.
    std::uint32_t DropEvery = 0;   // executed, reply lost
    std::uint32_t GarbleEvery = 0; // executed, reply corrupted
    std::uint32_t LateMs = 0;      // reply held back this long (real time)
    std::uint32_t LateEvery = 1;   // ... on every Nth command
    std::uint32_t SilentAfter = 0; // later commands are neither executed nor answered
    std::uint32_t CloseAfter = 0;  // the line is closed after answering this command
};

struct SimOptions {
    std::string LinkPath;     // symbolic link to the device path; empty: none
    std::size_t FifoDepth = 64;
    double TimeScale = 1.0;   // motion and FIFO delays run this many times faster
    std::uint32_t Baud = 0;   // 0: no pacing; otherwise 10 bit times per byte both ways
    TravelLimits Limits{};    // physical steps
    bool SwitchesStop = true; // a move stops where it would pass a limit or a plate; else it goes on
    std::vector<TouchPlate> Plates{};
    std::optional<std::int32_t> ErrorAtLine;
    FaultOptions Faults;
    std::string LogPath;      // every request and reply with a timestamp; empty: none
};
