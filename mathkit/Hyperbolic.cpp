// SPDX-License-Identifier: MIT
// HypCos, HypSin and HypTan: the hyperbolic functions from the exponential.
//
// Method, for a = |x| (the sign put back at the end, so HypSin(-x) is
// -HypSin(x) and HypCos(-x) is HypCos(x) exactly):
//   HypCos(x) = (E + 1/E) / 2,   E = e^a
//   HypSin(x) = (M + M/E) / 2,   M = e^a - 1, the same as (E - 1/E) / 2
//                                without its cancellation for small a
//   HypTan(x) = M2 / (M2 + 2),   M2 = e^(2a) - 1, the same as
//                                HypSin(x) / HypCos(x)
// with one exponential each (ExpLog.hpp), E, M and M2 to about twice the
// precision of Extended, and each quotient carried to twice the precision
// as well (a reciprocal, then one correction step with the exact product),
// so the results are rounded once, to within about half a unit in the
// last place. From 4 on, where e^-a is small beside e^a, the reciprocal
// needs no correction: HypCos and HypSin are (E +- 1/E) / 2 and HypTan is
// 1 - 2 / (e^2a + 1). Below 2^-32 HypCos is 1 and HypSin and HypTan are x; from 33
// on e^-a is below 2^-95 of e^a and HypCos and HypSin are E/2, and from 23
// on HypTan is 1.
//
// Special cases: HypCos(0) is 1, HypSin(0) and HypTan(0) are 0.
// Refuses nothing. Each stops the program with the overflow stop (205) for
// |x| above L, the natural logarithm of the largest Extended, infinities
// included, where e^|x| overflows: HypTan too, although tanh x is then
// +-1 (with the traps off it returns +-1). A quiet NaN gives itself; a
// signalling NaN or an encoding the x87 does not support is an invalid
// operation (the stop 207).

#include "calculex/mathkit/Hyperbolic.hpp"

#include <cmath>

#include "ExactProduct.hpp"
#include "ExpLog.hpp"
#include "KitConstants.hpp"

