// The arithmetic that turns lengths, speeds and times into device numbers:
// a 64-bit significand, rounded to nearest-even after every operation. The
// device lines are defined by it, so every target must get the same bits,
// and merely more precise arithmetic would give other step counts.
#pragma once

#include <cfloat>

#if defined(VX7_EXTENDED_MPFR)
#include "MpfrExtended.h"
using Extended = MpfrExtended;
#elif LDBL_MANT_DIG == 64
#include "NativeExtended.h"
using Extended = NativeExtended;
#else
#error "This target has no 64-bit-significand long double: configure with MPFR (Debian libmpfr-dev for the target) so that VX7_EXTENDED_MPFR is defined"
#endif
