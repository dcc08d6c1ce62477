// Hypotenuse: the square root of a*a + b*b.
//
// Method: the two squares, their sum, its square root; no scaling, so a
// square or a sum that overflows stops the program with the overflow stop
// (205), that is for |a| or |b| above about 1.09E2466, and squares that
// underflow become denormals or 0 without a stop: results below about
// 1.8E-2466 lose precision with them.
// Special cases: Hypotenuse(3, 4) and Hypotenuse(-3, 4) are exactly 5,
// Hypotenuse(0, 0) is 0. Refuses nothing.

#include <cmath>

#include "calculex/mathkit/Hyperbolic.hpp"

namespace calculex::mathkit {

Extended Hypotenuse(const Extended& a, const Extended& b) {
    const Extended squareA = a * a;
    const Extended squareB = b * b;
    return std::sqrt(squareA + squareB);
}

}  // namespace calculex::mathkit
