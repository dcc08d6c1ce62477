// SPDX-License-Identifier: MIT
// AtmospheresToPsia
//
// Method: one multiplication by 14.696 (the Extended nearest to it), the
// kit's rounded factor for pounds per square inch, absolute.
// Special cases: none; an argument above about 8.1E4930 overflows (205).

#include "calculex/ConvKit.hpp"

namespace calculex::convkit {

Extended AtmospheresToPsia(const Extended& atmospheres) { return atmospheres * 14.696_X; }

}  // namespace calculex::convkit
