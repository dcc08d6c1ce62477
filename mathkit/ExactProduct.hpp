// SPDX-License-Identifier: MIT
#pragma once
// Error-free products and sums of Extended numbers (Dekker's product over
// Veltkamp's split, Knuth's two-sum), for results that must keep the bits
// that a rounding drops. Exact as long as nothing overflows or underflows.

#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

struct ExactResult {
    Extended Rounded;  // the result rounded to Extended
    Extended Error;    // the exact result minus Rounded, exactly
};

// A value as the sum of two Extended numbers, Low much smaller than High.
struct DoubleLength {
    Extended High;
    Extended Low;  // the value is High + Low
};

// Splits a into a high half of 32 bits and a low half of at most 32 bits.
[[gnu::always_inline]] inline void Split(Extended a, Extended& high, Extended& low) {
    constexpr Extended Splitter = 0x1p32_X + 1;
    const Extended scaled = Splitter * a;
    high = scaled - (scaled - a);
    low = a - high;
}

[[gnu::always_inline]] inline ExactResult ExactProduct(Extended a, Extended b) {
    Extended aHigh, aLow, bHigh, bLow;
    Split(a, aHigh, aLow);
    Split(b, bHigh, bLow);
    const Extended rounded = a * b;
    const Extended error =
        (((aHigh * bHigh - rounded) + aHigh * bLow) + aLow * bHigh) + aLow * bLow;
    return {rounded, error};
}

// a + b as the rounded sum and the part the rounding drops (Knuth's
// two-sum: no condition on the order of a and b).
[[gnu::always_inline]] inline ExactResult ExactSum(Extended a, Extended b) {
    const Extended rounded = a + b;
    const Extended bPart = rounded - a;
    const Extended aPart = rounded - bPart;
    const Extended error = (a - aPart) + (b - bPart);
    return {rounded, error};
}

// a + b as the rounded sum and the part the rounding drops, for
// |a| >= |b| or a == 0 (Dekker's fast two-sum).
[[gnu::always_inline]] inline ExactResult FastExactSum(Extended a, Extended b) {
    const Extended rounded = a + b;
    return {rounded, b - (rounded - a)};
}

}  // namespace calculex::mathkit::internal
