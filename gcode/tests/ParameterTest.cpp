// Machine parameters: defaults, conversions, the write rules of the
// velocity profile with their clamps, length units and fixture origins.
#include "uGCodeParameter.h"

#include <gtest/gtest.h>

namespace {

// Vmax Vmin Accel Decel percentage ramp-time and the four limits.
struct Profile {
    std::uint32_t Vmax, Vmin, Accel, Decel;
    unsigned Percent;
    std::uint32_t Time, VmaxUL, VmaxLL, VminUL, VminLL;
    bool operator==(const Profile&) const = default;
};

Profile ProfileOf(const TGCodeParam& p)
{
    return {p.Vmax(),   p.Vmin(),   p.Accel(),  p.Decel(),  p.VminPercentOfVmax(),
            p.AccelDecelTime(), p.VmaxUL(), p.VmaxLL(), p.VminUL(), p.VminLL()};
}

void PrintTo(const Profile& p, std::ostream* os)
{
    *os << "Vmax " << p.Vmax << " Vmin " << p.Vmin << " Accel " << p.Accel << " Decel " << p.Decel << " % "
        << p.Percent << " t " << p.Time << " VmaxUL " << p.VmaxUL << " VmaxLL " << p.VmaxLL << " VminUL "
        << p.VminUL << " VminLL " << p.VminLL;
}

TEST(Parameter, NewObjectHoldsTheDefaults)
{
    const TGCodeParam p;
    EXPECT_EQ(ProfileOf(p), (Profile{1000, 400, 1200, 1200, 40, 500, 100000, 1, 100000, 1}));
    EXPECT_EQ(p.LengthUnit(), 0);
    EXPECT_EQ(p.UnitsPerStep(), 1.0);
    EXPECT_EQ(p.MotionMode, 800);
    EXPECT_EQ(p.Plane, 170);
    EXPECT_EQ(p.DistanceMode, 900);
    EXPECT_EQ(p.ArcCenterMode, 911);
    EXPECT_EQ(p.FixtureIndex(), 0);
    EXPECT_EQ(p.FixtureX(), 0);
    EXPECT_EQ(p.FixtureY(), 0);
    EXPECT_EQ(p.FixtureZ(), 0);
}

// One write on a fresh object, and the whole profile after it.
struct WriteCase {
    const char* Name;
    void (*Write)(TGCodeParam&);
    Profile Expected;
};

class WriteRules : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteRules, LeaveTheProfileConsistent)
{
    TGCodeParam p;
    GetParam().Write(p);
    EXPECT_EQ(ProfileOf(p), GetParam().Expected);
}

