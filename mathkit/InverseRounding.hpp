// SPDX-License-Identifier: MIT
#pragma once
// What decides the last bit of ArcSin and ArcCos, after their secant
// searches (InverseSearch.hpp).
//
// The search ends at an Extended t next to the root theta of sin t - s (or
// cos t - x). One more evaluation of the same residual there and a Newton
// step with the slope at the search's centre give theta as High + Low in
// double length, within 2^-76.9 of theta relative (the Error blocks of
// ArcSin.cpp and ArcCos.cpp), provided the step is below 2^-60 of t (which
// the search's guess makes it by far; it is checked). Then:
//  - if High + (Low + E) and High + (Low - E), E = |High| 2^-76.3, round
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

// 2^-76.3 rounded: the factor of the rounding test's bound, more than the
// 2^-76.9 of the Error blocks.
inline constexpr Extended InverseBoundFactor = 0xc.fefc5e67299eb73p-80_X;

// The centre of a search near a first guess e (a double in 0..1.02): the
// guess to 32 significant bits, c, with sin c to 2^-78 (kernel::ShortSine)
// and cos c and its reciprocal in double (kernel::ShortCosine, within
// 2^-50 of cos c; the reciprocal within 2^-32 of 1 / cos e, as e - c is
// below 2^-33 of c: enough for the Newton steps).
struct SearchCentre {
    double Point;
    DoubleLength Sine;
    double Cosine;
    double InverseCosine;
};

[[gnu::always_inline]] inline SearchCentre CentreNear(double estimate) {
    // Veltkamp's split: 53 - 21 = 32 bits. The table point is the one
    // nearest the guess, found at the same time: the point c may lie
    // 2^-33 c beyond half way to the next, so |r| <= 2^-8 (1 + 2^-24),
    // still a multiple of 2^-39 of at most 32 bits.
    const double scaled = estimate * (0x1p21 + 1);
    const double point = scaled - (scaled - estimate);
    constexpr double DoublePointShift = 0x1.8p45;  // rounds to a multiple of 1/128
    const double shifted = estimate + DoublePointShift;
    const double rd = point - (shifted - DoublePointShift);
    const SineCosine& entry = SineCosineTable[kernel::LowBits(shifted)];
    const double cosine = kernel::ShortCosine(entry, rd);
    return {point, kernel::ShortSine(entry, rd), cosine, 1 / cosine};
}

// A search's result with its last Newton step: the root as High + Low,
// within the bound when Checked.
struct FinishedRoot {
    SecantResult Search;
    Extended High;
    Extended Low;
    bool Checked;
};

// After one iteration (the search ended at its first step, as it nearly
// always does) Root + Rest is x1 - q r1 exactly, q the secant's slope's
// reciprocal within 2^-35 of 1 / cos theta and q r1 below 2^-63 theta:
// the root within the residual's error divided by cos theta, plus 2^-98
// theta, as the step below gives it (the one exception, a first pair of
// equal points, comes only from s below 2^-16000 and s = 0, where the
// root is 0; the callers take s below 2^-32 apart). Otherwise one more
// Newton step from the last iterate.
[[gnu::always_inline]] inline FinishedRoot Finish(const LocalResidual& residual,
                                                  Extended inverseSlope, SecantResult search) {
    if (search.Iterations == 1) [[likely]] return {search, search.Root, search.Rest, true};
    const Extended t = search.Root;
    const Extended step = -residual(t) * inverseSlope;
    return {search, t, step, Abs(step) <= Abs(t) * 0x1p-60_X};
}

// The angle whose sine is s = high + low, 0 <= s < 0.85: the secant
// iteration on sin t - s from a close pair ending at a guess that is the
// root to about 2^-70 (InverseSearch.hpp, EndingAt), so that the first
// step finds no step left (or, for a root within a hair of half way
// between two Extended numbers, moves to the neighbour); the residual
// from the centre's sine and cosine (LocalResidual); then Finish. The
// guess: a first one e within 2^-39.5 (ArcSinEstimate), and one Newton
// step from it on the same residual.
[[gnu::always_inline]] inline FinishedRoot PreciseSmallArcSin(Extended high, Extended low) {
    const double estimate = ArcSinEstimate(static_cast<double>(high));
    const SearchCentre centre = CentreNear(estimate);
    const LocalResidual residual = {centre.Point, centre.Sine.High - high, centre.Sine.Low - low,
                                    centre.Cosine, centre.Sine.High * 0.5_X};
    const Extended inverseSlope = centre.InverseCosine;
    const Extended guess = estimate - residual(estimate) * inverseSlope;
    const StartingPair start = EndingAt(guess);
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
