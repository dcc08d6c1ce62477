// SPDX-License-Identifier: MIT
// Tangent: sin x / cos x, x in radians, correctly rounded.
//
// Method: for |x| below 2^-32 the tangent rounds to x itself (below).
// Otherwise |x| is reduced exactly by a whole multiple of pi/2 to y (with
// a rest beyond the Extended) in -pi/4..pi/4, and the sine and cosine of
// y are taken to 2^-77 (TrigKernels.hpp, PreciseSinCos). In an even
// quadrant the tangent is sin y / cos y, in an odd one -cos y / sin y:
// near an odd multiple of pi/2 the remainder y is tiny but still precise
// to every bit, so the large quotient is too. The quotient is formed in
// double length, q + q' (the remainder of the first division, exactly,
// divided again), and tan y lies within E = |q| 2^-76.5 of q + q' (Error).
// If q + (q' + E) and q + (q' - E) round to the same Extended, that is the
// tangent rounded; otherwise the accurate
// path takes over (about one argument in 4,600 on -10..10; TrigWide.hpp):
// the reduction, the sine and the cosine
// and their quotient with 256 bits, rounded when their error bound allows,
// else with 512 and then 1,024 bits. The tangent of a nonzero Extended is
// never an Extended nor half way between two (it is transcendental), so
// the hardest cases of this format, which need some 64 + 100 bits, are
// decided at the first of these. The sign of x is put back last, so the
// tangent is odd exactly.
//
// Error (relative to tan y; u = 2^-64, the largest relative rounding
// error of an Extended operation, 2^-53 of a double one):
//  - Reduction (TrigReduction.cpp): High + Low within 2^-88 of y, and
//    tan is no steeper than that relative to itself: |d tan / tan| =
//    |dy| / |sin y cos y| <= 2.1 |dy / y|: 2^-86.9.
//  - Kernel, sine (TrigKernels.hpp, PreciseFromTable), in units of
//    |sin y|, with |sin a| <= 2 |sin y|, |r| <= 1.01 |sin y|, cos a <= 1:
//    the table's values within 2^-117 of sin a and cos a: 2^-115; z = r^2
//    rounded (u) in sin a v: 2^-80; sin a v and cos a u each rounded (u of
//    2^-16 and 2^-18.6): 2^-80, 2^-82.6; r z S3 (four roundings, u each,
//    of r^3/6, below 2^-18.6): 2^-80.6; the two last additions of the rest
//    (u of 2^-15.7 each): 2^-78.7; the series' cuts (mathkit/proofs/
//    TrigSeries.sollya: 2^-84 absolute for v, 2^-81.8 of r for u): 2^-81.7;
//    the terms in double (below 2^-36 and 2^-38): under 2^-86;
//    low's second-order terms: 2^-80. Together below 2^-77.3.
//  - Kernel, cosine, in units of cos y >= 0.7: z in cos a v (2^-80.5),
//    cos a v rounded (2^-80.5), the two last additions (u of 2^-16.5 each:
//    2^-79.5), the series' cuts (2^-83.5), the rest below 2^-85: below
//    2^-78.2.
//  - The quotient: q = n (1 / d) within 2u + u^2 of n / d, its exact
//    product with d (Dekker) and the remainder n - q d, whose roundings
//    are below u^2 of n, and q' = remainder (1 / d) (3u of q', itself
//    below 2^-62 q): below 2^-124.
// Together, with both kernels' errors in a quotient: 2^-76.66. E =
// |q| 2^-76.5 (the factor and the product rounded, u each) is more than
// that and the roundings of q' + E and q' - E (u of 2^-63 q) together.
//
// Below 2^-32: 0 < tan x - x < x^3 / 3 (1 + 2^-60) < 2^-65 x for x > 0,
// below half a unit in the last place of x, so x is the tangent rounded.
//
// Special cases: Tangent(0) is 0 (-0 for -0). The cosine of an Extended is
// never zero, so no quotient overflows or divides by zero.
// Stops with the invalid-operation stop (207) for an infinity or a NaN (or
// an encoding the FPU does not take as a number): they have no tangent.

#include "KitConstants.hpp"
#include "TrigKernels.hpp"
#include "TrigWide.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

