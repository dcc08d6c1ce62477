// SPDX-License-Identifier: MIT
#pragma once
// What decides the last bit of ArcSin and ArcCos, after their secant
// searches (InverseSearch.hpp).
//
// The search ends at an Extended t next to the root theta of sin t - s (or
// cos t - x). One more evaluation of the same residual there and a Newton
// step with the slope at the search's centre give theta as High + Low in
// double length, within 2^-76.1 of theta relative (the Error blocks of
// ArcSin.cpp and ArcCos.cpp), provided the step is below 2^-60 of t (which
// the search's guess makes it by far; it is checked). Then:
//  - if High + (Low + E) and High + (Low - E), E = |High| 2^-75.5, round
//    to the same Extended, that is the result;
//  - otherwise theta lies between those two neighbours, within E of the
//    midpoint m between them, and the sign of sin m - s (or cos m - x),
//    found with long binary numbers (TrigWide.hpp), tells which one is
//    nearer: the forward function is monotone, and at a midpoint, a
//    rational number other than 0, its value is transcendental, so never
//    equal to the argument. 256 bits, and then 512 and 1,024, until the
//    error bound leaves the sign in no doubt;
//  - a step that fails the check (none has been seen) starts a walk from
//    High + Low rounded: the midpoints on either side of the candidate
//    are tested the same way, and the candidate moves towards theta until
//    theta lies between them.

#include <cstdint>

#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "SecantRoot.hpp"
#include "TrigKernels.hpp"
#include "TrigWide.hpp"
#include "WideNumber.hpp"

