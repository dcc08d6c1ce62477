// SPDX-License-Identifier: MIT
#pragma once
// Hyperbolic cosine, sine and tangent, the hypotenuse and the factorial.
// HypCos, HypSin and HypTan are correctly rounded (the nearest Extended,
// ties to even): measured against MPFR, every one of 22,000,017 arguments
// each (at least 1,000,000 in every region: -L..L, -3..3, -1..1, tiny
// arguments, the changes of method, next to L) and of the hard-case
// table. Hypotenuse and Factorial are correctly rounded as well wherever
// they return a value.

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

// The square root of a*a + b*b, correctly rounded. The squares and
// their sum are formed first as they stand, without scaling, so a square
// or their sum that overflows stops the program with the overflow stop
// (205; so for 8E2465 and 8E2465, and for sides above about 1.09E2466);
// a NaN or an encoding the FPU does not take as a number stops it with
// the invalid-operation stop (207); an infinite side gives infinity,
// whatever the other side. Every other pair gets its hypotenuse rounded
// once, squares below the normal numbers included (there the plain
// formula loses digits, which exact scaling finds again), and results
// exactly half way between two Extended numbers (whole legs whose
// hypotenuse has 65 bits) rounded to the even one. Measured against MPFR:
// not one misrounded result over 21 million pairs at every magnitude,
// legs alike and far apart, next to the largest sides and with squares
// below the normal numbers, nor on the published hard cases. A call takes
// about 0.9 of hypotl's time on sides alike and at every magnitude, 0.8
// for two denormal sides, and 5 times it (287 ns) where the result lies
// exactly half way between two Extended numbers: there the last bit comes
// from the exact residual (bench/README.md).
Extended Hypotenuse(const Extended& a, const Extended& b);

// n! as an Extended, the exact factorial rounded to the nearest (every
// one checked against MPFR), from a table: 1 for n below 2 (down to
// -2147483648), -1000 for n above 1700. Refuses nothing else, stops never.
// A call takes a few nanoseconds, far below tgammal's (bench/README.md).
Extended Factorial(const std::int32_t& n);

}  // namespace calculex::mathkit