namespace calculex::mathkit {

namespace {

using internal::DoubleLength;
using internal::Encoding;
using internal::ExactResult;

constexpr Extended TinyLimit = 0x1p-32_X;

enum class Region { Special, Tiny, Middle, Large };

// Where x falls: Special for what is not a number and for |x| above L,
// Tiny below 2^-32, Large from large on, Middle between.
[[gnu::always_inline]] inline Region Screen(const Extended& x, Extended large) {
    if (internal::Classify(x) != Encoding::Number) return Region::Special;
    const Extended a = Abs(x);
    if (a > internal::LargestExponent) return Region::Special;
    if (a < TinyLimit) return Region::Tiny;
    return a < large ? Region::Middle : Region::Large;
}

// The value of a special argument: a quiet NaN gives itself, a signalling
// NaN or an unsupported encoding the invalid-operation stop, an infinity or
// a magnitude above L the overflow stop.
[[gnu::noinline, gnu::cold]] Extended Special(const Extended& x) {
    switch (internal::Classify(x)) {
        case Encoding::Invalid:
            return internal::RaiseInvalid();
        case Encoding::QuietNaN:
            return x;
        default:
            return internal::RaiseOverflow();
    }
}

// e^a as E = Full + FullRest and e^a - 1 as M = Minus + MinusRest, each
// to about twice the precision, for 2^-32 <= a < 66. When the table's
// entry is 1 and no power of two scales it (a below ln 2/512) High + Low is
// e^a - 1 itself and keeps its relative precision.
struct Exponentials {
    Extended Full, FullRest, Minus, MinusRest;
};

[[gnu::always_inline]] inline Exponentials ExpAndExpMinusOne(Extended a) {
    const internal::ExpParts e = internal::SplitExp(internal::ReduceExp(a, 0));
    const Extended scale = internal::PowerOfTwo(e.Exponent);
    const ExactResult sum = internal::FastExactSum(e.Table, e.High);
    const ExactResult full = internal::FastExactSum(sum.Rounded, sum.Error + e.Low);
    const Extended fullHigh = full.Rounded * scale;
    const Extended fullLow = full.Error * scale;
    if (e.Exponent == 0 && e.Table == 1) {
        const ExactResult m = internal::FastExactSum(e.High, e.Low);
        return {fullHigh, fullLow, m.Rounded, m.Error};
    }
    const ExactResult minus = internal::FastExactSum(fullHigh, -1);  // exact: E > 1
    const ExactResult m = internal::FastExactSum(minus.Rounded, minus.Error + fullLow);
    return {fullHigh, fullLow, m.Rounded, m.Error};
}

// n / d to twice the precision, for d positive and dRest below an ulp of
// d: a reciprocal, the quotient, and one correction with the exact
// product.
[[gnu::always_inline]] inline DoubleLength Divide(Extended n, Extended nRest, Extended d,
                                                 Extended dRest) {
    const Extended inverse = 1 / d;
    const Extended q = n * inverse;
    const ExactResult product = internal::ExactProduct(q, d);
    const Extended remainder = ((n - product.Rounded) - product.Error) + (nRest - q * dRest);
    return {q, remainder * inverse};
}

// a + aRest + b + bRest rounded once, for a >= b >= 0 and the rests small.
[[gnu::always_inline]] inline Extended RoundedSum(Extended a, Extended aRest, Extended b,
                                                 Extended bRest) {
    const ExactResult high = internal::FastExactSum(a, b);
    return high.Rounded + (high.Error + (aRest + bRest));
}

}  // namespace

// From 4 on e^-2a is below 2^-11.5, so that rounding the plain reciprocal
// 1/E (or, for HypTan, 2/(E2 + 1)) moves the result by less than a
// thousandth of its last place.
constexpr Extended SteepLimit = 4;
// From 33 on e^-a is below 2^-95 of e^a.
constexpr Extended CosineLarge = 33;
// From 23 on 1 - tanh a = 2 / (e^2a + 1) is below 2^-65, half a unit in
// the last place of the numbers below 1.
constexpr Extended TangentLarge = 23;

Extended HypCos(const Extended& x) {
    switch (Screen(x, CosineLarge)) {
        case Region::Special:
            return Special(x);
        case Region::Tiny:
            return 1;
        case Region::Large:
            return internal::ExpKernel(Abs(x), 0) / 2;
        case Region::Middle:
            break;
    }
    const Extended a = Abs(x);
    const Exponentials e = ExpAndExpMinusOne(a);
    if (a >= SteepLimit) return (e.Full + (e.FullRest + 1 / e.Full)) / 2;
    const DoubleLength inverse = Divide(1, 0, e.Full, e.FullRest);
    return RoundedSum(e.Full, e.FullRest, inverse.High, inverse.Low) / 2;
}

Extended HypSin(const Extended& x) {
    Extended value = 0;
    switch (Screen(x, CosineLarge)) {
        case Region::Special: {
            // With the traps off the overflow gives an infinity of x's sign.
            const Extended special = Special(x);
            return IsInfinite(special) && SignBit(x) ? -special : special;
        }
        case Region::Tiny:
            return x;
        case Region::Large:
            value = internal::ExpKernel(Abs(x), 0) / 2;
            break;
        case Region::Middle: {
            const Extended a = Abs(x);
            const Exponentials e = ExpAndExpMinusOne(a);
            if (a >= SteepLimit) {
                value = (e.Full - (1 / e.Full - e.FullRest)) / 2;
                break;
            }
            const DoubleLength quotient = Divide(e.Minus, e.MinusRest, e.Full, e.FullRest);
            value = RoundedSum(e.Minus, e.MinusRest, quotient.High, quotient.Low) / 2;
            break;
        }
    }
    return SignBit(x) ? -value : value;
}

Extended HypTan(const Extended& x) {
    switch (Screen(x, TangentLarge)) {
        case Region::Special: {
            // Beyond L the overflow stop has fired; with the traps off the
            // value is still tanh x.
            const Extended special = Special(x);
            if (internal::Classify(x) != Encoding::Number && internal::Classify(x) != Encoding::Infinity)
                return special;
            return SignBit(x) ? -1 : 1;
        }
        case Region::Tiny:
            return x;
        case Region::Large:
            return SignBit(x) ? -1 : 1;
        case Region::Middle:
            break;
    }
    const Extended a = Abs(x);
    const Exponentials e = ExpAndExpMinusOne(2 * a);
    if (a >= SteepLimit) {
        const Extended value = 1 - 2 / (e.Full + 1);
        return SignBit(x) ? -value : value;
    }
    // M2 + 2 = E2 + 1, the sum exact as it stands (E2 > 1).
    const ExactResult denominator = internal::FastExactSum(e.Full, 1);
    const ExactResult d = internal::FastExactSum(denominator.Rounded, denominator.Error + e.FullRest);
    const DoubleLength quotient = Divide(e.Minus, e.MinusRest, d.Rounded, d.Error);
    const Extended value = quotient.High + quotient.Low;
    return SignBit(x) ? -value : value;
}

}  // namespace calculex::mathkit
