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
// Accuracy is that of the formula, whose roundings of ln base and of the
// product grow with y = exponent * ln |base|: measured against 256-bit
// arithmetic, at most 2.15 (1 + |y|) units in the last place (2.1 for |y|
// below 1, about 20,800 near |y| = L).
Extended Power(Extended base, Extended exponent);

// Power(base, x): the first argument is the base; the accuracy of Power
// (measured at most 1.35 (1 + |y|) units in the last place for the bases
// 2, e, 10, 16, 0.5 and 1.0001).
Extended AntiLog(const Extended& base, const Extended& x);

// The base-10 logarithm of x, found by the secant method on powers of ten
// (at most 0.9 units in the last place over every positive x); -1000 for
// x of zero or below.
Extended CommonLog(const Extended& x);

}  // namespace calculex::mathkit
