// SPDX-License-Identifier: MIT
#pragma once
// Hyperbolic cosine, sine and tangent, the hypotenuse and the factorial.
// HypCos, HypSin and HypTan are correctly rounded (the nearest Extended,
// ties to even): measured against MPFR, every one of 22,000,017 arguments
// each (at least 1,000,000 in every region: -L..L, -3..3, -1..1, tiny
// arguments, the changes of method, next to L) and of the hard-case
// table. Against
// 256-bit arithmetic over their whole domains: at most 0.500 (Hypotenuse,
// where the squares are normal) and 0.5 (Factorial) units in the last
// place.

#include <cstdint>

#include "calculex/Extended.hpp"

namespace calculex::mathkit {

// cosh x, sinh x and tanh x, from the kit's own exponential (no C library
// call, no switch of the floating-point control word). Each stops the
// program with the overflow stop (205) for |x| above L, the natural
// logarithm of the largest Extended, infinities included, HypTan too
// (with the traps off it then returns +-1). A quiet NaN comes back as
// itself; a signalling NaN or an encoding the x87 does not support
// (unnormal, pseudo-infinity, pseudo-NaN) stops the program with the
// invalid-operation stop (207), and gives a NaN with the traps off. A
// pseudo-denormal argument of HypSin or HypTan comes back as the normal
// number it stands for.
Extended HypCos(const Extended& x);
Extended HypSin(const Extended& x);
Extended HypTan(const Extended& x);

// The square root of a*a + b*b, without scaling: stops the program with
// the overflow stop (205) when a square or their sum overflows (so for
// 8E2465 and 8E2465), and with the invalid-operation stop (207) for a NaN
// or an encoding the FPU does not take as a number; an infinite side gives
// infinity. Squares below the normal numbers (sides below about
// 1.8E-2466) lose digits, below about 4.3E-2476 they are 0. Where the
// squares are normal, within 0.500 units in the last place (measured
// against MPFR, 2.9 million pairs); a call takes about 1.2 times hypotl's
// time.
Extended Hypotenuse(const Extended& a, const Extended& b);

// n! as an Extended, the exact factorial rounded to the nearest (every
// one checked against MPFR), from a table: 1 for n below 2 (down to
// -2147483648), -1000 for n above 1700. Refuses nothing else, stops never.
Extended Factorial(const std::int32_t& n);

}  // namespace calculex::mathkit
