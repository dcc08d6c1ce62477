// SPDX-License-Identifier: MIT
// ArcCos: the angle whose cosine is x, by the secant method.
//
// Method: for |x| below 1/2, the secant iteration on cos t - x, whose root
// lies in pi/3..2pi/3 where the cosine is steep, started from a close pair
// ending at a guess of the root (InverseSearch.hpp), with the cosine to a
// few bits more than Extended (TrigKernels.hpp), so the last iterate is
// the root rounded, or its neighbour when the root lies within a hair of
// half way. The guess: the centre c = pi/2 - c', c' a first guess of
// arcsin x within 2^-39 from a table and a short series in double, c in
// double length; cos c = sin c' and sin c = cos c' from the kernel; then
// one Newton step, and the residuals near it are taken from the same sine
// and cosine. From 1/2 on, the cosine flattens towards 0 and pi and the
// root loses precision, so the half-angle forms are used, with an inner
// root below pi/6 found by the secant iteration on the sine:
//   arccos x = 2 arcsin(sqrt((1 - x) / 2))        for x >= 1/2,
//   arccos x = pi - 2 arcsin(sqrt((1 + x) / 2))   for x <= -1/2,
// where 1 - x and 1 + x are exact, the square root is taken in double
// length, and the subtraction from pi keeps the bits of pi beyond the
// Extended and what the rounding of the inner root's last iterate dropped.
//
// Special cases: ArcCos(1) is 0 and ArcCos(-1) is pi (the Extended
// nearest), ArcCos(0) is pi/2; both band limits are computed.
// Refuses, with -1000: 0.99999999 < |x| < 0.9999999999999, and |x| > 1.
// Stops with the invalid-operation stop (207) for a NaN (or an encoding the
// FPU does not take as a number).

#include <cmath>

#include "ExactProduct.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "TrigKernels.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

namespace internal {

namespace {

// The search, inlined into both callers: a result that comes back through
// memory waits for it.
[[gnu::always_inline]] inline SecantResult Search(const Extended& x) {
    if (IsNaN(x)) return {RaiseInvalid(), 0};
    constexpr Extended BandStart = 0.99999999_X;
    constexpr Extended BandEnd = 0.9999999999999_X;
    const Extended magnitude = Abs(x);
    if (BandStart < magnitude && magnitude < BandEnd) return {Sentinel, 0};
    if (magnitude > 1) return {Sentinel, 0};
    if (magnitude < 0.5_X) {
        // c = pi/2 - c' in double length, with c' = sign * magnitudeGuess;
        // cos c = sin c' and sin c = cos c'.
        const double magnitudeGuess = ArcSinEstimate(static_cast<double>(magnitude));
        const SineAndCosine value = kernel::SineCosineOfDouble(magnitudeGuess);
        const Extended sign = x < 0 ? -1 : 1;
        const ExactResult centre = ExactSum(HalfPi, -(sign * magnitudeGuess));
        const Extended slope = -(value.Cosine.High + value.Cosine.Low);
        const LocalResidual residual = {centre.Rounded, sign * value.Sine.High - x,
                                        sign * value.Sine.Low - slope * (centre.Error + HalfPiRest),
                                        slope, sign * value.Sine.High * 0.5_X};
        const StartingPair start = EndingAt(residual.NewtonStep());
        return SecantSolve([residual](Extended t) { return residual(t); }, start.First,
                           start.Second);
    }
    const DoubleLength s = HalfAngleSine(magnitude);
    const SecantResult half = SmallArcSin(s.High, s.Low);
    if (x > 0) return {2 * half.Root, half.Iterations};
    const ExactResult difference = ExactSum(Pi, -2 * half.Root);
    const Extended rest = difference.Error + (PiRest - 2 * half.Rest);
    return {difference.Rounded + rest, half.Iterations};
}

}  // namespace

SecantResult ArcCosSearch(const Extended& x) { return Search(x); }

}  // namespace internal

Extended ArcCos(const Extended& x) { return internal::Search(x).Root; }

}  // namespace calculex::mathkit
