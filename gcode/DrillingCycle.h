// A drilling cycle as the moves of one hole, over positions in steps: built
// from two primitives, a rapid move and a feed move, so that the rules of
// where the tool goes up and down live in one place. The tool never moves
// sideways below the R level.
#pragma once

#include "StepTriple.h"
#include "udef.h"

#include <cstdint>

struct CycleMove {
    enum class Kind : std::uint8_t { Rapid, Feed, Dwell };
    Kind What = Kind::Rapid;
    // Where the move ends, X, Y, Z in steps; a dwell keeps its place.
    StepTriple Target{};
    // The axes the move changes: bit 0 X, bit 1 Y, bit 2 Z.
    std::uint8_t Axes = 0;
};

struct DrillCycle {
    std::int32_t Code = 810; // G73, G81, G82, G83, G85 or G89
    bool ReturnToInitial = true; // G98; G99 returns to R
    // Z levels in steps.
    std::int64_t InitialZ = 0;
    std::int64_t RZ = 0;
    std::int64_t BottomZ = 0;
    // G73 and G83: the most one peck goes down, a positive step count.
    std::int64_t Peck = 0;
    // G73: how far the tool backs off after a peck; G83: how far above the
    // last depth it comes back down at rapid. Positive step counts.
    std::int64_t ChipBreak = 0;
    std::int64_t Reentry = 0;
    // +1 when up is +Z in steps, -1 when the step length is negative.
    int Up = 1;
};

// How many pecks one hole takes (1 for the cycles without pecks).
std::int64_t PeckCount(const DrillCycle& cycle);

// Whether the cycle has a dwell at the bottom, pecks, or comes out at feed.
bool CycleDwells(std::int32_t code);
bool CyclePecks(std::int32_t code);

// The moves of the hole at (x, y) with the tool at `from`, handed to
// emit(const CycleMove&) in order; returns where the tool ends.
template <class Emit>
StepTriple DrillHole(const DrillCycle& cycle, const StepTriple& from, std::int64_t x, std::int64_t y, Emit&& emit);

// Implementation.
namespace DrillDetail {
inline bool Below(const DrillCycle& cycle, std::int64_t z, std::int64_t level)
{
    return cycle.Up * z < cycle.Up * level;
}
inline std::int64_t Higher(const DrillCycle& cycle, std::int64_t a, std::int64_t b)
{
    return Below(cycle, a, b) ? b : a;
}
} // namespace DrillDetail

template <class Emit>
StepTriple DrillHole(const DrillCycle& cycle, const StepTriple& from, std::int64_t x, std::int64_t y, Emit&& emit)
{
    using DrillDetail::Below;
    StepTriple at = from;
    const auto move = [&](CycleMove::Kind kind, std::uint8_t axes, std::int64_t toX, std::int64_t toY,
                          std::int64_t toZ) {
        const StepTriple target{toX, toY, toZ};
        std::uint8_t changed = 0;
        for (int axis = 0; axis < 3; ++axis)
            if ((axes & (1u << axis)) != 0 && target[axis] != at[axis])
                changed = static_cast<std::uint8_t>(changed | (1u << axis));
        if (changed == 0)
            return;
        at = target;
        emit(CycleMove{kind, at, changed});
    };
    const auto rapidZ = [&](std::int64_t z) { move(CycleMove::Kind::Rapid, 4, at[0], at[1], z); };
    const auto feedZ = [&](std::int64_t z) { move(CycleMove::Kind::Feed, 4, at[0], at[1], z); };

    // Up to R first when below it: never across the work below R.
    if (Below(cycle, at[2], cycle.RZ))
        rapidZ(cycle.RZ);
    move(CycleMove::Kind::Rapid, 3, x, y, at[2]);
    rapidZ(cycle.RZ);
    if (CyclePecks(cycle.Code)) {
        std::int64_t depth = cycle.RZ;
        while (Below(cycle, cycle.BottomZ, depth)) {
            const std::int64_t next = DrillDetail::Higher(cycle, depth - cycle.Up * cycle.Peck, cycle.BottomZ);
            if (depth != cycle.RZ) {
                // G83 clears the chips at R and comes back near the depth
                // reached; G73 only backs off a little.
                const bool clear = cycle.Code == CodeNumber::G83;
                const std::int64_t back = clear ? cycle.RZ : depth + cycle.Up * cycle.ChipBreak;
                rapidZ(Below(cycle, cycle.RZ, back) ? cycle.RZ : back);
                if (clear) {
                    const std::int64_t near = depth + cycle.Up * cycle.Reentry;
                    rapidZ(Below(cycle, cycle.RZ, near) ? cycle.RZ : near);
                }
            }
            feedZ(next);
            depth = next;
        }
    } else {
        feedZ(cycle.BottomZ);
    }
    if (CycleDwells(cycle.Code))
        emit(CycleMove{CycleMove::Kind::Dwell, at, 0});
    const std::int64_t clearLevel =
        cycle.ReturnToInitial ? DrillDetail::Higher(cycle, cycle.InitialZ, cycle.RZ) : cycle.RZ;
    // G85 and G89 come out at feed, to R.
    if (cycle.Code == CodeNumber::G85 || cycle.Code == CodeNumber::G89)
        feedZ(cycle.RZ);
    rapidZ(clearLevel);
    return at;
}
