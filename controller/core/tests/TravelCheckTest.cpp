// A job's moves against the machine's travel: lines and arcs that bulge
// out, a machine outside that comes back, the refusal's wording in either
// direction of the steps, a jog cut at the limit, and the outline's moves.
#include "JobOutline.h"
#include "TravelCheck.h"

#include <gtest/gtest.h>

namespace {

// Millimetres at 0.001 mm per step; X -0.2 .. 0.2 and Z -5 .. 0 checked.
MachineSetup Travel()
{
    MachineSetup s;
    s.Axes[0].Travel = s.Axes[2].Travel = true;
    s.Axes[0].TravelMin = -0.2;
    s.Axes[0].TravelMax = 0.2;
    s.Axes[2].TravelMin = -5;
    s.Axes[2].TravelMax = 0;
    return s;
}

struct TravelCase {
    const char* Name;
    std::vector<const char*> Lines;
    StepPoint Start;
    const char* Refusal; // empty: none
};

JobListing Listing(const std::vector<const char*>& lines)
{
    JobListing listing;
    std::uint32_t tag = 0;
    for (const char* line : lines)
        listing.Append(line, tag++);
    return listing;
}

const TravelCase TravelCases[] = {
    {"Inside", {"s51:N0X200Z0", "s50:N1Z-5000", "s5:1000", "s40:1000"}, {}, ""},
    {"LineAbove", {"s51:N0X100", "s51:N1X250"}, {}, "X 0.250 is above the travel 0.200 at line 2"},
    {"RelativeBelow", {"s50:N0Z-4000", "s50:N1Z-1500"}, {}, "Z -5.500 is below the travel -5.000 at line 2"},
    // From (0, -0.3) to (0, 0.3) about (0, 0): its ends stay inside, its
    // bulge reaches X 0.3.
    {"ArcBulge", {"s51:N0X0Y-300", "s53:N1X0Y300I0J300"}, {}, "X 0.300 is above the travel 0.200 at line 2"},
    {"ArcInside", {"s51:N0X0Y-150", "s53:N1X0Y150I0J150"}, {}, ""},
    // Standing outside, the machine may come back in, not go farther out.
    {"ComesBack", {"s51:N0X0"}, {5000, 0, 0, 0}, ""},
    {"GoesFartherOut", {"s50:N0X1"}, {5000, 0, 0, 0}, "X 5.001 is above the travel 0.200 at line 1"},
    // Y is not checked.
    {"UncheckedAxis", {"s51:N0Y99999"}, {}, ""},
};

class TravelChecks : public ::testing::TestWithParam<TravelCase> {};

TEST_P(TravelChecks, RefuseTheFirstMoveOut)
{
    const TravelGuard guard = MachineTravel(Travel(), 0.001, false, {true, true, true});
    const std::optional<std::string> refusal = CheckTravel(Listing(GetParam().Lines), GetParam().Start, guard);
    EXPECT_EQ(refusal.value_or(""), GetParam().Refusal);
}

INSTANTIATE_TEST_SUITE_P(Moves, TravelChecks, ::testing::ValuesIn(TravelCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Steps that run opposite to the units: the limits turn, the wording not.
TEST(TravelCheck, NegativeStepLength)
{
    const TravelGuard guard = MachineTravel(Travel(), -0.001, true, {true, true, true});
    EXPECT_EQ(CheckTravel(Listing({"s51:N4Z-100"}), {}, guard).value_or(""),
              "Z 0.1000 is above the travel 0.0000 at line 1");
    EXPECT_FALSE(CheckTravel(Listing({"s51:N4Z4000"}), {}, guard));
}

// Without a reference an axis is not checked, and with none checked at all
// the guard is idle.
TEST(TravelCheck, OnlyAxesWithAReference)
{
    const TravelGuard xOnly = MachineTravel(Travel(), 0.001, false, {true, false, false});
    EXPECT_TRUE(xOnly.Active());
    EXPECT_FALSE(CheckTravel(Listing({"s51:N0Z-9000"}), {}, xOnly));
    EXPECT_FALSE(MachineTravel(Travel(), 0.001, false, {false, true, false}).Active());
    EXPECT_FALSE(MachineTravel(MachineSetup{}, 0.001, false, {true, true, true}).Active());
    EXPECT_TRUE(ChecksTravel(Travel()));
    EXPECT_FALSE(ChecksTravel(MachineSetup{}));
}

TEST(TravelCheck, JogsAreCutAtTheLimit)
{
    const TravelLimits limits = TravelInSteps(Travel(), 0.001, {true, true, true});
    const struct {
        int Axis;
        std::int64_t From, Steps, Cut;
    } cases[] = {
        {0, 0, 150, 150}, {0, 0, 500, 200}, {0, 0, -500, -200}, {2, -1000, 2000, 1000},
        // Outside already: back in, never farther out.
        {0, 300, 100, 0}, {0, 300, -700, -500},
        {1, 0, 99999, 99999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToTravel(limits, c.Axis, c.From, c.Steps), c.Cut) << c.Axis << " " << c.From << " " << c.Steps;
}

} // namespace

namespace {

// The outline: up first (never down), the four corners, back over the
// start, down to where Z stood; every move numbered.
TEST(JobOutline, UpRoundTheBoxBackAndDown)
{
    const JobOutline outline = OutlineMoves({5, 6, -100, 0}, {0, 40, -10, 30}, 2000, 1);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < outline.Lines.Count(); ++i)
        lines.emplace_back(outline.Lines.Line(i));
    const std::vector<std::string> expected = {
        "s51:N700000000Z2000",       "s51:N700000001X0Y-10",   "s51:N700000002X40Y-10",
        "s51:N700000003X40Y30",      "s51:N700000004X0Y30",    "s51:N700000005X0Y-10",
        "s51:N700000006X5Y6",        "s51:N700000007Z-100",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(outline.LastNumber, 700000007);
    // Above the travel height already, or with up the other way: Z stays.
    EXPECT_EQ(OutlineMoves({0, 0, 3000, 0}, {}, 2000, 1).Lines.Line(0), "s51:N700000000Z3000");
    EXPECT_EQ(OutlineMoves({0, 0, 3000, 0}, {}, 2000, -1).Lines.Line(0), "s51:N700000000Z2000");
}

} // namespace
