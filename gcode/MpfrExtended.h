// Extended arithmetic through MPFR at 64 bits of precision, rounding to
// nearest-even after every operation: the same results as the x87 format
// on targets that lack it. Values live on the stack (MPFR's custom
// interface), so no operation allocates.
#pragma once

#include <cstdint>
#include <mpfr.h>

class MpfrExtended {
public:
    // Operands are doubles and a few short constants, and one or two
    // operations apart from them: results stay far inside the x87 exponent
    // range, so MPFR's wider range never makes a difference.
    MpfrExtended(double x = 0)
    {
        Init();
        mpfr_set_d(value_, x, MPFR_RNDN);
    }
    MpfrExtended(const MpfrExtended& other)
    {
        Init();
        mpfr_set(value_, other.value_, MPFR_RNDN);
    }
    MpfrExtended& operator=(const MpfrExtended& other)
    {
        mpfr_set(value_, other.value_, MPFR_RNDN);
        return *this;
    }
    ~MpfrExtended() = default;

    static MpfrExtended FromDecimal(const char* text)
    {
        MpfrExtended result;
        mpfr_set_str(result.value_, text, 10, MPFR_RNDN);
        return result;
    }

    friend MpfrExtended operator*(const MpfrExtended& a, const MpfrExtended& b)
    {
        MpfrExtended result;
        mpfr_mul(result.value_, a.value_, b.value_, MPFR_RNDN);
        return result;
    }
    friend MpfrExtended operator/(const MpfrExtended& a, const MpfrExtended& b)
    {
        MpfrExtended result;
        mpfr_div(result.value_, a.value_, b.value_, MPFR_RNDN);
        return result;
    }

    // Nearest integer, halves to the even neighbour.
    MpfrExtended RoundHalfEven() const
    {
        MpfrExtended result;
        mpfr_roundeven(result.value_, value_);
        return result;
    }

    double ToDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }

    friend bool operator<(const MpfrExtended& a, double b) { return mpfr_cmp_d(a.value_, b) < 0 && !a.IsNan(); }
    friend bool operator>(const MpfrExtended& a, double b) { return mpfr_cmp_d(a.value_, b) > 0 && !a.IsNan(); }
    friend bool operator<=(const MpfrExtended& a, double b) { return mpfr_cmp_d(a.value_, b) <= 0 && !a.IsNan(); }
    friend bool operator>=(const MpfrExtended& a, double b) { return mpfr_cmp_d(a.value_, b) >= 0 && !a.IsNan(); }
    bool IsNan() const { return mpfr_nan_p(value_) != 0; }

    mpfr_srcptr Value() const { return value_; }

private:
    static constexpr mpfr_prec_t Precision = 64;

    void Init()
    {
        mpfr_custom_init(limbs_, Precision);
        mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, Precision, limbs_);
    }

    mp_limb_t limbs_[(Precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
    mpfr_t value_;
};
