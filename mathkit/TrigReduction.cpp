// SPDX-License-Identifier: MIT
// The reduction of an angle by whole multiples of pi/2 (TrigKernels.hpp).
//
// Below 2^23 (Cody and Waite; ReduceModerate, in TrigKernels.hpp so that
// the tangent inlines it): k is the whole number nearest x 2/pi, below
// 2^23, and x - k pi/2 is taken part by part: x - k P1 is exact (the
// product has at most 64 bits and the difference is small against x),
// k P2 and k P3 are exact products whose subtractions keep their rounding
// errors (two-sums), and k P4 is far below the result. P1 to P4 hold
// 184 bits of pi/2 (within 2^-183). Error, absolute: the parts' cut, k
// 2^-183 < 2^-160; k P4 (below 2^-96) rounded, 2^-160; the rest's two
// additions, 2^-64 of sums below 2^-96 + 2^-63 |y|: together below
// 3 2^-160 + 2^-126 |y|. The Extended numbers below 2^23 lie at least
// 2^-67.87 pi/2 from a multiple of pi/2 (the nearest at every exponent:
// make_mathkit_tables --near-multiples), so |y| > 2^-67.2 and the
// remainder is within 2^-91 of itself.
//
// From 2^23 on (Payne and Hanek): x = m 2^e with a 64-bit whole m, and
// x 2/pi mod 4 needs only the bits of 2/pi whose weight, times m 2^e, lies
// between 2 and 2^-190: the bits before give multiples of 4, those after
// less than 2^-190 together. m times those 256 bits is a 320-bit whole
// number with the quadrant in two of its bits and the fraction below
// them; the fraction is rounded to the nearest quadrant, normalised, and
// multiplied by pi/2 in double length. The nearest an Extended comes to a
// multiple of pi/2 is about 2^-76 (of pi/2) away, so 2^-190 is 2^-114 of
// the remainder; the fraction's bits beyond the two words kept (below
// 2^-127 of it), pi/2 as HalfPi + HalfPiRest (2^-128) and the rounding of
// the product's rest (2^-127) add up to less than 2^-110.

#include <cstdint>

#include "TrigKernels.hpp"
#include "TrigWide.hpp"
#include "WideNumber.hpp"

namespace calculex::mathkit::internal {

namespace {

// 2^n for a normal n, built from its bits.
Extended PowerOfTwo(int n) {
    return FromBits(std::uint64_t{1} << 63, static_cast<std::uint16_t>(n + 16383));
}

}  // namespace

ReducedAngle ReduceHuge(Extended x) {
    const ExtendedBits encoding = BitsOf(x);
    const std::uint64_t mantissa = encoding.Mantissa;
    const std::uint16_t exponentBits = encoding.SignExponent;
    // x = mantissa 2^e; the bit of 2/pi of weight 2^-(e - 1) gives m 2^1.
    const int e = (exponentBits & 0x7fff) - 16383 - 63;
    const int first = e - 1;
    const std::uint64_t window[4] = {TwoOverPiWindow(first), TwoOverPiWindow(first + 64),
                                     TwoOverPiWindow(first + 128), TwoOverPiWindow(first + 192)};
    // mantissa * window, 320 bits in five words, the least significant
    // first; x 2/pi mod 4 is that number times 2^-254, so the top word
    // holds only multiples of 4 and is left out.
    std::uint64_t product[4];
    std::uint64_t carry = 0;
    for (int i = 3; i >= 0; --i) {
        const WordPair part = MultiplyWords(mantissa, window[i]);
        const std::uint64_t low = part.Low + carry;
        product[3 - i] = low;
        carry = part.High + (low < part.Low ? 1 : 0);
    }
    int quadrant = static_cast<int>(product[3] >> 62);
    product[3] &= (std::uint64_t{1} << 62) - 1;
    // Round to the nearest quadrant: a fraction of one half or more
    // becomes its distance below the next quadrant, negative.
    bool negative = false;
    if ((product[3] >> 61) != 0) {
        quadrant = (quadrant + 1) & 3;
        negative = true;
        // 2^254 - fraction, in the four words.
        std::uint64_t borrow = 1;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t inverted = ~product[i];
            product[i] = inverted + borrow;
            borrow = borrow != 0 && product[i] == 0 ? 1 : 0;
        }
        product[3] &= (std::uint64_t{1} << 62) - 1;
    }
    // The leading one to the top bit: a shift left by 64 whole words and
    // then by the bits left.
    int shift = 0;
    while (product[3] == 0 && shift < 256) {
        product[3] = product[2];
        product[2] = product[1];
        product[1] = product[0];
        product[0] = 0;
        shift += 64;
    }
    if (product[3] == 0) return {quadrant, 0, 0};
    const int bits = __builtin_clzll(product[3]);
    if (bits != 0) {
        product[3] = (product[3] << bits) | (product[2] >> (64 - bits));
        product[2] = (product[2] << bits) | (product[1] >> (64 - bits));
    }
    shift += bits;
    // The fraction, in quadrants, was the four words times 2^-254; shifted
    // left by shift bits it is product[3] 2^(-62 - shift) + product[2]
    // 2^(-126 - shift) and less than 2^-128 of it.
    const Extended high = static_cast<Extended>(product[3]) * PowerOfTwo(-62 - shift);
    const Extended low = static_cast<Extended>(product[2]) * PowerOfTwo(-126 - shift);
    const ExactResult angle = ExactProduct(high, HalfPi);
    const Extended rest = angle.Error + (high * HalfPiRest + low * HalfPi);
    const ExactResult value = ExactSum(angle.Rounded, rest);
    return negative ? ReducedAngle{quadrant, -value.Rounded, -value.Error}
                    : ReducedAngle{quadrant, value.Rounded, value.Error};
}

}  // namespace calculex::mathkit::internal
