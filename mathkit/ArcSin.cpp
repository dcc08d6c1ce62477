// SPDX-License-Identifier: MIT
// ArcSin: the angle whose sine is x, by the secant method.
//
// Method: for |x| below 0.85, the secant iteration on sin t - |x|, started
// from a close pair ending at a guess of the root (InverseSearch.hpp),
// with the sine to a few bits more than Extended (TrigKernels.hpp): the
// residual then tells the root from its neighbours, and the last iterate
// is the root rounded, or its neighbour when the root lies within a hair
// of half way. The guess: a first one within 2^-39 from a table and a
// short series in double, then one Newton step with the sine and cosine
// there, which the residuals near it are taken from as well. From 0.85
// on, the sine flattens towards pi/2 and its root loses precision, so the
// half-angle form is used instead:
//   arcsin |x| = pi/2 - 2 arcsin(sqrt((1 - |x|) / 2)),
// where 1 - |x| is exact, the square root is taken in double length, the
// inner root lies below 0.28, and the subtraction from pi/2 keeps the bits
// of pi beyond the Extended and what the rounding of the inner root's last
// iterate dropped, so the result is rounded once. The sign of x is put
// back last, so ArcSin is odd exactly.
//
// Special cases: ArcSin(0) is 0 and ArcSin(1) is pi/2 (the Extended
// nearest), -0.99999998 is computed.
// Refuses, with -1000: x below -0.99999998 (-1 included) and x above 1.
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
    constexpr Extended LowerLimit = -0.99999998_X;
    if (x < LowerLimit) return {Sentinel, 0};
    if (Abs(x) > 1) return {Sentinel, 0};
    const Extended magnitude = Abs(x);
    constexpr Extended HalfAngleStart = 0.85_X;
    SecantResult result;
    if (magnitude < HalfAngleStart) {
        result = SmallArcSin(magnitude, 0);
    } else {
        const DoubleLength s = HalfAngleSine(magnitude);
        const SecantResult half = SmallArcSin(s.High, s.Low);
        const ExactResult difference = ExactSum(HalfPi, -2 * half.Root);
        const Extended rest = difference.Error + (HalfPiRest - 2 * half.Rest);
        result = {difference.Rounded + rest, half.Iterations};
    }
    if (SignBit(x)) result.Root = -result.Root;
    return result;
}

}  // namespace

SecantResult ArcSinSearch(const Extended& x) { return Search(x); }

}  // namespace internal

Extended ArcSin(const Extended& x) { return internal::Search(x).Root; }

}  // namespace calculex::mathkit
