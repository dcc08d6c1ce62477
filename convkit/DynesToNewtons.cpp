// SPDX-License-Identifier: MIT
// DynesToNewtons
//
// Method: one multiplication by 0.00001 (the Extended nearest to it). The
// conversion multiplies rather than divides by 100000; the two can differ in
// the last bit, and the kit's results are those of the multiplication.
// Special cases: none; the result is smaller than the argument, so it never
// overflows (a tiny argument may underflow to zero, which does not stop).

#include "calculex/ConvKit.hpp"

namespace calculex::convkit {

Extended DynesToNewtons(const Extended& dynes) { return dynes * 0.00001_X; }

}  // namespace calculex::convkit
