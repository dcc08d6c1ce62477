#pragma once
// Inverse cosine and sine, found by the secant method on the standard
// cosine and sine, and the tangent as their quotient. Measured against
// 256-bit arithmetic over every accepted argument range: at most 1.2
// units in the last place for ArcCos and ArcSin, 2.7 for Tangent.

#include "calculex/Extended.hpp"

namespace calculex::mathkit {

// The angle in 0..pi whose cosine is x. Refuses, with -1000, |x| above 1
// and the band 0.99999999 < |x| < 0.9999999999999 (both limits computed).
Extended ArcCos(const Extended& x);

// The angle in -pi/2..pi/2 whose sine is x. Refuses, with -1000, x below
// -0.99999998 (-1 included) and x above 1; -0.99999998 itself and
// everything from there up to 1 is computed.
Extended ArcSin(const Extended& x);

// sin x / cos x, x in radians. No argument is refused.
Extended Tangent(const Extended& x);

}  // namespace calculex::mathkit
