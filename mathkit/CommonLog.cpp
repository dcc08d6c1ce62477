// SPDX-License-Identifier: MIT
// CommonLog: the base-10 logarithm, by the secant method on 10^t.
//
// Method: the secant iteration on the residual x - 10^t, started from a
// close pair: x1 is an estimate of the root, ln x / ln 10 from the kit's
// logarithm (ExpLog.hpp) to about twice the precision of Extended, and x0
// lies 2^-40 of it below. The estimate is nearly always the Extended
// nearest to the root; the first secant step then moves it by less than
// half a unit in its last place, the new iterate equals x1, the step is 0
// and the iteration stops after one step (two residuals). When the
// estimate is the neighbour of the nearest, the step moves it there and a
// second step confirms it. So the secant iteration has the last word on
// the root: the iterate at which the residual, computed to about 2^-82 of
// x, changes sign, within about half a unit in the last place. Which of
// its two neighbours is the nearest the residual's sign at the midpoints
// decides (LastBit below), so the result is correctly rounded.
//
// The residual is x - 10^t times a constant, which moves no root: the
// logarithm splits x as 2^m / Inverse (1 + u), u exact, with
// ln(2^m / Inverse) = Far + FarRest known to about 2^-100 from its table.
// So 10^t = 2^m / Inverse e^w, w = t ln 10 - Far - FarRest, and
//   (x - 10^t) Inverse 2^-m = u - (e^w - 1),
// e^w - 1 by its series, w being at most about 2^-10 near the root. The
// series is summed once, at Near, the logarithm's ln(1 + u), and carried
// to the estimate e by one step: w(e) - Near is what the rounding of e
// left, times ln 10, so tiny that its square vanishes. Checking the
// logarithm's series against the exponential's in this way is what
// decides the last bit. Every iterate lies within a few units in the last
// place of e, and there e^w = e^w(e) 10^(t - e), 10^(t - e) - 1 by four
// terms of its series; an iterate far from e (none of the secant's is)
// gets w = t ln 10 - Far - FarRest to twice the precision and e^w in full.
//
// Special cases: CommonLog(1) is 0; a power of ten gives its exponent;
// CommonLog(+inf) is +inf; a quiet NaN gives itself.
// Refuses, with -1000: zero, negative x and -inf, which have no logarithm
// (-1000 is also the logarithm of 1E-1000, rounded to Extended). A signalling NaN or an encoding the x87 does not support is
// an invalid operation (the stop 207).

#include <cmath>

#include "ExactProduct.hpp"
#include "ExpLog.hpp"
#include "ExpLogWide.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Powers.hpp"

