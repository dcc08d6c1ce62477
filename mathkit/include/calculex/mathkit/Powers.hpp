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
// be tiny; a product within 2^-66 of L counts as inside. With the traps
// off the result below -L is the power rounded (0 or a denormal).
// Correctly rounded: the nearest Extended to the exact power, ties to
// even, denormal results included. Exact and half-way powers (2^k, b^k of
// up to 65 bits, roots of perfect powers such as (m^2)^0.5 or
// (m^4)^0.75) are found apart, so they come out exact or rounded to even;
// 2^k is exact for k from -16383 to 16383, while for k from -16445 to
// -16384, where k ln 2 lies below -L, the call stops with 205 (with the
// traps off it returns the denormal 2^k). Measured against MPFR: every
// result of 22,000,000 arguments over the whole domain (at least 1,000,000
// in every region: results next to the largest and smallest Extended,
// bases next to 1 and to -1, negative bases with whole exponents), of the
// 154,261 exact and half-way powers of the sweeps (589 ties) and of the
// hard-case table (the published binary80 powl cases among them) the
// correctly rounded one.
Extended Power(Extended base, Extended exponent);

// Power(base, x): the first argument is the base (correctly rounded, as
// Power: measured on 21,000,000 arguments and the hard-case table).
Extended AntiLog(const Extended& base, const Extended& x);

// The base-10 logarithm of x, found by the secant method on powers of ten
// from an estimate by the kit's logarithm (one secant step nearly always),
// its last bit decided by the residual's sign half way to the neighbours:
// correctly rounded, measured against MPFR on every one of 22,000,014
// positive x (at least 1,000,000 in every region: every magnitude,
// denormals, next to 1, next to the powers of ten, ...) and of the
// hard-case table. CommonLog(+inf) is +inf. -1000 for x of zero or below and for
// -inf (also the true logarithm of 1E-1000, so not always a refusal).
Extended CommonLog(const Extended& x);

}  // namespace calculex::mathkit
