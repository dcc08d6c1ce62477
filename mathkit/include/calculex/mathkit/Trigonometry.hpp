// SPDX-License-Identifier: MIT
#pragma once
// Inverse cosine and sine, found by the secant method on the cosine and
// sine, and the tangent as their quotient, all on the kit's own sine and
// cosine (no C library and no change of the control word: the traps cost
// nothing). Measured against 256-bit MPFR over every accepted argument and
// the stretches where a careless method loses digits, about 3 million
// arguments each (tests/README.md): at most 0.510 units in the last place
// for ArcCos, 0.515 for ArcSin, 0.518 for Tangent, the Extended numbers
// nearest to multiples of pi/2 at every exponent included. With the traps
// on, a call takes about 1.4 (ArcCos), 1.9 (ArcSin; 2.0 from 0.85 on) and
// 0.6 (Tangent; 0.8 from 2^23 on) times the C library's acosl, asinl and tanl on the same
// arguments (bench/README.md).

#include "calculex/Extended.hpp"

namespace calculex::mathkit {

// The angle in 0..pi whose cosine is x. Refuses, with -1000, |x| above 1
// (infinities included) and the band 0.99999999 < |x| < 0.9999999999999
// (both limits computed). Stops with the invalid-operation stop (207) for a
// NaN or an encoding the FPU does not take as a number.
Extended ArcCos(const Extended& x);

// The angle in -pi/2..pi/2 whose sine is x, odd exactly. Refuses, with
// -1000, x below -0.99999998 (-1 included) and x above 1 (infinities
// included); -0.99999998 itself and everything from there up to 1 is
// computed. Stops with the invalid-operation stop (207) for a NaN or an
// encoding the FPU does not take as a number.
Extended ArcSin(const Extended& x);

// sin x / cos x, x in radians, odd exactly: every finite x, the largest
// included, reduced exactly by multiples of pi/2. Stops with the
// invalid-operation stop (207) for an infinity, a NaN or an encoding the
// FPU does not take as a number; no finite x stops it.
Extended Tangent(const Extended& x);

}  // namespace calculex::mathkit