namespace calculex::mathkit::internal {

// 2^-75.5 rounded: the factor of the rounding test's bound, more than the
// 2^-76.1 of the Error blocks.
inline constexpr Extended InverseBoundFactor = 0xb.504f333f9de6484p-79L;

// sin c and cos c for a double c in 0..1.02 (the centres of the searches),
// to 2^-77 (kernel::PreciseFromTable): the table point and the offset
// from it come out of double arithmetic, exact there.
[[gnu::always_inline]] inline SineAndCosine PreciseSineCosineOfDouble(double c) {
    constexpr double DoublePointShift = 0x1.8p45;  // rounds to a multiple of 1/128
    const double shifted = c + DoublePointShift;
    const double rd = c - (shifted - DoublePointShift);
    return kernel::PreciseFromTable(SineCosineTable[kernel::LowBits(shifted)], rd, 0);
}

// A search's result with its last Newton step: the root as High + Low,
// within the bound when Checked.
struct FinishedRoot {
    SecantResult Search;
    Extended High;
    Extended Low;
    bool Checked;
};

[[gnu::always_inline]] inline FinishedRoot Finish(const LocalResidual& residual,
                                                  Extended inverseSlope, SecantResult search) {
    const Extended t = search.Root;
    const Extended step = -residual(t) * inverseSlope;
    return {search, t, step, Abs(step) <= Abs(t) * 0x1p-60L};
}

// The angle whose sine is s = high + low, 0 <= s < 0.85: the search of
// SmallArcSin (InverseSearch.hpp) with the centre's sine and cosine to
// 2^-77, then Finish.
[[gnu::always_inline]] inline FinishedRoot PreciseSmallArcSin(Extended high, Extended low) {
    const double centre = ArcSinEstimate(static_cast<double>(high));
    const SineAndCosine value = PreciseSineCosineOfDouble(centre);
    const Extended slope = value.Cosine.High + value.Cosine.Low;
    const LocalResidual residual = {centre, value.Sine.High - high, value.Sine.Low - low, slope,
                                    value.Sine.High * 0.5L};
    const Extended inverseSlope = 1 / slope;
    const StartingPair start =
        EndingAt(residual.Centre - (residual.Offset + residual.Rest) * inverseSlope);
    const SecantResult search = SecantSolve([residual](Extended t) { return residual(t); },
                                            start.First, start.Second, SecantScale::Relative);
    return Finish(residual, inverseSlope, search);
}

namespace inverse {

// The neighbours of a positive normal Extended.
inline Extended NextUp(Extended y) {
    ExtendedBits bits = BitsOf(y);
    if (bits.Mantissa == ~std::uint64_t{0}) {
        bits.Mantissa = std::uint64_t{1} << 63;
        ++bits.SignExponent;
    } else {
        ++bits.Mantissa;
    }
    return FromBits(bits.Mantissa, bits.SignExponent);
}
inline Extended NextDown(Extended y) {
    ExtendedBits bits = BitsOf(y);
    if (bits.Mantissa == std::uint64_t{1} << 63) {
        bits.Mantissa = ~std::uint64_t{0};
        --bits.SignExponent;
    } else {
        --bits.Mantissa;
    }
    return FromBits(bits.Mantissa, bits.SignExponent);
}

// The sign of f(m) - target, m = (a + b) / 2, f the sine (m <= pi/2 +
// 2^-60) or the cosine (m <= pi), with N limbs: 0 while the error bound
// (TrigWide.hpp: 2^16 ulp_N for f, 2 ulp_N of the difference) leaves it
// open.
template <int N>
int MidpointSign(bool cosine, Extended a, Extended b, Extended target) {
    const WideNumber<N> m =
        Scale(Add(WideFromExtended<N>(a), WideFromExtended<N>(b)), -1);
    WideNumber<N> sine, cosineValue;
    WideSineCosine(m, sine, cosineValue);
    const WideNumber<N> difference =
        Subtract(cosine ? cosineValue : sine, WideFromExtended<N>(target));
    // |f(m)| <= 1: f within 2^(17 - 64N); decided above twice that.
    if (IsZero(difference) || difference.Exponent <= 19 - 64 * N) return 0;
    return difference.Negative ? -1 : 1;
}

inline int MidpointSign(bool cosine, Extended a, Extended b, Extended target) {
    int sign = MidpointSign<4>(cosine, a, b, target);
    if (sign == 0) sign = MidpointSign<8>(cosine, a, b, target);
    if (sign == 0) sign = MidpointSign<16>(cosine, a, b, target);
    // Never open at 1,024 bits for an Extended; a side all the same, so
    // that every call ends.
    return sign == 0 ? 1 : sign;
}

// Whether the root lies above the midpoint of a and b: f(m) below the
// target for the rising sine, above it for the falling cosine.
inline bool RootAbove(bool cosine, Extended a, Extended b, Extended target) {
    const int sign = MidpointSign(cosine, a, b, target);
    return cosine ? sign > 0 : sign < 0;
}

[[gnu::noinline]] inline Extended Nearer(bool cosine, Extended lower, Extended upper,
                                         Extended target) {
    return RootAbove(cosine, lower, upper, target) ? upper : lower;
}

[[gnu::noinline]] inline Extended Walk(bool cosine, Extended candidate, Extended target) {
    for (int i = 0; i < 64; ++i) {
        const Extended above = NextUp(candidate), below = NextDown(candidate);
        if (RootAbove(cosine, candidate, above, target)) {
            candidate = above;
        } else if (!RootAbove(cosine, below, candidate, target)) {
            candidate = below;
        } else {
            break;
        }
    }
    return candidate;
}

}  // namespace inverse

// The Extended nearest to the root, from High + Low (positive) and the
// target of the residual: the rounding test, else the midpoint's sign.
[[gnu::always_inline]] inline Extended RoundRoot(bool checked, Extended high, Extended low,
                                                 bool cosine, Extended target) {
    if (checked) [[likely]] {
        const Extended bound = high * InverseBoundFactor;
        const Extended upper = high + (low + bound);
        const Extended lower = high + (low - bound);
        if (upper == lower) [[likely]] return upper;
        return inverse::Nearer(cosine, lower, upper, target);
    }
    return inverse::Walk(cosine, high + low, target);
}

}  // namespace calculex::mathkit::internal
