// SPDX-License-Identifier: MIT
// HorsepowerToWatts
//
// Method: one multiplication by 745.7 (the Extended nearest to it), the
// kit's rounded factor for mechanical horsepower.
// Special cases: none; an argument above about 1.6E4929 overflows (205).

#include "calculex/ConvKit.hpp"

namespace calculex::convkit {

Extended HorsepowerToWatts(const Extended& horsepower) { return horsepower * 745.7_X; }

}  // namespace calculex::convkit
