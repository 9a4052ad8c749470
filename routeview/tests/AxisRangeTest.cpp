// The axis range rules: order of the steps, refusal of a maximum below the minimum or a minimum above it.
#include "AxisRange.h"

#include <gtest/gtest.h>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

// Sends range requests through TAxisRange::Apply and compares the refusal and the stored fields,
// since a refused call keeps the steps that came before the refusal. The table's rows pin the
// order: automatic flags, maximum, minimum, then offsets. The plain tests after it check the
// refusal texts and the ends an axis shows for given points.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct TRangeCase {
    const char* Name;
    // Applied first, without points, to give the axis a known state; when empty, the request meets
    // a newly built axis.
    std::optional<TAxisRangeRequest> Setup;
    // The span of the points during the request; when empty, there are no points.
    std::optional<TAxisSpan> Data;
    TAxisRangeRequest Request;
    // The axis afterwards, in the same six fields.
    TAxisRangeRequest Expected;
    bool Refused;
};

// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const TRangeCase& c, std::ostream* out)
{
    *out << c.Name;
}

const TAxisRangeRequest Fixed10To5{10, 5, 1, 2, false, false};

// A new axis here starts at 0 to 0 with offsets of 100 and both ends automatic. In the row that
// fixes automatic ends over points 50 to 200, switching the flags off first stores 200 and 50; the
// maximum 40 is then below 50 and refused, so 200, 50 and the offsets of 100 remain.
const TRangeCase RangeCases[] = {
    {"fixed range accepted", {}, {},
     {10, -10, 5, 6, false, false}, {10, -10, 5, 6, false, false}, false},
    {"equal ends accepted", {}, {},
     {5, 5, 0, 0, false, false}, {5, 5, 0, 0, false, false}, false},
    {"maximum below the minimum stops everything after it", Fixed10To5, {},
     {4, 0, 7, 8, false, false}, {10, 5, 1, 2, false, false}, true},
    {"minimum above the new maximum keeps the new maximum", Fixed10To5, {},
     {20, 30, 7, 8, false, false}, {20, 5, 1, 2, false, false}, true},
    {"automatic flags set before a refusal stay set", Fixed10To5, {},
     {4, 0, 7, 8, true, true}, {10, 5, 1, 2, true, true}, true},
    {"a new maximum may lie below the old maximum", Fixed10To5, {},
     {6, 0, 7, 8, false, false}, {6, 0, 7, 8, false, false}, false},
    {"an automatic minimum is the points' minimum", {}, TAxisSpan{50, 200},
     {10, 0, 7, 8, true, true}, {0, 0, 100, 100, true, true}, true},
    {"fixing an automatic end keeps the value it showed", {}, TAxisSpan{50, 200},
     {40, 0, 7, 8, false, false}, {200, 50, 100, 100, false, false}, true},
    {"fixing both ends over the points", {}, TAxisSpan{50, 200},
     {300, 60, 7, 8, false, false}, {300, 60, 7, 8, false, false}, false},
    {"maximum not a number refused", {}, {},
     {NaN, 0, 7, 8, false, false}, {0, 0, 100, 100, false, false}, true},
    {"infinite maximum refused", {}, {},
     {Inf, 0, 7, 8, false, false}, {0, 0, 100, 100, false, false}, true},
    {"minimum not finite refused after the maximum", {}, {},
     {10, -Inf, 7, 8, false, false}, {10, 0, 100, 100, false, false}, true},
};

class AxisRangeRules : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(AxisRangeRules, AppliesStepsInOrderAndStopsAtARefusal)
{
    const TRangeCase& c = GetParam();
    TAxisRange axis(100, 100);
    if (c.Setup) {
        // A refused setup ends the test here, as the comparisons below would start from the wrong
        // state.
        ASSERT_FALSE(axis.Apply(*c.Setup, std::nullopt));
    }
    const auto refusal = axis.Apply(c.Request, c.Data);
    EXPECT_EQ(refusal.has_value(), c.Refused) << refusal.value_or("");
    EXPECT_EQ(axis.Maximum(), c.Expected.Maximum);
    EXPECT_EQ(axis.Minimum(), c.Expected.Minimum);
    EXPECT_EQ(axis.MaximumOffset(), c.Expected.MaximumOffset);
    EXPECT_EQ(axis.MinimumOffset(), c.Expected.MinimumOffset);
    EXPECT_EQ(axis.AutomaticMaximum(), c.Expected.AutomaticMaximum);
    EXPECT_EQ(axis.AutomaticMinimum(), c.Expected.AutomaticMinimum);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisRangeRules, ::testing::ValuesIn(RangeCases), [](const auto& info) {
    std::string name = info.param.Name;
    // GoogleTest allows no spaces in parameter names: "equal ends accepted" becomes
    // equal_ends_accepted. Row names must stay distinct after this replacement.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(AxisRange, RefusalNamesTheValueAndTheLimit)
{
    TAxisRange axis(0, 0);
    ASSERT_FALSE(axis.Apply(Fixed10To5, std::nullopt));
    EXPECT_EQ(axis.Apply({4, 0, 0, 0, false, false}, std::nullopt), "maximum 4 is below the axis minimum 5");
    // The refusal above left the ends at 10 and 5, so 8 passes against the old minimum 5 and
    // becomes the maximum that 9 then exceeds.
    EXPECT_EQ(axis.Apply({8, 9, 0, 0, false, false}, std::nullopt), "minimum 9 is above the new maximum 8");
}

TEST(AxisRange, EffectiveEndsFollowThePointsOnlyWhileAutomatic)
{
    TAxisRange axis(0, 0);
    const TAxisSpan points{-3, 7};
    EXPECT_EQ(axis.Effective(points).Min, -3);
    EXPECT_EQ(axis.Effective(points).Max, 7);
    // Without points an automatic end shows its stored value.
    EXPECT_EQ(axis.Effective(std::nullopt).Max, 0);
    // Only the maximum stays automatic: the minimum shown becomes the fixed -20, while the maximum
    // shown is still the points' 7, not the requested 20.
    ASSERT_FALSE(axis.Apply({20, -20, 0, 0, true, false}, points));
    EXPECT_EQ(axis.Effective(points).Min, -20);
    EXPECT_EQ(axis.Effective(points).Max, 7);
}

}  // namespace
