// SPDX-License-Identifier: MIT
// Tangent: sin x / cos x, x in radians.
//
// Method: |x| is reduced exactly by a whole multiple of pi/2 to y (with a
// rest beyond the Extended) in -pi/4..pi/4, and the sine and cosine of y
// are taken to a few bits more than Extended (TrigKernels.hpp). In an even
// quadrant the tangent is sin y / cos y, in an odd one -cos y / sin y:
// near an odd multiple of pi/2 the remainder y is tiny but still precise
// to every bit, so the large quotient is too. The quotient is formed in
// double length (the remainder of the first division, exactly, divided
// again) and rounded once; the sign of x is put back last, so the tangent
// is odd exactly.
//
// Special cases: Tangent(0) is 0. The cosine of an Extended is never
// zero, so no quotient overflows or divides by zero.
// Stops with the invalid-operation stop (207) for an infinity or a NaN (or
// an encoding the FPU does not take as a number): they have no tangent.

#include <cmath>

#include "KitConstants.hpp"
#include "TrigKernels.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

namespace {

constexpr Extended LargestFinite = 0xf.fffffffffffffffp+16380_X;

// (n.High + n.Low) / (d.High + d.Low), rounded once.
Extended Quotient(internal::DoubleLength numerator, internal::DoubleLength denominator) {
    const internal::ExactResult n = internal::FastExactSum(numerator.High, numerator.Low);
    const internal::ExactResult d = internal::FastExactSum(denominator.High, denominator.Low);
    const Extended first = n.Rounded / d.Rounded;
    const internal::ExactResult product = internal::ExactProduct(first, d.Rounded);
    const Extended remainder =
        ((n.Rounded - product.Rounded) - product.Error) + (n.Error - first * d.Error);
    return first + remainder / d.Rounded;
}

}  // namespace

Extended Tangent(const Extended& x) {
    const Extended magnitude = Abs(x);
    if (!(magnitude <= LargestFinite)) return internal::RaiseInvalid();
    const internal::ReducedAngle y = internal::ReduceHalfPi(magnitude);
    const internal::DoubleLength sine = internal::SinKernel(y.High, y.Low);
    const internal::DoubleLength cosine = internal::CosKernel(y.High, y.Low);
    const Extended tangent =
        (y.Quadrant & 1) == 0 ? Quotient(sine, cosine) : -Quotient(cosine, sine);
    return SignBit(x) ? -tangent : tangent;
}

}  // namespace calculex::mathkit
