#pragma once
// Error-free products of Extended numbers (Dekker's product over
// Veltkamp's split), for sums and products that must keep the bits that a
// rounded product drops. Exact as long as nothing overflows or underflows.

#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

struct ExactProductResult {
    Extended Rounded;  // a * b rounded to Extended
    Extended Error;    // a * b - Rounded, exactly
};

// Splits a into a high half of 32 bits and a low half of at most 32 bits.
inline void Split(Extended a, Extended& high, Extended& low) {
    constexpr Extended Splitter = 0x1p32L + 1;
    const Extended scaled = Splitter * a;
    high = scaled - (scaled - a);
    low = a - high;
}

inline ExactProductResult ExactProduct(Extended a, Extended b) {
    Extended aHigh, aLow, bHigh, bLow;
    Split(a, aHigh, aLow);
    Split(b, bHigh, bLow);
    const Extended rounded = a * b;
    const Extended error =
        (((aHigh * bHigh - rounded) + aHigh * bLow) + aLow * bHigh) + aLow * bLow;
    return {rounded, error};
}

}  // namespace calculex::mathkit::internal
