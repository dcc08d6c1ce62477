// SPDX-License-Identifier: MIT
// MilesToFeet
//
// Method: one multiplication by 5280, which is exact in Extended, so the
// only rounding is that of the product.
// Special cases: none; an argument above about 2.2E4928 overflows (205).

#include "calculex/ConvKit.hpp"

namespace calculex::convkit {

Extended MilesToFeet(const Extended& miles) { return miles * 5280.0_X; }

}  // namespace calculex::convkit
