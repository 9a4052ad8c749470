// Resuming a job at a G-code line: the device lines that bring the machine
// into the state the job has there (the speeds in force, and the tool where
// the last move before the line left it, reached from above), then the
// job's own lines from that line on. Worked out from the whole job's
// translation, so modal state and relative moves before the line count.
#pragma once

#include "LineStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct RunFromLineInput {
    // The G-code listing's line count, and the line to start at, 1-based.
    std::size_t GCodeLines = 0;
    std::size_t FromLine = 1;
    // Where the job's moves begin, X, Y, Z in steps: where a full run of it
    // starts.
    std::array<std::int32_t, 3> OriginSteps{};
    // Where the machine stands now, X, Y, Z in steps.
    std::array<std::int32_t, 3> PresentSteps{};
    // Up is +Z in the job's unit; with a negative step length that is -Z
    // in steps.
    bool UpIsNegativeSteps = false;
};

struct RunFromLinePlan {
    // 0-based.
    std::uint32_t StartLine = 0;
    // The first of the job's device lines streamed after the preparation.
    std::size_t FirstDeviceLine = 0;
    // The approach's three targets, X, Y, Z in steps: straight up, across
    // at that height, straight down.
    std::array<std::array<std::int32_t, 3>, 3> Approach{};
    // The speed lines in force, then the approach's three moves; before the
    // way down, the stop for a spindle switched by hand that runs there.
    JobListing Preparation;
    // That spindle's start words ("M3 S12000"), or empty.
    std::string Spindle;
};

struct RunFromLineOutcome {
    std::optional<RunFromLinePlan> Plan;
    // Why there is no plan.
    std::string Error;
};

// Why the job cannot be run from fromLine (1-based) wherever the machine
// stands; empty when it can.
std::string RunFromLineRefusal(const JobListing& job, std::size_t gcodeLines, std::size_t fromLine);
// The refusal above, or one for a start point outside the device's steps.
RunFromLineOutcome PlanRunFromLine(const JobListing& job, const RunFromLineInput& input);

// What the engine streams: the preparation, then the job from the plan's
// first line.
JobListing ResumedListing(const JobListing& job, const RunFromLinePlan& plan);

// The approach for the user, one target a line, in the unit of
// unitsPerStep: "1. up to X 0.000 Y 0.000 Z 5.000", "2. across to ...",
// "3. down to ..."; a spindle stop before the way down is named.
std::string ApproachText(const RunFromLinePlan& plan, double unitsPerStep, char decimalSep);
