// ArcSin: the angle whose sine is x, by the secant method.
//
// Method: for |x| below 0.85, the secant iteration on sin t - x from -pi/2
// and pi/2, with the step measured against the iterate so that tiny
// arguments get every bit. From 0.85 on, the sine flattens towards pi/2
// and the root loses precision, so the half-angle form is used instead:
// arcsin x = pi/2 - 2 arcsin(sqrt((1 - x) / 2)), where 1 - x is exact and
// the inner root lies below 0.4; the subtraction from pi/2 keeps the bits
// of pi beyond the Extended. (Below 0.85 the half-angle form would double
// the inner root's error, above it the direct root's error grows.)
//
// Special cases: ArcSin(0) is 0 and ArcSin(1) is pi/2 (the Extended
// nearest), -0.99999998 is computed.
// Refuses, with -1000: x below -0.99999998 (-1 included) and x above 1.

#include <cmath>

#include "ExactProduct.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

namespace internal {

SecantResult SmallArcSin(Extended s) {
    return SecantSolve([s](Extended t) { return Sin(t) - s; }, -HalfPi, HalfPi,
                       SecantScale::Relative);
}

SecantResult ArcSinSearch(const Extended& x) {
    constexpr Extended LowerLimit = -0.99999998L;
    if (x < LowerLimit) return {Sentinel, 0};
    if (std::fabs(x) > 1) return {Sentinel, 0};
    const Extended magnitude = std::fabs(x);
    constexpr Extended HalfAngleStart = 0.85L;
    if (magnitude < HalfAngleStart) return SmallArcSin(x);
    const SecantResult half = SmallArcSin(std::sqrt((1 - magnitude) / 2));
    const ExactResult difference = ExactSum(HalfPi, -2 * half.Root);
    const Extended angle = difference.Rounded + (difference.Error + HalfPiRest);
    return {x < 0 ? -angle : angle, half.Iterations};
}

}  // namespace internal

Extended ArcSin(const Extended& x) { return internal::ArcSinSearch(x).Root; }

}  // namespace calculex::mathkit
