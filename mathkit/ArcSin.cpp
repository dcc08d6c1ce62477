// SPDX-License-Identifier: MIT
// ArcSin: the angle whose sine is x, by the secant method, correctly
// rounded.
//
// Method: for |x| below 0.85, the secant iteration on sin t - |x|
// (SecantRoot.hpp), started from a close pair ending at a guess of the
// root (InverseRounding.hpp, PreciseSmallArcSin): a first guess e within
// 2^-39.5 from a table and a short series in double, the centre c = e to
// 32 bits with sin c to 2^-78 and cos c in double (TrigKernels.hpp,
// ShortSine), the residual near c as its Taylor polynomial from them
// (LocalResidual), and one Newton step from e on it. The iteration then
// ends at its first step, at the guess rounded or its neighbour, and its
// last step x1 - q r1 in double length is the root to 2^-76.9 (Error);
// the last bit is decided by a rounding test on that, or by the sign of
// the residual at the midpoint between the two neighbours in question, in
// long binary numbers (InverseRounding.hpp). From 0.85 on, the sine
// flattens towards pi/2 and its root loses precision, so the half-angle
// form is used instead:
//   arcsin |x| = pi/2 - 2 arcsin(sqrt((1 - |x|) / 2)),
// where 1 - |x| is exact, the square root is taken in double length, the
// inner root lies below 0.28, and the subtraction from pi/2 keeps the bits
// of pi beyond the Extended and the inner root's double length, so the
// result is rounded once. Below 2^-32 the root rounds to x itself (0 <
// arcsin x - x < x^3 / 6 (1 + 2^-60), below half a unit in the last place
// of x). The sign of x is put back last, so ArcSin is odd exactly.
//
// Error of the root in double length, relative (u = 2^-64):
//  - The residual at t, |t - c| <= 2^-32.9 c: sin c within 2^-78.2 of
//    itself (the kernel: TrigKernels.hpp), the rest of the offset rounded
//    (u of 2^-15.7 s): 2^-77.7 s in all; the slope within 2^-50 of cos c,
//    times t - c: 2^-82.9 theta; the product's rounding, the square's
//    term, the sums and the Taylor polynomial's cut (h^3 / 6): below
//    2^-95 theta.
//  - The iteration's last step: q, the secant's reciprocal slope, within
//    2^-35 of 1 / cos theta (the pair 2^-40 apart, the residuals' errors
//    and the curvature), on a step below 2^-63 theta: 2^-98 theta; the
//    step's rounding is kept (SecantResult's Rest).
//  - So the root within (2^-77.7 s + 2^-82.8 theta) / cos theta + 2^-98
//    theta, and below 0.85 s / (theta cos theta) = tan theta / theta <=
//    1.58 and cos theta >= 0.52: 2^-76.99 theta, below 2^-76.9. In the
//    half-angle form the inner root's error is below 2^-76.9 of a root
//    below 0.28 (2^-77.6 with tan theta / theta <= 1.03, cos theta > 0.96),
//    doubled, against a result above 1.01; the square root's double length
//    and pi/2's rest add below 2^-120.
// The rounding test's E = |High| 2^-76.3 covers that with a margin of 1.5.
//
// Special cases: ArcSin(0) is 0 and ArcSin(1) is pi/2 (the Extended
// nearest), -0.99999998 is computed.
// Refuses, with -1000: x below -0.99999998 (-1 included) and x above 1.
// Stops with the invalid-operation stop (207) for a NaN (or an encoding the
// FPU does not take as a number).

#include "ExactProduct.hpp"
#include "InverseRounding.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "TrigKernels.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

namespace internal {

namespace {

// The search and the last bit, inlined into both callers: a result that
// comes back through memory waits for it. Decided: the result rounded
// correctly (else the search's root, for the iteration counts alone).
[[gnu::always_inline]] inline SecantResult Search(const Extended& x, bool decided) {
    if (IsNaN(x)) return {RaiseInvalid(), 0};
    constexpr Extended LowerLimit = -0.99999998_X;
    if (x < LowerLimit) return {Sentinel, 0};
    if (Abs(x) > 1) return {Sentinel, 0};
    const Extended magnitude = Abs(x);
    constexpr Extended HalfAngleStart = 0.85_X;
    FinishedRoot root;
    Extended high, low;
    if (magnitude < HalfAngleStart) {
        root = PreciseSmallArcSin(magnitude, 0);
        high = root.High;
        low = root.Low;
    } else {
        const DoubleLength s = HalfAngleSine(magnitude);
        root = PreciseSmallArcSin(s.High, s.Low);
        const ExactResult difference = ExactSum(HalfPi, -2 * root.High);
        high = difference.Rounded;
        low = difference.Error + (HalfPiRest - 2 * root.Low);
    }
    SecantResult result = {high + low, root.Search.Iterations};
    if (decided) {
        // Below 2^-32 the root rounds to x itself (x + 0 x: canonical).
        result.Root = magnitude < 0x1p-32_X ? magnitude + magnitude * 0
                                           : RoundRoot(root.Checked, high, low, false, magnitude);
    }
    if (SignBit(x)) result.Root = -result.Root;
    return result;
}

}  // namespace

SecantResult ArcSinSearch(const Extended& x) { return Search(x, false); }

}  // namespace internal

Extended ArcSin(const Extended& x) { return internal::Search(x, true).Root; }

}  // namespace calculex::mathkit
