// SPDX-License-Identifier: MIT
#pragma once
// The one real type of the toolkit: the x87 80-bit extended-precision number.

#include <limits>

namespace calculex {

// Extended: long double on x86, the 80-bit format with a 64-bit mantissa
// (largest value about 1.19E4932); the kits need an x86 processor for it.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit mantissa");

}  // namespace calculex
