// SPDX-License-Identifier: MIT
#pragma once
// The one real type of the toolkit: the 80-bit extended-precision number
// (a 64-bit significand with an explicit integer bit, a 15-bit exponent),
// and the few operations on it that the kits use besides arithmetic and
// comparison. Code over Extended uses these and not the C library's
// functions, so that it is written once for every way Extended is made.

#include <cstdint>
#include <cstring>
#include <limits>

namespace calculex {

// Extended: long double on x86, the x87 80-bit format (largest value about
// 1.19E4932).
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit mantissa");

// The fields of an Extended's encoding.
struct ExtendedBits {
    std::uint64_t Mantissa;      // with the explicit integer bit on top
    std::uint16_t SignExponent;  // the sign bit, then 15 bits of biased exponent
};

[[gnu::always_inline]] inline ExtendedBits BitsOf(const Extended& x) {
    ExtendedBits bits;
    std::memcpy(&bits.Mantissa, &x, sizeof bits.Mantissa);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + sizeof bits.Mantissa,
                sizeof bits.SignExponent);
    return bits;
}

[[gnu::always_inline]] inline Extended FromBits(std::uint64_t mantissa, std::uint16_t signExponent) {
    Extended x = 0;
    std::memcpy(&x, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof mantissa, &signExponent, sizeof signExponent);
    return x;
}

// |x|: the sign bit cleared (no floating-point exception, NaNs included).
[[gnu::always_inline]] inline Extended Abs(Extended x) { return __builtin_fabsl(x); }

// Whether the sign bit is set (-0 and negative NaNs included), read from
// the encoding: the x87's own test of the sign would wait for every
// operation before it.
[[gnu::always_inline]] inline bool SignBit(const Extended& x) {
    return (BitsOf(x).SignExponent & 0x8000u) != 0;
}

// Classification, as the x87 compares: a signalling NaN or an encoding it
// does not take as a number (unnormal, pseudo-NaN, pseudo-infinity) is an
// invalid operation; nothing else raises a flag.
[[gnu::always_inline]] inline bool IsNaN(Extended x) { return __builtin_isnan(x); }
[[gnu::always_inline]] inline bool IsInfinite(Extended x) { return __builtin_isinf(x); }
[[gnu::always_inline]] inline bool IsFinite(Extended x) { return __builtin_isfinite(x); }

// The square root, correctly rounded (an invalid operation below zero).
[[gnu::always_inline]] inline Extended SquareRoot(Extended x) { return __builtin_sqrtl(x); }

}  // namespace calculex
