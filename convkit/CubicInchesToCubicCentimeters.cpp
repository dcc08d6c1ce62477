// SPDX-License-Identifier: MIT
// CubicInchesToCubicCentimeters
//
// Method: one multiplication by 16.387 (the Extended nearest to it). The
// factor is the kit's rounded one, not the exact 16.387064.
// Special cases: none; an argument above about 7.2E4930 overflows (205).

#include "calculex/ConvKit.hpp"

namespace calculex::convkit {

Extended CubicInchesToCubicCentimeters(const Extended& cubicInches) {
    return cubicInches * 16.387_X;
}

}  // namespace calculex::convkit
