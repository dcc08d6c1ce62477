// SPDX-License-Identifier: MIT
#pragma once
// Powers of a real base, antilogarithms and common logarithms, computed by
// the kit's own exponential and logarithm to about twice the precision of
// Extended (no C library call, no switch of the floating-point control
// word).
//
// Every argument is taken: a quiet NaN argument comes back as a NaN (after
// Power's two zero rules), and a signalling NaN or an encoding the x87
// does not support (unnormal, pseudo-infinity, pseudo-NaN) is an invalid
// operation, which stops a program with the invalid-operation stop (207)
// and gives a NaN with the traps off. Pseudo-denormals count as the
// denormals they stand for.

#include "calculex/Extended.hpp"

namespace calculex::mathkit {

// base raised to exponent, as e^(exponent * ln |base|).
//   |base| < 1E-4900                      0 (also for a zero or negative exponent)
//   |exponent| < 1E-4900                  1
//   base 1                                1 (also for an infinite exponent)
//   base < 0, exponent whole and below
//   2147483647 in magnitude               the power of |base|, negative for an odd exponent
//   base < 0, any other exponent          0
// Stops the program with the overflow stop (205) when exponent * ln |base|
// lies outside -L..L, L the natural logarithm of the largest Extended
// (infinite arguments included), also below -L where the result would
// be tiny; a product within 2^-66 of L counts as inside.
// Within one unit in the last place over the whole domain: measured
// against 256-bit arithmetic over 20,000,000 arguments at most 0.508
// units, results next to the largest and smallest Extended and negative
// bases included; exact whenever the exact power is an Extended (2^k,
// 10^k up to 10^27, b^k below 2^64, x^1, (m^2)^0.5).
Extended Power(Extended base, Extended exponent);

// Power(base, x): the first argument is the base (measured at most 0.507
// units in the last place).
Extended AntiLog(const Extended& base, const Extended& x);

// The base-10 logarithm of x, found by the secant method on powers of ten
// from an estimate by the kit's logarithm (one secant step nearly always):
// measured at most 0.500 units in the last place over 20,000,000 positive
// x of every magnitude, denormals included. CommonLog(+inf) is +inf. -1000 for x of zero or
// below and for -inf (also the true logarithm of 1E-1000, so not always a
// refusal).
Extended CommonLog(const Extended& x);

}  // namespace calculex::mathkit
