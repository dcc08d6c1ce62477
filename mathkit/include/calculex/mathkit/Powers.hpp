#pragma once
// Powers of a real base, antilogarithms and common logarithms.

#include "calculex/Extended.hpp"

namespace calculex::mathkit {

// base raised to exponent, as exp(exponent * ln base).
//   |base| < 1E-4900                      0 (also for a zero or negative exponent)
//   |exponent| < 1E-4900                  1
//   base < 0, exponent whole and below
//   2147483647 in magnitude               the power of |base|, negative for an odd exponent
//   base < 0, any other exponent          0
// Stops the program with the overflow stop (205) when exponent * ln |base|
// lies outside -L..L, L the natural logarithm of the largest Extended.
Extended Power(Extended base, Extended exponent);

// Power(base, x): the first argument is the base.
Extended AntiLog(const Extended& base, const Extended& x);

// The base-10 logarithm of x; -1000 for x of zero or below.
Extended CommonLog(const Extended& x);

}  // namespace calculex::mathkit
