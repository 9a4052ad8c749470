// Each drilling cycle's moves for one hole, as a table: rapid (R), feed (F)
// and dwell (D) in order, under G98 and G99, from above and from below R,
// and with up pointing to negative steps.
#include "DrillingCycle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CycleCase {
    const char* Name;
    DrillCycle Cycle;
    StepTriple From;
    const char* Moves;
};

std::string MovesOf(const DrillCycle& cycle, const StepTriple& from, StepTriple& end)
{
    std::string text;
    end = DrillHole(cycle, from, 10, 20, [&](const CycleMove& move) {
        if (!text.empty())
            text += ' ';
        text += move.What == CycleMove::Kind::Rapid ? "R" : move.What == CycleMove::Kind::Feed ? "F" : "D";
        constexpr char letters[] = {'X', 'Y', 'Z'};
        for (int axis = 0; axis < 3; ++axis)
            if ((move.Axes & (1u << axis)) != 0)
                text += letters[axis] + std::to_string(move.Target[axis]);
    });
    return text;
}

DrillCycle Cycle(std::int32_t code, bool g98, std::int64_t peck = 0)
{
    DrillCycle cycle;
    cycle.Code = code;
    cycle.ReturnToInitial = g98;
    cycle.InitialZ = 1000;
    cycle.RZ = 200;
    cycle.BottomZ = -500;
    cycle.Peck = peck;
    cycle.ChipBreak = 25;
    cycle.Reentry = 25;
    return cycle;
}

DrillCycle Lowered(DrillCycle cycle)
{
    cycle.InitialZ = 100;
    return cycle;
}

// Up is -Z in steps: every level mirrored.
DrillCycle Mirrored(DrillCycle cycle)
{
    cycle.Up = -1;
    cycle.InitialZ = -cycle.InitialZ;
    cycle.RZ = -cycle.RZ;
    cycle.BottomZ = -cycle.BottomZ;
    return cycle;
}

class DrillHoles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(DrillHoles, MoveInOrder)
{
    const CycleCase& c = GetParam();
    StepTriple end{};
    EXPECT_EQ(MovesOf(c.Cycle, c.From, end), c.Moves);
    EXPECT_EQ(end[0], 10);
    EXPECT_EQ(end[1], 20);
}

const StepTriple Above{0, 0, 1000};
const StepTriple Below{0, 0, 100};
const CycleCase CycleCases[] = {
    {"G81G98", Cycle(810, true), Above, "RX10Y20 RZ200 FZ-500 RZ1000"},
    {"G81G99", Cycle(810, false), Above, "RX10Y20 RZ200 FZ-500 RZ200"},
    {"G82G98", Cycle(820, true), Above, "RX10Y20 RZ200 FZ-500 D RZ1000"},
    {"G82G99", Cycle(820, false), Above, "RX10Y20 RZ200 FZ-500 D RZ200"},
    {"G85G98", Cycle(850, true), Above, "RX10Y20 RZ200 FZ-500 FZ200 RZ1000"},
    {"G85G99", Cycle(850, false), Above, "RX10Y20 RZ200 FZ-500 FZ200"},
    {"G89G98", Cycle(890, true), Above, "RX10Y20 RZ200 FZ-500 D FZ200 RZ1000"},
    {"G89G99", Cycle(890, false), Above, "RX10Y20 RZ200 FZ-500 D FZ200"},
    // Pecks of 300 from R 200 to -500: -100, -400, -500.
    {"G83G98", Cycle(830, true, 300), Above,
     "RX10Y20 RZ200 FZ-100 RZ200 RZ-75 FZ-400 RZ200 RZ-375 FZ-500 RZ1000"},
    {"G83G99", Cycle(830, false, 300), Above,
     "RX10Y20 RZ200 FZ-100 RZ200 RZ-75 FZ-400 RZ200 RZ-375 FZ-500 RZ200"},
    {"G73G98", Cycle(730, true, 300), Above, "RX10Y20 RZ200 FZ-100 RZ-75 FZ-400 RZ-375 FZ-500 RZ1000"},
    {"G73G99", Cycle(730, false, 300), Above, "RX10Y20 RZ200 FZ-100 RZ-75 FZ-400 RZ-375 FZ-500 RZ200"},
    // A peck deeper than the hole is one feed.
    {"G83OnePeck", Cycle(830, false, 5000), Above, "RX10Y20 RZ200 FZ-500 RZ200"},
    // Below R: up to R before going sideways, and G98 comes back to R.
    {"FromBelowG98", Lowered(Cycle(810, true)), Below, "RZ200 RX10Y20 FZ-500 RZ200"},
    {"FromBelowG99", Lowered(Cycle(810, false)), Below, "RZ200 RX10Y20 FZ-500 RZ200"},
    {"Mirrored", Mirrored(Cycle(830, true, 300)), StepTriple{0, 0, -1000},
     "RX10Y20 RZ-200 FZ100 RZ-200 RZ75 FZ400 RZ-200 RZ375 FZ500 RZ-1000"},
    // Already over the hole: no sideways move.
    {"OverTheHole", Cycle(810, true), StepTriple{10, 20, 1000}, "RZ200 FZ-500 RZ1000"},
};
INSTANTIATE_TEST_SUITE_P(Cycles, DrillHoles, ::testing::ValuesIn(CycleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Whatever the cycle, every sideways move happens at or above R.
TEST(DrillHoles, NoSidewaysMoveBelowR)
{
    for (const CycleCase& c : CycleCases) {
        StepTriple at = c.From;
        DrillHole(c.Cycle, c.From, 10, 20, [&](const CycleMove& move) {
            if ((move.Axes & 3) != 0) {
                EXPECT_GE(c.Cycle.Up * at[2], c.Cycle.Up * c.Cycle.RZ) << c.Name;
            }
            at = move.Target;
        });
    }
}

TEST(PeckCount, CountsPecksToTheBottom)
{
    EXPECT_EQ(PeckCount(Cycle(830, true, 300)), 3);
    EXPECT_EQ(PeckCount(Cycle(830, true, 700)), 1);
    EXPECT_EQ(PeckCount(Cycle(730, true, 1)), 700);
    EXPECT_EQ(PeckCount(Cycle(810, true, 1)), 1);
    EXPECT_EQ(PeckCount(Mirrored(Cycle(830, true, 300))), 3);
}

} // namespace
