// SPDX-License-Identifier: MIT
#pragma once
// Constants and small helpers shared by the math kit's sources.

#include <cmath>

#include "calculex/Extended.hpp"
#include "calculex/FloatingPoint.hpp"

namespace calculex::mathkit::internal {

// The value with which the kit refuses an argument; it lies outside the
// range of every function that returns it.
inline constexpr Extended Sentinel = -1000.0_X;

// pi as the nearest Extended, and the rest of pi beyond it, for sums that
// must not lose the last bit. Half pi is an exact halving of both.
inline constexpr Extended Pi = 0xc.90fdaa22168c235p-2_X;
inline constexpr Extended PiRest = -0xe.ce675d1fc8f8cbbp-68_X;
inline constexpr Extended HalfPi = Pi / 2;
inline constexpr Extended HalfPiRest = PiRest / 2;

// L, the natural logarithm of the largest Extended, rounded down: the
// largest argument whose exponential is finite.
inline constexpr Extended LargestExponent = 0xb.17217f7d1cf79abp+10_X;

// The kit's faults, raised where they belong (calculex/FloatingPoint.hpp).
using fp::RaiseInvalid;
using fp::RaiseOverflow;

}  // namespace calculex::mathkit::internal
