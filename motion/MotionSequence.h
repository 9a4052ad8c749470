// The device running its FIFO commands back to back, with no stop, limit or hold in between:
// speed settings take effect in FIFO order, a delay waits, and each move ramps from Vmin to at
// most Vmax and back at Accel and Decel along its own path, with no blending between moves.
#pragma once

#include "FifoItem.h"
#include "MotionPath.h"
#include "MoveTargets.h"
#include "SpeedSettings.h"

#include <optional>

struct CommandRun {
    double Seconds = 0;
    std::optional<MotionPath> Path; // a move's
};

class MotionSequence {
public:
    MotionSequence(const SpeedSettings& speeds, const StepPoint& start) : speeds_(speeds), position_(start) {}

    // Runs the next command from where the last one left the axes.
    CommandRun Run(const FifoItem& item);

    const StepPoint& Position() const { return position_; }
    const SpeedSettings& Speeds() const { return speeds_; }

private:
    SpeedSettings speeds_;
    StepPoint position_;
};
