// The path a move command takes from where the axes stand when it starts.
#pragma once

#include "FifoItem.h"
#include "MotionPath.h"
#include "MoveTargets.h"

AxisPoint PointOf(const StepPoint& steps);
MotionPath MovePath(const LinearMoveItem& move, const StepPoint& start);
// A centre on the start point gives no circle to follow: the move goes straight to its end.
MotionPath MovePath(const ArcMoveItem& arc, const StepPoint& start);
