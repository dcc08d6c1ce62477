// ArcCos: the angle whose cosine is x, by the secant method.
//
// Method: for |x| below 1/2, the secant iteration on cos t - x from 0 and
// pi, whose root lies in pi/3..2pi/3 where the cosine is steep. From 1/2
// on, the cosine flattens towards 0 and pi and the root loses precision,
// so the half-angle forms are used, with an inner root below pi/6 found by
// the secant iteration on the sine:
//   arccos x = 2 arcsin(sqrt((1 - x) / 2))        for x >= 1/2,
//   arccos x = pi - 2 arcsin(sqrt((1 + x) / 2))   for x <= -1/2,
// where 1 - x and 1 + x are exact.
//
// Special cases: ArcCos(1) is 0 and ArcCos(-1) is pi (the Extended
// nearest), ArcCos(0) is pi/2; both band limits are computed.
// Refuses, with -1000: 0.99999999 < |x| < 0.9999999999999, and |x| > 1.

#include <cmath>

#include "ExactProduct.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

namespace internal {

SecantResult ArcCosSearch(const Extended& x) {
    constexpr Extended BandStart = 0.99999999L;
    constexpr Extended BandEnd = 0.9999999999999L;
    const Extended magnitude = std::fabs(x);
    if (BandStart < magnitude && magnitude < BandEnd) return {Sentinel, 0};
    if (magnitude > 1) return {Sentinel, 0};
    if (magnitude < 0.5L) {
        const Extended target = x;
        return SecantSolve([target](Extended t) { return Cos(t) - target; }, 0, Pi);
    }
    const SecantResult half = SmallArcSin(std::sqrt((1 - magnitude) / 2));
    if (x > 0) return {2 * half.Root, half.Iterations};
    const ExactResult difference = ExactSum(Pi, -2 * half.Root);
    return {difference.Rounded + (difference.Error + PiRest), half.Iterations};
}

}  // namespace internal

Extended ArcCos(const Extended& x) { return internal::ArcCosSearch(x).Root; }

}  // namespace calculex::mathkit
