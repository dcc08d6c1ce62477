// SPDX-License-Identifier: MIT
#pragma once
// Inverse cosine and sine, found by the secant method on the cosine and
// sine, and the tangent as their quotient, all on the kit's own sine and
// cosine (no C library and no change of the control word: the traps cost
// nothing). Each result is the correctly rounded Extended (the nearest,
// ties to even) of the exact value: a fast path whose error bound is
// proved (the sources' Error blocks), a rounding test on that bound, and
// for the few arguments it leaves open (about one in 3,000) the last bit
// decided in long binary numbers. Measured against MPFR: not one
// misrounded result over 24 million arguments of ArcCos, 22 million of
// ArcSin and 23 million of Tangent (every accepted argument and the
// stretches where a careless method loses digits: next to the refused
// bands, near 1, tiny arguments, the changes of form, the Extended numbers
// nearest to multiples of pi/2 and their neighbours; tests/README.md) nor
// on the table of hard cases, ArcCos(0xf.850a52c28c80a76p-4) included.
// With the traps on, a call takes about 1.5 (ArcCos; 1.4 from 0.5 on),
// 1.9 to 2.2 (ArcSin; 2.0 to 2.1 from 0.85 on, 2.9 to 3.0 from 0.99 on)
// and 0.7 to 0.9 (Tangent on -10..10 0.7, near the poles 0.7 to 0.8,
// from 2^23 on 0.9; 1.07 to 1.14 within one period) times the C
// library's acosl, asinl and tanl on the same arguments, pinned medians
// of four runs (bench/README.md).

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
