// SPDX-License-Identifier: MIT
#pragma once
// The accurate paths of the tangent and the inverse sine and cosine: the
// reduction by pi/2, the sine and the cosine in long binary numbers
// (WideNumber.hpp) with N limbs, for the rare arguments whose result the
// fast paths cannot round with certainty. Each gives a bound of its error
// in the caller's terms; the callers start with N = 4 (256 bits, far more
// than the hardest cases of this format need) and go on to 8 and 16
// limbs while the bound leaves the rounding open, so each call ends.
//
// Error bounds, with ulp_N = 2^(1 - 64N) (the relative truncation of one
// multiplication or division; an addition truncates by at most twice it,
// relative to its result):
//  - WideSineCosine for |y| <= 4: the Taylor series up to the first terms
//    below 2^(-64N - 8) of |y| and of 1, at most 200 terms of each. Term j
//    comes from j multiplications by y^2 (its own truncation 2 ulp_N each,
//    and y^2's), so it errs by at most 3j ulp_N of itself; every partial
//    sum is below cosh 4 < 28 (times |y| for the sine), and the additions
//    err by 2 ulp_N of it each. With j <= 100 and the terms themselves
//    below 28 (|y|): |error| <= 100 (300 + 2) 28 ulp_N + 2^(-64N - 7)
//    <= 2^20 ulp_N, times |y| for the sine. That is SeriesError below.
//  - ReduceWide: the fraction of x 2/pi comes from N + 3 words of 2/pi,
//    exact but for the bits of 2/pi beyond them, less than 2^(66 - 64(N
//    + 3)) quadrants; the remainder, at least 2^-80 quadrants for every
//    Extended (TrigReduction.cpp), is therefore within 2^(-50 - 64N) of
//    itself before the conversion to N limbs (one ulp_N) and the product
//    with pi/2 (pi/2 truncated to N limbs, one ulp_N, and the product, one
//    more): the angle within 4 ulp_N of itself.

#include <cstdint>

#include "TrigKernels.hpp"
#include "WideNumber.hpp"
#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

// 64 bits of 2/pi from the bit of weight 2^-index on (index <= 0: the
// bits before the point, which are zero).
inline std::uint64_t TwoOverPiWindow(int index) {
    if (index + 63 <= 0) return 0;
    if (index <= 0) return TwoOverPiBits[0] >> (1 - index);
    const int word = (index - 1) / 64;
    const int offset = (index - 1) % 64;
    if (offset == 0) return TwoOverPiBits[word];
    return (TwoOverPiBits[word] << offset) | (TwoOverPiBits[word + 1] >> (64 - offset));
}

// The bound of WideSineCosine in units of ulp_N, as a power of two.
inline constexpr int SeriesErrorBits = 16;

template <int N>
WideNumber<N> WideHalfPi() {
    static_assert(N <= QuarterPiWords, "pi/2 is kept to QuarterPiWords limbs");
    WideNumber<N> result;
    for (int i = 0; i < N; ++i) result.Limbs[i] = QuarterPiBits[i];
    result.Exponent = 1;  // 0.(pi/4) 2^1
    return result;
}