const WriteCase WriteCases[] = {
    {"VmaxDerivesVminAndRamps", [](TGCodeParam& p) { p.SetVmax(2000); },
     {2000, 800, 2400, 2400, 40, 500, 100000, 1, 100000, 1}},
    {"VmaxAboveUpperLimit", [](TGCodeParam& p) { p.SetVmax(200000); },
     {100000, 40000, 100000, 100000, 40, 500, 100000, 1, 100000, 1}},
    {"VmaxZeroTakesLowerLimit", [](TGCodeParam& p) { p.SetVmax(0); }, {1, 1, 1, 1, 40, 500, 100000, 1, 100000, 1}},
    {"VmaxHalfRoundsToEven", [](TGCodeParam& p) { p.SetVminPercentOfVmax(50), p.SetVmax(1001); },
     {1001, 500, 1002, 1002, 50, 500, 100000, 1, 100000, 1}},
    {"VminSwitchesPercentageOff", [](TGCodeParam& p) { p.SetVmin(100); },
     {1000, 100, 1800, 1800, 0, 500, 100000, 1, 100000, 1}},
    {"VminAboveVmaxIsHeldByVmax", [](TGCodeParam& p) { p.SetVmin(5000); },
     {1000, 1000, 1, 1, 0, 500, 100000, 1, 100000, 1}},
    {"VminHeldAfterwardsOnlyByVmax", [](TGCodeParam& p) { p.SetVmin(700), p.SetVmax(500); },
     {500, 500, 1, 1, 0, 500, 100000, 1, 100000, 1}},
    {"AccelSwitchesRampTimeOff", [](TGCodeParam& p) { p.SetAccel(5000); },
     {1000, 400, 5000, 1200, 40, 0, 100000, 1, 100000, 1}},
    {"DecelClampedAndRampOff", [](TGCodeParam& p) { p.SetDecel(200000); },
     {1000, 400, 1200, 100000, 40, 0, 100000, 1, 100000, 1}},
    {"AccelZeroBecomesOne", [](TGCodeParam& p) { p.SetAccel(0); },
     {1000, 400, 1, 1200, 40, 0, 100000, 1, 100000, 1}},
    {"RampTimeZeroKeepsAccel", [](TGCodeParam& p) { p.SetAccelDecelTime(0), p.SetVmax(5000); },
     {5000, 2000, 1200, 1200, 40, 0, 100000, 1, 100000, 1}},
    {"RampTimeDerivesBoth", [](TGCodeParam& p) { p.SetAccelDecelTime(100); },
     {1000, 400, 6000, 6000, 40, 100, 100000, 1, 100000, 1}},
    {"ShortRampClampedAbove", [](TGCodeParam& p) { p.SetVmax(100000), p.SetAccelDecelTime(1); },
     {100000, 40000, 100000, 100000, 40, 1, 100000, 1, 100000, 1}},
    {"EqualVelocitiesGiveAccelOne", [](TGCodeParam& p) { p.SetVminPercentOfVmax(100); },
     {1000, 1000, 1, 1, 100, 500, 100000, 1, 100000, 1}},
    {"PercentageAbove100", [](TGCodeParam& p) { p.SetVminPercentOfVmax(150); },
     {1000, 1000, 1, 1, 100, 500, 100000, 1, 100000, 1}},
    {"VmaxULZeroMeansCeiling", [](TGCodeParam& p) { p.SetVmaxUL(0); },
     {1000, 400, 1200, 1200, 40, 500, 100000, 1, 100000, 1}},
    {"VmaxULAboveCeiling", [](TGCodeParam& p) { p.SetVmaxUL(100001); },
     {1000, 400, 1200, 1200, 40, 500, 100000, 1, 100000, 1}},
    {"VmaxULPullsEverythingDown", [](TGCodeParam& p) { p.SetVmaxLL(900), p.SetVminLL(800), p.SetVmaxUL(500); },
     {500, 500, 1, 1, 40, 500, 500, 500, 500, 500}},
    {"VminULZeroMeansVmaxUL", [](TGCodeParam& p) { p.SetVmaxUL(3000), p.SetVminUL(0); },
     {1000, 400, 1200, 1200, 40, 500, 3000, 1, 3000, 1}},
    {"VminULClampsVmin", [](TGCodeParam& p) { p.SetVminUL(300); },
     {1000, 300, 1400, 1400, 40, 500, 100000, 1, 300, 1}},
    {"VminULAboveVmaxULIsPulledDown", [](TGCodeParam& p) { p.SetVmaxUL(2000), p.SetVminUL(5000); },
     {1000, 400, 1200, 1200, 40, 500, 2000, 1, 2000, 1}},
    {"VmaxLLZeroMeansOne", [](TGCodeParam& p) { p.SetVmaxLL(0); },
     {1000, 400, 1200, 1200, 40, 500, 100000, 1, 100000, 1}},
    {"VmaxLLRaisesVmax", [](TGCodeParam& p) { p.SetVmaxLL(3000); },
     {3000, 1200, 3600, 3600, 40, 500, 100000, 3000, 100000, 1}},
    {"VminLLZeroMeansOne", [](TGCodeParam& p) { p.SetVminLL(0); },
     {1000, 400, 1200, 1200, 40, 500, 100000, 1, 100000, 1}},
    {"VminLLRaisesVmin", [](TGCodeParam& p) { p.SetVminLL(600); },
     {1000, 600, 800, 800, 40, 500, 100000, 1, 100000, 600}},
    // Vmin above Vmax only through VminLL: the ramp spans the distance.
    {"VminLLAboveVmax", [](TGCodeParam& p) { p.SetVminLL(1500); },
     {1000, 1500, 1000, 1000, 40, 500, 100000, 1, 100000, 1500}},
};
INSTANTIATE_TEST_SUITE_P(Profile, WriteRules, ::testing::ValuesIn(WriteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Parameter, UnitsPropertiesConvertThenApplyTheRule)
{
    TGCodeParam p;
    p.SetUnitsPerStep(0.001);
    p.SetVmaxUnits(600);
    EXPECT_EQ(ProfileOf(p), (Profile{10000, 4000, 12000, 12000, 40, 500, 100000, 1, 100000, 1}));
    EXPECT_DOUBLE_EQ(p.VmaxUnits(), 600);
    EXPECT_DOUBLE_EQ(p.VminUnits(), 240);
    EXPECT_DOUBLE_EQ(p.AccelUnits(), 12000 * 0.001 * 3600);
    p.SetAccelUnits(3600);
    EXPECT_EQ(p.Accel(), 1000u);
    EXPECT_EQ(p.AccelDecelTime(), 0u);
    p.SetVmaxULUnits(60);
    EXPECT_EQ(p.VmaxUL(), 1000u);
    EXPECT_EQ(p.Vmax(), 1000u);
}

TEST(Parameter, NegativeOrHugeUnitsBecomeLargeStepValuesAndAreLimited)
{
    TGCodeParam p;
    p.SetUnitsPerStep(0.001);
    p.SetVmaxUnits(-6);
    EXPECT_EQ(p.Vmax(), 100000u);
    p.SetVmaxUnits(1e300);
    EXPECT_EQ(p.Vmax(), 100000u);
    // 2^32 + 5 steps/s must not wrap to 5.
    p.SetVmaxUnits((4294967296.0 + 5) * 0.06);
    EXPECT_EQ(p.Vmax(), 100000u);
    EXPECT_EQ(TGCodeParam::VelUnitsToStepsWith(-0.06, 0.001), 4294967295u);
    EXPECT_EQ(TGCodeParam::VelUnitsToStepsWith(1e300, 0.001), 4294967295u);
}

struct ConversionCase {
    double UnitsPerStep;
    double Units;
    std::int32_t Steps;
};

class UnitsToStepsCases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(UnitsToStepsCases, RoundHalfToEvenInExtendedPrecision)
{
    TGCodeParam p;
    p.SetUnitsPerStep(GetParam().UnitsPerStep);
    EXPECT_EQ(p.UnitsToSteps(GetParam().Units), GetParam().Steps);
}

const ConversionCase ConversionCases[] = {
    {0.001, 10, 10000}, {0.001, -2.5, -2500}, {1, 2.5, 2}, {1, 3.5, 4}, {1, -2.5, -2}, {1, -0.5, 0},
    {0.001, 0.0005, 0}, {0.001, 1.2345, 1234}, {0.001, 1.2355, 1236}, {0.001, 0.0055, 5}, {0.001, 0.0085, 9},
    {1, 1e300, 2147483647},
    {1, -1e300, -2147483647 - 1}, {0, 1, 2147483647}, {0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Steps, UnitsToStepsCases, ::testing::ValuesIn(ConversionCases));

TEST(Parameter, ConversionFormulas)
{
    TGCodeParam p;
    p.SetUnitsPerStep(0.001);
    EXPECT_DOUBLE_EQ(TGCodeParam::InchToMm(1), 25.4);
    EXPECT_DOUBLE_EQ(TGCodeParam::MmToInch(25.4), 1);
    EXPECT_DOUBLE_EQ(p.StepsToUnits(-1500), -1.5);
    EXPECT_DOUBLE_EQ(p.VelStepsToUnits(10000), 600);
    EXPECT_EQ(p.VelUnitsToSteps(600), 10000u);
    EXPECT_DOUBLE_EQ(p.AccStepsToUnits(1000), 3600);
    EXPECT_EQ(p.AccUnitsToSteps(3600), 1000u);
    EXPECT_DOUBLE_EQ(TGCodeParam::VelStepsToUnitsWith(10000, 0.002), 1200);
    EXPECT_EQ(TGCodeParam::AccUnitsToStepsWith(7200, 0.002), 1000u);
    std::int32_t steps = 0;
    EXPECT_TRUE(p.TryUnitsToSteps(-2147483.648, steps));
    EXPECT_EQ(steps, -2147483647 - 1);
    EXPECT_FALSE(p.TryUnitsToSteps(2147483.648, steps));
}

TEST(Parameter, DwellToMicroseconds)
{
    EXPECT_EQ(TGCodeParam::DwellToMicroseconds(0.5), 500000);
    EXPECT_EQ(TGCodeParam::DwellToMicroseconds(25), 20000000);
    EXPECT_EQ(TGCodeParam::DwellToMicroseconds(-1), -1000000);
    EXPECT_EQ(TGCodeParam::DwellToMicroseconds(0.0000005), 0);
    EXPECT_EQ(TGCodeParam::DwellToMicroseconds(0.0000015), 2);
    EXPECT_EQ(TGCodeParam::DwellToMicroseconds(0.0000025), 3);
}

TEST(Parameter, LengthUnitConvertsTheStepOnce)
{
    TGCodeParam p;
    p.SetUnitsPerStep(0.001);
    p.SetLengthUnit(true);
    const double inch = p.UnitsPerStep();
    EXPECT_DOUBLE_EQ(inch, 0.001 / 25.4);
    p.SetLengthUnit(true);
    EXPECT_EQ(p.UnitsPerStep(), inch);
    EXPECT_EQ(p.LengthUnit(), 1);
    p.SetLengthUnit(false);
    EXPECT_NEAR(p.UnitsPerStep(), 0.001, 1e-18);
    EXPECT_EQ(p.LengthUnit(), 0);
    // Step quantities keep their numbers.
    EXPECT_EQ(p.Vmax(), 1000u);
}

// Kept in steps: a change of length unit leaves the origin where it is on
// the machine (1 mm stays 1000 steps, and reads as its inches).
TEST(Parameter, FixtureOriginsAreStoredInSteps)
{
    TGCodeParam p;
    p.SetUnitsPerStep(0.001);
    p.SetFixtureXSteps(1000);
    EXPECT_DOUBLE_EQ(p.FixtureX(), 1.0);
    EXPECT_EQ(p.FixtureXSteps(), 1000);
    EXPECT_TRUE(p.Coordinates.IsSet(0));
    p.SetLengthUnit(true);
    EXPECT_EQ(p.FixtureXSteps(), 1000);
    EXPECT_NEAR(p.FixtureX(), 1.0 / 25.4, 1e-15);
    p.SetFixtureIndex(3);
    EXPECT_EQ(p.FixtureX(), 0);
    EXPECT_FALSE(p.Coordinates.IsSet(3));
    p.SetFixtureYSteps(-500);
    EXPECT_TRUE(p.Coordinates.IsSet(3));
    p.SetFixtureIndex(200);
    EXPECT_EQ(p.FixtureIndex(), 8);
    p.SetFixtureIndex(3);
    EXPECT_EQ(p.FixtureYSteps(), -500);
    p.SetFixtureIndex(0);
    EXPECT_EQ(p.FixtureYSteps(), 0);
}

TEST(Parameter, WordSlotsKeepValuesAcrossClearGiven)
{
    TGCodeParam p;
    p.SetUnitsPerStep(0.5);
    p.SetWord('X', 2);
    p.SetWord('O', 9);
    EXPECT_TRUE(p.Given('X'));
    EXPECT_TRUE(p.Given('O'));
    EXPECT_FALSE(p.Given('Y'));
    p.ClearGiven();
    EXPECT_FALSE(p.Given('X'));
    EXPECT_FALSE(p.Given('O'));
    EXPECT_EQ(p.Word('X'), 2);
    EXPECT_EQ(p.XSteps(), 4);
}

} // namespace