namespace calculex::mathkit {

namespace internal {

namespace {

// Iterates within this of the estimate take the short series for 10^(t - e).
constexpr Extended NearLimit = 0x1p-18_X;
// Beyond this e^w lies outside the range of Extended.
constexpr Extended FarLimit = 11000;

// w = t ln 10 - Far - FarRest, to twice the precision.
[[gnu::always_inline]] inline DoubleLength Exponent(const LnParts& logarithm, Extended t) {
    const ExactResult product = ExactProduct(t, LnTenHigh);
    const ExactResult high = ExactSum(product.Rounded, -logarithm.Far);
    const Extended low = (high.Error + product.Error) + (t * LnTenLow - logarithm.FarRest);
    const ExactResult w = FastExactSum(high.Rounded, low);
    return {w.Rounded, w.Error};
}

// e^w - 1 = w + w^2/2! + ... + w^7/7! for |w| up to 2^-8, as High + Low
// with High the high part of w.
[[gnu::always_inline]] inline DoubleLength ExpMinusOne(const DoubleLength& w) {
    const Extended h = w.High;
    const Extended series =
        0.5 + h * ((1.0 / 6) +
                   h * ((1.0 / 24) + h * ((1.0 / 120) + h * ((1.0 / 720) + h * (1.0 / 5040)))));
    return {h, (w.Low + w.Low * h) + (h * h) * series};
}

// u - (e^w(t) - 1), the residual for an iterate t far from the estimate
// (e^w in full); the pieces of ln x are found again.
[[gnu::noinline, gnu::cold]] Extended FarResidual(const Extended& x, Extended t) {
    const LnParts logarithm = LnKernelParts(x);
    const DoubleLength w = Exponent(logarithm, t);
    if (Abs(w.High) <= 0x1p-8_X) {
        const DoubleLength growth = ExpMinusOne(w);
        return (logarithm.U - growth.High) + (logarithm.URest - growth.Low);
    }
    const Extended clamped =
        w.High > FarLimit ? FarLimit : w.High < -FarLimit ? -FarLimit : w.High;
    return (1 + logarithm.U) - ExpKernel(clamped, w.Low);
}

}  // namespace

namespace {

// ---- The last bit ---------------------------------------------------------
//
// The secant iteration ends on an Extended next to the root; which
// neighbour is the nearest the residual decides, taken at the midpoints
// between the iterate and its two neighbours in the form
//   rho(t) = ln x - t ln 10,
// which has the same root as x - 10^t and the same sign on each side of it
// (both fall as t grows). At a midpoint M = R + h, h half the step to the
// neighbour,
//   rho(M) = (High - P) + (Low - PRest - R LnTenLow - h ln 10),
//   R LnTenHigh = P + PRest exactly (Dekker's product),
// High - P exact (the two lie within 2^-62 of each other). Its error: the
// logarithm's, below 2^-95 |Far| + 2^-82 |Near| (ExpLog.hpp); ln 10 as
// LnTenHigh + LnTenLow, within 2^-119 of it, times |R| <= 4933; and the
// roundings of the short sum, each below 2^-64 of a term that is at most
// a few ulps of R. The bound below has room over all three. rho(M+) below
// -bound and rho(M-) above bound put the root strictly between the two
// midpoints: R is the nearest. One of them on the wrong side moves R to
// that neighbour and the test runs again; a value within the bound of a
// midpoint goes to the accurate path.

constexpr Extended FarError = 0x1p-94_X;
constexpr Extended NearError = 0x1p-81_X;
constexpr Extended EstimateNearError = 0x1p-62_X;

// log10 x in long numbers: ln x (ExpLogWide.hpp, within 2^(6 - 64N) of
// it) times 1/ln 10 (truncated, 2^(1 - 64N)), the product within
// another 2^(1 - 64N): below 2^(8 - 64N) of the value, which lies below
// 2^Exponent.
template <int N>
WideValue<N> WideCommonLog(const Extended& x) {
    const WideValue<N> logarithm = WideLn<N>(x);
    const WideNumber<N> value = Multiply(logarithm.Value, FromConstant<N>(WideInverseLnTen));
    return {value, value.Exponent + 8 - 64 * N};
}

// log10 x rounded once (x positive, finite, not 1): 256 bits, then 512,
// then the 512-bit value rounded; log10 x is never a midpoint (it is
// irrational unless x is a power of ten, whose logarithm is whole).
[[gnu::noinline, gnu::cold]] Extended AccurateCommonLog(const Extended& x) {
    Extended result;
    if (Decide(WideCommonLog<4>(x), result)) return result;
    const WideValue<8> wide = WideCommonLog<8>(x);
    if (!Decide(wide, result)) result = RoundNearest(wide.Value);
    return result;
}

// The nearest Extended to log10 x, from the iterate root next to it.
[[gnu::noinline, gnu::cold]] Extended LastBit(const Extended& x, Extended root) {
    const LnParts logarithm = LnKernelParts(x);
    const Extended logBound = FarError * Abs(logarithm.Far) + NearError * Abs(logarithm.Near);
    for (int move = 0; move < 3; ++move) {
        if (root == 0) break;
        const ExtendedBits bits = BitsOf(root);
        const int biased = bits.SignExponent & 0x7FFF;
        const Extended half = DoublePowerOfTwo(biased - 16383 - 64);
        // Next to a power of two the step towards 0 is half as long.
        const bool power = bits.Mantissa == std::uint64_t{1} << 63;
        const Extended up = power && root < 0 ? half / 2 : half;
        const Extended down = power && root > 0 ? half / 2 : half;
        const ExactResult product = ExactProduct(root, LnTenHigh);
        const Extended centre = (logarithm.High - product.Rounded) +
                                ((logarithm.Low - product.Error) - root * LnTenLow);
        const Extended bound = logBound + 0x1p-57_X * half + 0x1p-100_X * Abs(root);
        const Extended above = centre - up * LnTenHigh;
        const Extended below = centre + down * LnTenHigh;
        if (above < -bound && below > bound) return root;
        if (above > bound) {
            root += 2 * up;
        } else if (below < -bound) {
            root -= 2 * down;
        } else {
            break;
        }
    }
    return AccurateCommonLog(x);
}

}  // namespace

SecantResult CommonLogSearch(const Extended& x) {
    switch (Classify(x)) {
        case Encoding::Invalid:
            return {RaiseInvalid(), 0};
        case Encoding::QuietNaN:
            return {x, 0};
        case Encoding::Infinity:
            return {SignBit(x) ? Sentinel : x, 0};
        case Encoding::Number:
            break;
    }
    if (!(x > 0)) return {Sentinel, 0};
    // The estimate need not be the nearest Extended to the root (the secant
    // step finds that), only near it: the logarithm to about 2^-74 does.
    const LnParts logarithm = LnKernelParts<Precision::Estimate>(x);
    // The estimate e: ln x / ln 10 to twice the precision, rounded; rest is
    // what the rounding left, ln x / ln 10 - e.
    const ExactResult product = ExactProduct(logarithm.High, InverseLnTenHigh);
    const ExactResult quotient = FastExactSum(
        product.Rounded,
        product.Error + (logarithm.High * InverseLnTenLow + logarithm.Low * InverseLnTenHigh));
    const Extended estimate = quotient.Rounded;
    // Nearly always the iteration ends on the estimate itself, and then
    // the estimate's rest tells on which side of the midpoints log10 x
    // lies: e + rest is the logarithm's High + Low times 1/ln 10, so within
    // the logarithm's bound times 1/ln 10 < 0.44 (Far's 2^-94; Near's, at
    // this precision, the parts of u^2/2 and of u times u's rest that it
    // drops, each below 2^-65 u^2 and 2^-64 u^2, and the full series' own
    // (2^-62 u^2 + 2^-110) |u|: below (2^-62 |Near| + 2^-100) |Near|), and
    // within 2^-118 of e for the product's roundings and 1/ln 10's
    // representation. Measured: the logarithm's error at most 2^-74.3
    // |Near| over 2,000,000 arguments with |u| up to 2^-10.
    // (Found here, before the iteration, so that the logarithm's parts
    // need not be kept through it.)
    const Extended near = Abs(logarithm.Near);
    const Extended bound =
        0.44 * (FarError * Abs(logarithm.Far) + near * (EstimateNearError * near + 0x1p-100_X)) +
        0x1p-118_X * Abs(estimate);
    // Only whether the estimate is the answer is kept through the
    // iteration (a flag, not one more Extended for the x87 to hold).
    Extended rounded;
    const bool estimateRounded =
        RoundIfClear(estimate, quotient.Error, bound, rounded) && rounded == estimate;
    // G = e^w(e) - 1 by the series at Near (which does not wait for the
    // estimate), then a step of e^d - 1 = d from there: w(e) = e ln 10 -
    // Far - FarRest is ln(1 + u) - rest ln 10, so d = w(e) - Near = NearRest
    // - rest ln 10, at most an ulp of e times ln 10 and d^2 below 2^-110.
    // u - G is the residual at e.
    const DoubleLength start = ExpMinusOne({logarithm.Near, 0});
    const Extended d = logarithm.NearRest - quotient.Error * LnTenHigh;
    const Extended g = logarithm.Near + start.Low;
    const Extended atEstimate =
        (logarithm.U - logarithm.Near) + ((logarithm.URest - start.Low) - (d + g * d));
    const Extended* argument = &x;
    auto residual = [estimate, atEstimate, g, argument](Extended t) {
        const Extended d = t - estimate;
        if (!(Abs(d) <= NearLimit)) return FarResidual(*argument, t);
        // e^w(t) - 1 = G + (1 + G) q, q = 10^d - 1.
        const Extended step = d * LnTenHigh;
        const Extended q = step * (1 + step * (0.5 + step * ((1.0 / 6) + step * (1.0 / 24))));
        return (atEstimate - q) - g * q;
    };
    const Extended below = estimate - Abs(estimate) * 0x1p-40_X;
    SecantResult result = SecantSolve(residual, below, estimate, SecantScale::Relative);
    // ln 1 = 0 exactly, and log10 x is 2^-66 or more away from 0 for every
    // other x.
    if (!(estimateRounded && result.Root == estimate) && x != 1)
        result.Root = LastBit(x, result.Root);
    return result;
}

}  // namespace internal

Extended CommonLog(const Extended& x) { return internal::CommonLogSearch(x).Root; }

}  // namespace calculex::mathkit
