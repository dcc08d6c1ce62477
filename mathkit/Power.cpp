// SPDX-License-Identifier: MIT
// Power and AntiLog: a real base raised to a real exponent.
//
// Method: e^y with y = exponent * ln |base|, the logarithm first, then the
// product, then the exponential, each carried to about twice the
// precision of Extended (ExpLog.hpp): ln |base| as High + Low, the product
// of the exponent with High exact (Dekker's product) plus its product with
// Low, and the exponential of that sum rounded once. So the result is
// within about half a unit in the last place of the exact power even for
// y near L, and it is exact whenever the exact power is an Extended (2^k,
// 10^k up to 10^27, b^k below 2^64, x^1, (m^2)^0.5), since the error before
// the last rounding is far below the distance to the next midpoint.
//
// Special cases, tested in this order:
//   |base| < 1E-4900          0 (Power(0, 0) and Power(0, -2) included)
//   |exponent| < 1E-4900      1
//   base > 0                  e^(exponent * ln base)
//   base < 0, exponent whole  e^(exponent * ln -base), negated for an odd
//                             exponent
//   base < 0, otherwise       0 (also for a whole exponent of magnitude
//                             2147483647 or more)
// Refuses nothing. Stops the program with the overflow stop (205) when
// exponent * ln |base| lies outside -L..L, L the natural logarithm of the
// largest Extended: above L the power overflows, and below -L the stop is
// raised on purpose, although the result would be a harmless zero. The
// product is compared with L to within 2^-66 (its own error is below
// 2^-69), so the stop comes where the exact product crosses L; a product
// within 2^-66 of L counts as inside (max^1 and max^-1 are computed). An infinite base or exponent makes the product
// infinite (base 1 excepted: its power is 1); a quiet NaN in either
// argument, once the two zero rules have passed, gives a quiet NaN; a
// signalling NaN or an encoding the x87 does not support is an invalid
// operation (the stop 207).
//
// Nothing here calls the C library or switches the control word: the
// whole-number test and the parity read the exponent's bits.

#include <cmath>
#include <cstdint>

#include "ExactProduct.hpp"
#include "ExpLog.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Powers.hpp"

namespace calculex::mathkit {

namespace {

using internal::Encoding;

constexpr Extended ZeroThreshold = 1E-4900_X;
constexpr Extended WholeNumberBound = 2147483647.0_X;

struct Wholeness {
    bool Whole;
    bool Odd;
};

// IsWholeNumber: the fraction e - trunc e within 1E-4900 of 0 or of 1, and
// |e| below 2147483647. Every exponent that gets here is 1E-4900 or more in
// magnitude, and from 1 on a fraction that is not 0 is at least 2^-63 away
// from 0 and from 1, so the test is that e is a whole number: its bits
// below the units' bit are all 0. The units' bit is the parity, as the
// exponent rounded to a 32-bit integer would give it (OddSign).
Wholeness IsWholeNumber(Extended e) {
    const Extended magnitude = Abs(e);
    if (!(magnitude < WholeNumberBound) || magnitude < 1) return {false, false};
    const ExtendedBits bits = BitsOf(e);
    const int units = 63 - ((bits.SignExponent & 0x7FFF) - 16383);  // 33..63
    const bool whole = (bits.Mantissa << (64 - units)) == 0;
    return {whole, whole && ((bits.Mantissa >> units) & 1) != 0};
}

bool IsNaN(Encoding kind) { return kind == Encoding::QuietNaN; }

// The error of y + yRest is below 2^-69 (2^-83 of it); a product within
// this of L counts as inside, so that a power that is exactly the largest
// Extended (or its inverse), as max^1 and max^-1, is computed. Above L by
// less than this the power's last rounding decides: up to half an ulp
// above the largest Extended it rounds to it, beyond that the rounding
// overflows, which is the overflow stop too.
constexpr Extended Resolution = 0x1p-66_X;

// |y + yRest| > L, L = LargestExponent + LargestExponentRest, to within
// the resolution.
bool OutsideRange(Extended y, Extended yRest) {
    const Extended magnitude = Abs(y);
    if (magnitude < internal::LargestExponent) return false;
    if (magnitude > 2 * internal::LargestExponent) return true;
    const Extended rest = y < 0 ? -yRest : yRest;
    return (magnitude - internal::LargestExponent) +
               ((rest - internal::LargestExponentRest) - Resolution) >
           0;
}

// |base|^exponent for a base that is not zero and an exponent that is not
// zero, both numbers or infinities.
Extended PowerOfMagnitude(Extended magnitude, Extended exponent) {
    if (magnitude == 1) return 1;
    if (IsInfinite(magnitude)) return internal::RaiseOverflow();
    const internal::DoubleLength logarithm = internal::LnKernel(magnitude);
    // The rounded product first: far outside -L..L (an infinite exponent
    // included) it decides alone, and inside it keeps Dekker's splitting
    // of the exponent within range.
    const Extended rough = exponent * logarithm.High;
    if (!(Abs(rough) <= 2 * internal::LargestExponent)) return internal::RaiseOverflow();
    const internal::ExactResult product = internal::ExactProduct(exponent, logarithm.High);
    const internal::ExactResult y =
        internal::FastExactSum(product.Rounded, product.Error + exponent * logarithm.Low);
    if (OutsideRange(y.Rounded, y.Error)) return internal::RaiseOverflow();
    return internal::ExpKernel(y.Rounded, y.Error);
}

}  // namespace

Extended Power(Extended base, Extended exponent) {
    const Encoding baseKind = internal::Classify(base);
    const Encoding exponentKind = internal::Classify(exponent);
    if (baseKind == Encoding::Invalid || exponentKind == Encoding::Invalid)
        return internal::RaiseInvalid();
    if (!IsNaN(baseKind) && Abs(base) < ZeroThreshold) return 0;
    if (!IsNaN(exponentKind) && Abs(exponent) < ZeroThreshold) return 1;
    if (IsNaN(baseKind)) return base;
    if (IsNaN(exponentKind)) return exponent;
    if (base > 0) return PowerOfMagnitude(base, exponent);
    const Wholeness whole = IsWholeNumber(exponent);
    if (!whole.Whole) return 0;
    const Extended magnitude = PowerOfMagnitude(-base, exponent);
    return whole.Odd ? -magnitude : magnitude;
}

Extended AntiLog(const Extended& base, const Extended& x) { return Power(base, x); }

}  // namespace calculex::mathkit
