// The offset chain and a line's change applied to it.
#include "CoordinateSystems.h"

#include <gtest/gtest.h>

namespace {

TEST(CoordinateSystems, OffsetIsTheActiveFixtureAndTheShiftInForce)
{
    CoordinateSystems c;
    c.Fixture[2] = {100, -200, 300};
    c.Active = 2;
    c.Shift = {1, 2, 3};
    EXPECT_EQ(c.Offset(0), 101);
    EXPECT_EQ(c.Offset(1), -198);
    c.ShiftSuspended = true;
    EXPECT_EQ(c.Offset(2), 300);
    // Beyond 32 bits, the sum does not wrap.
    c.Fixture[2][0] = INT32_MAX;
    c.ShiftSuspended = false;
    c.Shift[0] = INT32_MAX;
    EXPECT_EQ(c.Offset(0), 2 * static_cast<std::int64_t>(INT32_MAX));
}

struct ChangeCase {
    const char* Name;
    CoordinateChange Change;
    CoordinateSystems After;
    KeptCoordinates Kept;
};

CoordinateSystems Before()
{
    CoordinateSystems c;
    c.Fixture[0] = {1, 2, 3};
    c.FixtureSet = 1;
    c.Shift = {10, 20, 30};
    c.ShiftSuspended = true;
    return c;
}

CoordinateSystems With(void (*edit)(CoordinateSystems&))
{
    CoordinateSystems c = Before();
    edit(c);
    return c;
}

using Kind = CoordinateChange::Kind;
const ChangeCase ChangeCases[] = {
    {"SetFixtureOnlyItsAxes", {0, Kind::SetFixture, 4, 0b101, {7, 8, 9}},
     With([](CoordinateSystems& c) { c.Fixture[4] = {7, 0, 9}, c.FixtureSet = 0b10001; }), {0b10000, false, 0}},
    {"Select", {0, Kind::Select, 8, 0, {}}, With([](CoordinateSystems& c) { c.Active = 8; }), {0, true, 0}},
    {"SelectBeyondTheLastIsNothing", {0, Kind::Select, 9, 0, {}}, Before(), {0, true, 0}},
    // While suspended, the axes not named show no shift afterwards.
    {"SetShiftWhileSuspended", {0, Kind::SetShift, 0, 0b010, {0, 5, 0}},
     With([](CoordinateSystems& c) { c.Shift = {0, 5, 0}, c.ShiftSuspended = false; }), {}},
    {"Clear", {0, Kind::ClearShift, 0, 0, {}},
     With([](CoordinateSystems& c) { c.Shift = {}, c.ShiftSuspended = false; }), {}},
    {"Restore", {0, Kind::RestoreShift, 0, 0, {}}, With([](CoordinateSystems& c) { c.ShiftSuspended = false; }),
     {}},
    {"Stored", {0, Kind::SetStored, 1, 7, {4, 5, 6}}, With([](CoordinateSystems& c) { c.Stored[1] = {4, 5, 6}; }),
     {0, false, 0b10}},
};

class Changes : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(Changes, Apply)
{
    CoordinateSystems c = Before();
    ApplyChange(c, GetParam().Change);
    EXPECT_EQ(c, GetParam().After);
    const KeptCoordinates kept = KeptBy(GetParam().Change);
    EXPECT_EQ(kept.Fixtures, GetParam().Kept.Fixtures);
    EXPECT_EQ(kept.Active, GetParam().Kept.Active);
    EXPECT_EQ(kept.Stored, GetParam().Kept.Stored);
}

INSTANTIATE_TEST_SUITE_P(Each, Changes, ::testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CoordinateSystems, NamesAndCodes)
{
    EXPECT_EQ(FixtureName(0), "G54");
    EXPECT_EQ(FixtureName(5), "G59");
    EXPECT_EQ(FixtureName(8), "G59.3");
    EXPECT_EQ(FixtureName(9), "");
    EXPECT_EQ(FixtureOfCode(540), 0);
    EXPECT_EQ(FixtureOfCode(592), 7);
    EXPECT_EQ(FixtureOfCode(541), -1);
}

} // namespace
