// Extended arithmetic on targets whose long double is the x87 format with
// its 64-bit significand: every operation is one native instruction.
#pragma once

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <locale.h>

static_assert(LDBL_MANT_DIG == 64, "the native extended arithmetic needs the x87 long double");

class NativeExtended {
public:
    NativeExtended(double x = 0) : value_(x) {}

    // Correctly rounded, whatever the process's locale.
    static NativeExtended FromDecimal(const char* text)
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return NativeExtended(strtold_l(text, nullptr, cLocale), Raw{});
    }

    friend NativeExtended operator*(NativeExtended a, NativeExtended b)
    {
        return NativeExtended(a.value_ * b.value_, Raw{});
    }
    friend NativeExtended operator/(NativeExtended a, NativeExtended b)
    {
        return NativeExtended(a.value_ / b.value_, Raw{});
    }

    // Nearest integer, halves to the even neighbour.
    NativeExtended RoundHalfEven() const
    {
        // Added to 1.5 * 2^63, where extended precision has no fraction
        // bits left, x is rounded to an integer in one addition; 3 * 2^62
        // is even, so ties go to the even neighbour of x itself. frndint,
        // the other way, costs many times more, and this runs for every
        // number sent. The process never leaves round-to-nearest-even.
        constexpr long double Shift = 3.0L * 4611686018427387904.0L;
        constexpr long double Limit = 4611686018427387904.0L; // 2^62
        if (value_ > -Limit && value_ < Limit) {
            const long double shifted = value_ + Shift;
            return NativeExtended(shifted - Shift, Raw{});
        }
        return NativeExtended(__builtin_rintl(value_), Raw{});
    }

    // Rounded to nearest-even; exact for integers below 2^53 in magnitude.
    double ToDouble() const { return static_cast<double>(value_); }

    friend bool operator<(NativeExtended a, double b) { return a.value_ < b; }
    friend bool operator>(NativeExtended a, double b) { return a.value_ > b; }
    friend bool operator<=(NativeExtended a, double b) { return a.value_ <= b; }
    friend bool operator>=(NativeExtended a, double b) { return a.value_ >= b; }
    bool IsNan() const { return value_ != value_; }

    long double Value() const { return value_; }

private:
    struct Raw {};
    NativeExtended(long double x, Raw) : value_(x) {}

    long double value_;
};