// sin y and cos y for |y| <= pi + 2^-60: the Taylor series at t = y / 256
// up to the first terms below 2^(-64N - 8) of |t| and of 1, then eight
// doublings, sin 2t = 2 sin t cos t and cos 2t = 1 - 2 sin^2 t (error:
// SeriesErrorBits; the sine only for |y| <= pi/2 + 2^-60).
template <int N>
void WideSineCosine(const WideNumber<N>& y, WideNumber<N>& sine, WideNumber<N>& cosine) {
    constexpr int Halvings = 8;
    const WideNumber<N> one = WideFromInteger<N>(1);
    sine = y;
    cosine = one;
    if (IsZero(y)) return;
    const WideNumber<N> t = Scale(y, -Halvings);
    const WideNumber<N> square = Multiply(t, t);
    WideNumber<N> sineTerm = t;
    WideNumber<N> cosineTerm = one;
    sine = t;
    const int sineLimit = t.Exponent - 64 * N - 8, cosineLimit = -64 * N - 8;
    for (std::uint64_t n = 1; n < 400; n += 2) {
        cosineTerm = Negate(DivideSmall(Multiply(cosineTerm, square), n * (n + 1)));
        cosine = Add(cosine, cosineTerm);
        sineTerm = Negate(DivideSmall(Multiply(sineTerm, square), (n + 1) * (n + 2)));
        sine = Add(sine, sineTerm);
        if (sineTerm.Exponent < sineLimit && cosineTerm.Exponent < cosineLimit) break;
    }
    for (int i = 0; i < Halvings; ++i) {
        const WideNumber<N> doubled = Scale(Multiply(sine, cosine), 1);
        cosine = Subtract(one, Scale(Multiply(sine, sine), 1));
        sine = doubled;
    }
}

// x = Quadrant pi/2 + Angle (mod 2 pi) for a finite x > 0, |Angle| <=
// pi/4 (error: 4 ulp_N of Angle).
template <int N>
struct WideReduced {
    int Quadrant;
    WideNumber<N> Angle;
};

template <int N>
WideReduced<N> ReduceWide(Extended x) {
    constexpr int K = N + 3;  // words of 2/pi
    const ExtendedBits bits = BitsOf(x);
    const std::uint64_t mantissa = bits.Mantissa;
    int biased = bits.SignExponent & 0x7fff;
    if (biased == 0) biased = 1;
    // x = mantissa 2^s; the bit of 2/pi of weight 2^-(s - 1) gives 2 once
    // multiplied by 2^s, so the bits before it give multiples of 4.
    const int s = biased - 16383 - 63;
    const int first = s - 1;
    // mantissa times the K words, K + 1 words with the most significant
    // first; the top word holds multiples of 4 only and is left out.
    std::uint64_t product[K + 1] = {};
    std::uint64_t carry = 0;
    for (int i = K - 1; i >= 0; --i) {
        const WordPair part = MultiplyWords(mantissa, TwoOverPiWindow(first + 64 * i));
        const std::uint64_t low = part.Low + carry;
        carry = part.High + (low < part.Low ? 1 : 0);
        product[i + 1] = low;
    }
    // The K words after the top one: x 2/pi mod 4 times 2^(64K - 2).
    std::uint64_t fraction[K];
    for (int i = 0; i < K; ++i) fraction[i] = product[i + 1];
    int quadrant = static_cast<int>(fraction[0] >> 62);
    fraction[0] &= (std::uint64_t{1} << 62) - 1;
    bool negative = false;
    if ((fraction[0] >> 61) != 0) {
        // Half a quadrant or more: the distance below the next quadrant,
        // 2^(64K - 2) - fraction.
        quadrant = (quadrant + 1) & 3;
        negative = true;
        std::uint64_t borrow = 1;
        for (int i = K - 1; i >= 0; --i) {
            const std::uint64_t inverted = ~fraction[i];
            fraction[i] = inverted + borrow;
            borrow = borrow != 0 && fraction[i] == 0 ? 1 : 0;
        }
        fraction[0] &= (std::uint64_t{1} << 62) - 1;
    }
    WideNumber<K> turn;  // in quadrants: 0.fraction 2^2
    for (int i = 0; i < K; ++i) turn.Limbs[i] = fraction[i];
    const int shift = wide::NormalizeLimbs(turn.Limbs);
    turn.Exponent = 2 - shift;
    WideReduced<N> result{quadrant, {}};
    if (IsZero(turn)) return result;
    result.Angle = Multiply(WideResize<N>(turn), WideHalfPi<N>());
    result.Angle.Negative = negative;
    return result;
}

}  // namespace calculex::mathkit::internal
