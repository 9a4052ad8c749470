// Run times and path lengths of commands run back to back, worked out by hand.
#include "MotionSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
struct SequenceCase {
    const char* Name;
    SpeedSettings Speeds;
    std::vector<FifoItem> Commands;
    double Seconds;
    double Length; // steps moved, all moves together
};

LinearMoveItem To(std::int32_t x, std::int32_t y = 0, std::int32_t z = 0)
{
    return LinearMoveItem{std::nullopt, false, {x, y, z, std::nullopt}};
}

// Counter-clockwise in XY around (cx, cy) in absolute centre and end numbers.
ArcMoveItem CcwTo(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    return ArcMoveItem{std::nullopt, false, false, false, 0, 1, x, y, cx, cy};
}

// Vmin 1000, Vmax 5000, 10000 steps/s² both ways: each full ramp takes 0.4 s and 1200 steps.
constexpr SpeedSettings Ramps{5000, 1000, 10000, 10000};
constexpr double Pi = std::numbers::pi;

const SequenceCase Cases[] = {
    // 1200 + 1200 ramp steps, 7600 at 5000 steps/s.
    {"Trapezoid", Ramps, {To(10000)}, 0.4 + 1.52 + 0.4, 10000},
    // v² = 1000² + 2·1000 / (1/10000 + 1/10000) = 11·10⁶: two ramps of (3316.6 - 1000) / 10000 s.
    {"TooShortForVmax", Ramps, {To(1000)}, 2 * (std::sqrt(11e6) - 1000) / 10000, 1000},
    {"VminEqualsVmax", {2000, 2000, 10000, 10000}, {To(1000)}, 0.5, 1000},
    {"VminAboveVmaxStartsAtVmax", {2000, 3000, 10000, 10000}, {To(1000)}, 0.5, 1000},
    {"NoRampAtAccelZero", {1000, 100, 0, 0}, {To(1000)}, 1.0, 1000},
    // Up in 0.4 s over 1200 steps, down in 0.2 s over 600, 8200 steps of cruise.
    {"DecelFasterThanAccel", {5000, 1000, 10000, 20000}, {To(10000)}, 0.4 + 1.64 + 0.2, 10000},
    {"EuclideanOverAxes", {1000, 1000, 1, 1}, {To(3000, 4000)}, 5.0, 5000},
    {"Dwell", Ramps, {DelayItem{250000}}, 0.25, 0},
    {"SpeedLinesTakeEffectInOrder",
     {1000, 1000, 0, 0},
     {To(1000), SpeedItem{SpeedSetting::Vmax, 2000}, SpeedItem{SpeedSetting::Vmin, 2000}, To(0)},
     1.0 + 0.5,
     2000},
    {"MovesDoNotBlend", Ramps, {To(10000), To(20000)}, 2 * 2.32, 20000},
    {"EmptyMoveTakesNoTime", Ramps, {To(0)}, 0, 0},
    // From (1000, 0) around the origin to (0, 1000): a quarter of a circle of radius 1000.
    {"QuarterArc", {1000, 1000, 0, 0}, {To(1000), CcwTo(0, 1000, 0, 0)}, 1.0 + Pi / 2, 1000 + 500 * Pi},
    // An end point equal to the start is a whole circle.
    {"FullCircle", {1000, 1000, 0, 0}, {To(1000), CcwTo(1000, 0, 0, 0)}, 1.0 + 2 * Pi, 1000 + 2000 * Pi},
    // A centre on the start point: straight to the end.
    {"ArcAroundItsStartGoesStraight", {1000, 1000, 0, 0}, {CcwTo(0, 1000, 0, 0)}, 1.0, 1000},
};

class SequenceTable : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTable, SecondsAndLength)
{
    const SequenceCase& c = GetParam();
    MotionSequence device(c.Speeds, StepPoint{});
    double seconds = 0, length = 0;
    for (const FifoItem& command : c.Commands) {
        CommandRun run = device.Run(command);
        seconds += run.Seconds;
        length += run.Path ? run.Path->Length() : 0;
    }
    EXPECT_NEAR(seconds, c.Seconds, 1e-9);
    EXPECT_NEAR(length, c.Length, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Model, SequenceTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.Name; });

TEST(MotionSequenceTest, RelativeMovesCountFromWhereTheLastEnded)
{
    MotionSequence device(Ramps, StepPoint{100, 0, 0, 0});
    device.Run(LinearMoveItem{std::nullopt, true, {50, -20, std::nullopt, std::nullopt}});
    device.Run(ArcMoveItem{std::nullopt, true, true, true, 0, 1, 0, 0, 10, 0}); // full circle, relative
    EXPECT_EQ(device.Position(), (StepPoint{150, -20, 0, 0}));
    device.Run(PositionItem{std::nullopt, {0, std::nullopt, std::nullopt, 7}});
    EXPECT_EQ(device.Position(), (StepPoint{0, -20, 0, 7}));
}
} // namespace
