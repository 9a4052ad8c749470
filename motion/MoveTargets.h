// Where a queued command leaves the axes, from the position at which it starts.
#pragma once

#include "FifoItem.h"

#include <array>
#include <cstdint>

using StepPoint = std::array<std::int64_t, AxisCount>;

struct ArcTarget {
    StepPoint End{};
    double CentreA = 0, CentreB = 0;
};

StepPoint LinearEnd(const LinearMoveItem& move, const StepPoint& start);
ArcTarget ArcEnd(const ArcMoveItem& arc, const StepPoint& start);
StepPoint PositionAfter(const FifoItem& item, const StepPoint& start);
bool FitsInSteps(const StepPoint& point); // every axis within signed 32 bits
