// SPDX-License-Identifier: MIT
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
// and below about 4.3E-2476 become 0, without a stop; a sum of squares
// below the normal range is taken as it is, its root rounded once.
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

namespace {

constexpr Extended SmallestNormal = 0x8p-16385_X;

// (a^2 + b^2 - root^2) / (2 root), with every square exact: the Newton
// step of the square root from root.
[[gnu::always_inline]] inline Extended Correction(Extended a, Extended b, Extended root) {
    const internal::ExactResult squareA = internal::ExactProduct(a, a);
    const internal::ExactResult squareB = internal::ExactProduct(b, b);
    const internal::ExactResult sum = internal::ExactSum(squareA.Rounded, squareB.Rounded);
    const Extended sumRest = sum.Error + (squareA.Error + squareB.Error);
    const internal::ExactResult rootSquare = internal::ExactProduct(root, root);
    const Extended excess = ((sum.Rounded - rootSquare.Rounded) - rootSquare.Error) + sumRest;
    return excess / (2 * root);
}

}  // namespace

Extended Hypotenuse(const Extended& a, const Extended& b) {
    if (IsNaN(a) || IsNaN(b)) return internal::RaiseInvalid();
    const Extended squareA = a * a;
    const Extended squareB = b * b;
    const Extended sum = squareA + squareB;
    if (!IsFinite(sum)) return sum;
    const Extended root = SquareRoot(sum);
    // A sum below the normal numbers has lost digits already, and a sum
    // of 0 has no root to correct: the root as it is.
    if (sum < SmallestNormal) return root;
    // The exact squares split their factors into halves, which near the
    // top of the range can round up past it, and their rests fall below
    // the normal numbers near the bottom: there the correction is worked
    // out on a, b and the root scaled by 2^-64 or 2^64 (exactly).
    if (sum > 0x1p16000_X || sum < 0x1p-16000_X) {
        const Extended scale = sum > 1 ? 0x1p-64_X : 0x1p64_X;
        return root + Correction(a * scale, b * scale, root * scale) / scale;
    }
    return root + Correction(a, b, root);
}

}  // namespace calculex::mathkit
