// The MPFR arithmetic against the x87 long double it stands in for: every
// operation the translation uses must give the same 64-bit value.
#include "MpfrExtended.h"
#include "NativeExtended.h"
#include "XorShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Pair {
    NativeExtended Native;
    MpfrExtended Mpfr;
};

Pair Both(double x)
{
    return {NativeExtended(x), MpfrExtended(x)};
}

Pair operator*(const Pair& a, const Pair& b)
{
    return {a.Native * b.Native, a.Mpfr * b.Mpfr};
}

Pair operator/(const Pair& a, const Pair& b)
{
    return {a.Native / b.Native, a.Mpfr / b.Mpfr};
}

Pair Rounded(const Pair& p)
{
    return {p.Native.RoundHalfEven(), p.Mpfr.RoundHalfEven()};
}


// Same value, or both NaN; the long double holds the MPFR value exactly.
// The sign of a zero counts too, except after rounding, where it ends in
// an integer: the x87 way rounds -0.4 to +0, MPFR to -0.
::testing::AssertionResult Same(const Pair& p, const std::string& what, bool zeroSign = true)
{
    const long double native = p.Native.Value();
    const long double mpfr = mpfr_get_ld(p.Mpfr.Value(), MPFR_RNDN);
    const bool same = std::isnan(native) ? std::isnan(mpfr)
                                         : native == mpfr && (!zeroSign || std::signbit(native) == std::signbit(mpfr));
    const double nd = p.Native.ToDouble();
    const double md = p.Mpfr.ToDouble();
    const bool sameDouble = std::isnan(nd) ? std::isnan(md) : nd == md && (!zeroSign || std::signbit(nd) == std::signbit(md));
    if (same && sameDouble)
        return ::testing::AssertionSuccess();
    char text[128];
    std::snprintf(text, sizeof text, ": native %.21Lg, MPFR %.21Lg", native, mpfr);
    return ::testing::AssertionFailure() << what << text;
}

::testing::AssertionResult SameRounded(const Pair& p, const std::string& what)
{
    return Same(Rounded(p), what, false);
}

// Fixed sequence, so a failure names a reproducible case.
class Random {
public:
    std::uint64_t Next() { return source_.Next(); }
    // A decimal as a G-code file writes it: up to 7 digits, 0 to 6 decimals.
    double Decimal(std::string& text)
    {
        const long long digits = static_cast<long long>(Next() % 10000000) - 5000000;
        const int decimals = static_cast<int>(Next() % 7);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", digits);
        text = buffer;
        if (decimals > 0) {
            const bool negative = text[0] == '-';
            std::string magnitude = negative ? text.substr(1) : text;
            if (magnitude.size() <= static_cast<std::size_t>(decimals))
                magnitude.insert(0, static_cast<std::size_t>(decimals) + 1 - magnitude.size(), '0');
            magnitude.insert(magnitude.size() - static_cast<std::size_t>(decimals), ".");
            text = (negative ? "-" : "") + magnitude;
        }
        return std::strtod(text.c_str(), nullptr);
    }
    // Any double at all: subnormals, infinities and NaN included.
    double Bits()
    {
        const std::uint64_t bits = Next();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }

private:
    XorShift source_{0x9E3779B97F4A7C15ULL};
};

const double StepLengths[] = {0.001, 0.0005, 0.01, 0.00025, 1, 0.001 / 25.4, 1.0 / 3200, 0.0254, 0.005, 0.1};

TEST(Extended, MpfrMatchesTheX87OnTranslationArithmetic)
{
    Random random;
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        const double x = random.Decimal(text);
        const double ups = StepLengths[random.Next() % std::size(StepLengths)];
        const std::string what = text + " with " + std::to_string(ups);
        const Pair quotient = Both(x) / Both(ups);
        ASSERT_TRUE(Same(quotient, what + " divided"));
        ASSERT_TRUE(SameRounded(quotient, what + " rounded"));
        ASSERT_TRUE(SameRounded(Both(x) / (Both(ups) * Both(60) * Both(60)), what + " acceleration"));
        ASSERT_TRUE(Same(Both(x) * Both(ups) * Both(60), what + " velocity"));
        ASSERT_TRUE(SameRounded(Both(x) * Both(1000000), what + " dwell"));
    }
}

TEST(Extended, MpfrMatchesTheX87OnAnyDoubles)
{
    Random random;
    for (int i = 0; i < 200000; ++i) {
        const double a = random.Bits();
        const double b = random.Bits();
        const std::string what = std::to_string(i);
        ASSERT_TRUE(Same(Both(a) / Both(b), what + " quotient"));
        ASSERT_TRUE(Same(Both(a) * Both(b), what + " product"));
        ASSERT_TRUE(SameRounded(Both(a) / Both(b), what + " rounded quotient"));
    }
}

TEST(Extended, TiesGoToTheEvenNeighbour)
{
    const double halves[] = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 4503599627370495.5, 1e19, -1e19, 0.0, -0.0};
    for (const double h : halves)
        EXPECT_TRUE(SameRounded(Both(h), std::to_string(h)));
    // Exact halves beyond a double's precision, made by a division.
    for (std::uint64_t k = 1; k < 1000; ++k) {
        const double odd = static_cast<double>((std::uint64_t{1} << 62) / k | 1);
        EXPECT_TRUE(SameRounded(Both(odd) / Both(2), std::to_string(odd) + " / 2"));
    }
}

TEST(Extended, DecimalConstantsReadTheSame)
{
    const char* texts[] = {"25.4", "0.0393700787401574803", "0.1", "1e-7", "123456789.123456789", "60"};
    for (const char* t : texts) {
        const Pair p{NativeExtended::FromDecimal(t), MpfrExtended::FromDecimal(t)};
        EXPECT_TRUE(Same(p, t));
    }
}

} // namespace