namespace {

constexpr Extended LargestFinite = 0xf.fffffffffffffffp+16380_X;
// 2^-76.5, rounded: more than the bound 2^-76.66 of the Error block.
constexpr Extended BoundFactor = 0xb.504f333f9de6484p-80_X;

// (n.High + n.Low) / (d.High + d.Low) as First + Second, Second the
// quotient's rest to 2^-124.
struct Quotient {
    Extended First;
    Extended Second;
};
[[gnu::always_inline]] inline Quotient DoubleLengthQuotient(internal::DoubleLength numerator,
                                                            internal::DoubleLength denominator) {
    const internal::ExactResult n = internal::FastExactSum(numerator.High, numerator.Low);
    const internal::ExactResult d = internal::FastExactSum(denominator.High, denominator.Low);
    // One division: the first quotient and the second both from the
    // reciprocal (the first need not be the nearest; the remainder is
    // exact whatever it is, as it lies within 2^-62 of the quotient).
    const Extended inverse = 1 / d.Rounded;
    const Extended first = n.Rounded * inverse;
    const internal::ExactResult product = internal::ExactProduct(first, d.Rounded);
    const Extended remainder =
        ((n.Rounded - product.Rounded) - product.Error) + (n.Error - first * d.Error);
    return {first, remainder * inverse};
}

// The tangent of magnitude > 0 with N-limb numbers, without the odd
// quadrants' minus sign (sin y / cos y or cos y / sin y), rounded if the error
// bound allows (TrigWide.hpp: the sine and cosine within 2^16 ulp_N, the
// angle within 4 ulp_N, the division one more: the quotient within 2^19
// of its units in the last place).
template <int N>
bool WideTangent(Extended magnitude, Extended& result) {
    using namespace internal;
    constexpr Extended QuarterPi = HalfPi / 2;
    WideReduced<N> y{0, WideFromExtended<N>(magnitude)};
    if (magnitude > QuarterPi) y = ReduceWide<N>(magnitude);
    WideNumber<N> sine, cosine;
    WideSineCosine(y.Angle, sine, cosine);
    const WideNumber<N> tangent =
        (y.Quadrant & 1) == 0 ? Divide(sine, cosine) : Divide(cosine, sine);
    return RoundIfDecided(tangent, std::uint64_t{1} << 19, result);
}

[[gnu::noinline]] Extended AccurateTangent(Extended magnitude) {
    Extended result = 0;
    if (WideTangent<4>(magnitude, result)) return result;
    if (WideTangent<8>(magnitude, result)) return result;
    if (WideTangent<16>(magnitude, result)) return result;
    // Never reached for an Extended: 1,024 bits leave no doubt. The
    // nearest as it stands, so that every call ends.
    return result;
}

}  // namespace

Extended Tangent(const Extended& x) {
    const Extended magnitude = Abs(x);
    if (!(magnitude <= LargestFinite)) return internal::RaiseInvalid();
    // x + 0 x: x itself, as a canonical number (a pseudo-denormal becomes
    // the normal number it stands for).
    if (magnitude < 0x1p-32_X) return x + x * 0;
    const internal::ReducedAngle y = internal::ReduceHalfPi(magnitude);
    const internal::SineAndCosine value = internal::PreciseSinCos(y.High, y.Low);
    const bool odd = (y.Quadrant & 1) != 0;
    // The numerator and denominator picked part by part: a copy of the
    // pairs as a whole goes through memory in pieces that the loads after
    // it cannot take from the stores.
    const Quotient q =
        DoubleLengthQuotient({odd ? value.Cosine.High : value.Sine.High,
                              odd ? value.Cosine.Low : value.Sine.Low},
                             {odd ? value.Sine.High : value.Cosine.High,
                              odd ? value.Sine.Low : value.Cosine.Low});
    const Extended bound = q.First * BoundFactor;
    const Extended upper = q.First + (q.Second + bound);
    const Extended lower = q.First + (q.Second - bound);
    Extended tangent = upper;
    if (upper != lower) [[unlikely]] tangent = AccurateTangent(magnitude);
    // Odd quadrants give -cos y / sin y; the sign of x last.
    if (odd != SignBit(x)) tangent = -tangent;
    return tangent;
}

}  // namespace calculex::mathkit
