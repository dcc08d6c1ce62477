// Hypotenuse: the square root of a*a + b*b.
//
// Method: the two squares and their sum as the plain products and sum
// first, with no scaling: a square or a sum that overflows stops the
// program with the overflow stop (205) right there (with the traps off it
// gives infinity). Otherwise the sum is carried to double length (each
// square exactly as two Extended numbers, the sum by a two-sum) and its
// square root corrected by one Newton step from the exact square of the
// rounded root, so that the result is the exact root rounded, or its
// neighbour when the root lies within a hair of half way. Squares below
// the normal range (sides below about 1.8E-2466) lose bits as denormals,
// and below about 4.3E-2476 become 0, without a stop.
//
// Special cases: Hypotenuse(3, 4) and Hypotenuse(-3, 4) are exactly 5,
// Hypotenuse(0, 0) is 0; an infinite side gives infinity.
// Stops with the invalid-operation stop (207) for a NaN (or an encoding the
// FPU does not take as a number).

#include <cmath>

#include "ExactProduct.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Hyperbolic.hpp"

namespace calculex::mathkit {

Extended Hypotenuse(const Extended& a, const Extended& b) {
    if (std::isnan(a) || std::isnan(b)) return internal::RaiseInvalid();
    const Extended squareA = a * a;
    const Extended squareB = b * b;
    const Extended sum = squareA + squareB;
    if (!std::isfinite(sum)) return sum;
    const Extended root = std::sqrt(sum);
    if (root == 0) return root;
    // The exact squares split their factors into halves, which near the
    // top of the range can round up past it: there the correction is
    // worked out on a, b and the root scaled down by 2^-64 (exactly).
    const Extended scale = sum > 0x1p16000L ? 0x1p-64L : 1;
    const Extended scaledA = a * scale, scaledB = b * scale, scaledRoot = root * scale;
    const internal::ExactResult exactA = internal::ExactProduct(scaledA, scaledA);
    const internal::ExactResult exactB = internal::ExactProduct(scaledB, scaledB);
    const internal::ExactResult exactSum = internal::ExactSum(exactA.Rounded, exactB.Rounded);
    const Extended sumRest = exactSum.Error + (exactA.Error + exactB.Error);
    const internal::ExactResult rootSquare = internal::ExactProduct(scaledRoot, scaledRoot);
    const Extended excess =
        ((exactSum.Rounded - rootSquare.Rounded) - rootSquare.Error) + sumRest;
    return root + excess / (2 * scaledRoot) / scale;
}

}  // namespace calculex::mathkit
