// SPDX-License-Identifier: MIT
// ArcCos: the angle whose cosine is x, by the secant method, correctly
// rounded.
//
// Method: for |x| below 1/2, the secant iteration on cos t - x
// (SecantRoot.hpp), whose root lies in pi/3..2pi/3 where the cosine is
// steep, started from a close pair ending at a guess of the root. The
// guess: the centre c = pi/2 - c', c' a first guess of arcsin x within
// 2^-39.5 (a table and a short series in double) rounded to 32 bits, c in
// double length; cos c = sin c' to 2^-78 and sin c = cos c' in double
// (TrigKernels.hpp, ShortSine); the residual near c as its Taylor
// polynomial from them (LocalResidual), and one Newton step on it from
// pi/2 - c' unrounded. The iteration ends at its first step, and its last
// step x1 - q r1 in double length is the root to 2^-77.7 (Error); the
// last bit is decided by a rounding test on that, or by the sign of the
// residual at the midpoint between the two neighbours in question, in
// long binary numbers (InverseRounding.hpp). From 1/2 on, the cosine
// flattens towards 0 and pi and the root loses precision, so the
// half-angle forms are used, with an inner root below pi/6 found by the
// secant iteration on the sine (ArcSin.cpp):
//   arccos x = 2 arcsin(sqrt((1 - x) / 2))        for x >= 1/2,
//   arccos x = pi - 2 arcsin(sqrt((1 + x) / 2))   for x <= -1/2,
// where 1 - x and 1 + x are exact, the square root is taken in double
// length, and the subtraction from pi keeps the bits of pi beyond the
// Extended and the inner root's double length.
//
// Error of the root in double length (below |x| 1/2; u = 2^-64): the
// residual within 2^-77.7 |x| (sin c' to 2^-78.2 and the offset's rest
// rounded), 2^-83.8 (the slope in double, within 2^-50 of sin c, times
// t - c, below 2^-33.8) and 2^-99 (the centre's double length, pi/2's
// rest, the product's rounding, the polynomial's cut), divided by
// sin theta >= 0.86: below 2^-78.4 absolute, 2^-78.4 of a root above
// 1.04. The
// iteration's last step adds 2^-98 (ArcSin.cpp). The half-angle forms:
// the inner root within 2^-76.9 of itself (ArcSin.cpp), so 2 arcsin(...)
// too, and pi - 2 arcsin(...) within 2^-77.7 of a result above 2.09. The
// rounding test's E = |High| 2^-76.3 covers each with a margin of 1.5.
//
// Special cases: ArcCos(1) is 0 and ArcCos(-1) is pi (the Extended
// nearest), ArcCos(0) is pi/2; both band limits are computed.
// Refuses, with -1000: 0.99999999 < |x| < 0.9999999999999, and |x| > 1.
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
    constexpr Extended BandStart = 0.99999999_X;
    constexpr Extended BandEnd = 0.9999999999999_X;
    const Extended magnitude = Abs(x);
    if (BandStart < magnitude && magnitude < BandEnd) return {Sentinel, 0};
    if (magnitude > 1) return {Sentinel, 0};
    FinishedRoot root;
    Extended high, low;
    if (magnitude < 0.5_X) {
        // c = pi/2 - c' in double length, with c' = sign * magnitudeGuess;
        // cos c = sin c' and sin c = cos c'.
        const double magnitudeGuess = ArcSinEstimate(static_cast<double>(magnitude));
        const SearchCentre guess = CentreNear(magnitudeGuess);
        const Extended sign = x < 0 ? -1 : 1;
        const ExactResult centre = ExactSum(HalfPi, -(sign * guess.Point));
        const Extended slope = -guess.Cosine;
        const LocalResidual residual = {centre.Rounded, sign * guess.Sine.High - x,
                                        sign * guess.Sine.Low - slope * (centre.Error + HalfPiRest),
                                        slope, sign * guess.Sine.High * 0.5_X};
        const Extended inverseSlope = -guess.InverseCosine;
        const Extended first = HalfPi - sign * magnitudeGuess;
        const Extended start = first - residual(first) * inverseSlope;
        const StartingPair pair = EndingAt(start);
        const SecantResult search = SecantSolve([residual](Extended t) { return residual(t); },
                                                pair.First, pair.Second);
        root = Finish(residual, inverseSlope, search);
        high = root.High;
        low = root.Low;
    } else {
        const DoubleLength s = HalfAngleSine(magnitude);
        root = PreciseSmallArcSin(s.High, s.Low);
        if (x > 0) {
            high = 2 * root.High;
            low = 2 * root.Low;
        } else {
            const ExactResult difference = ExactSum(Pi, -2 * root.High);
            high = difference.Rounded;
            low = difference.Error + (PiRest - 2 * root.Low);
        }
    }
    SecantResult result = {high + low, root.Search.Iterations};
    if (decided) result.Root = RoundRoot(root.Checked, high, low, true, x);
    return result;
}

}  // namespace

SecantResult ArcCosSearch(const Extended& x) { return Search(x, false); }

}  // namespace internal

Extended ArcCos(const Extended& x) { return internal::Search(x, true).Root; }

}  // namespace calculex::mathkit
