// SPDX-License-Identifier: MIT
#pragma once
// Long binary floating-point numbers in whole-number arithmetic, for the
// math kit's accurate paths: the rare arguments whose result a fast path
// cannot round with certainty are evaluated again here, to several times
// the precision of Extended, and rounded once.
//
// A WideNumber<N> holds a sign, an exponent and N 64-bit limbs:
//   value = (-1)^Negative * 0.L[0] L[1] ... L[N-1] (binary) * 2^Exponent,
// normalized so that the top bit of Limbs[0] is set (the fraction lies in
// [1/2, 1)), or zero with every limb 0. Only whole-number operations on
// 64-bit words are used, so the results are the same bits on every
// machine, and no floating-point flag is ever raised.
//
// Error bounds. Multiply, MultiplySmall, DivideSmall and Divide return the
// exact result of their operands truncated toward zero to N limbs:
//   |result - exact| < 1 unit in the last place of result <= 2^(1 - 64N) |exact|
// (a unit in the last place, ulp, is 2^(Exponent - 64N)). Add and
// Subtract align their operands on N + 1 limbs, so that even a cancelling
// subtraction loses nothing before the last truncation; a carry out of
// the top limb truncates once more, so their bound is 2 ulps of the
// result (2^(2 - 64N) of it). Negate, Scale and the conversions are exact. A caller adds up these bounds
// for its own formula and hands the total, in units of the last place of
// its final value, to RoundIfDecided, which rounds only when every value
// within that distance rounds to the same Extended.

#include <cstdint>

#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

// ---- Whole-number helpers -----------------------------------------------

struct WordPair {
    std::uint64_t High;
    std::uint64_t Low;
};

// a * b as 128 bits.
[[gnu::always_inline]] inline WordPair MultiplyWords(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

inline int LeadingZeros(std::uint64_t word) { return word == 0 ? 64 : __builtin_clzll(word); }

// ---- The number ---------------------------------------------------------

template <int N>
struct WideNumber {
    static_assert(N >= 2, "a wide number has at least two limbs");
    bool Negative = false;
    int Exponent = 0;
    std::uint64_t Limbs[N] = {};
};

template <int N>
bool IsZero(const WideNumber<N>& x) {
    for (int i = 0; i < N; ++i)
        if (x.Limbs[i] != 0) return false;
    return true;
}

namespace wide {

// Shifts the M limbs of `limbs` left so that the top bit is set, and
// returns the shift (0 for zero, which stays zero).
template <int M>
int NormalizeLimbs(std::uint64_t (&limbs)[M]) {
    int first = 0;
    while (first < M && limbs[first] == 0) ++first;
    if (first == M) return 0;
    const int bits = LeadingZeros(limbs[first]);
    const int shift = 64 * first + bits;
    if (shift == 0) return 0;
    for (int i = 0; i < M; ++i) {
        const int from = i + first;
        std::uint64_t word = 0;
        if (from < M) word = bits == 0 ? limbs[from] : limbs[from] << bits;
        if (bits != 0 && from + 1 < M) word |= limbs[from + 1] >> (64 - bits);
        limbs[i] = word;
    }
    return shift;
}

// Shifts the M limbs right by `count` bits, dropping what falls off the
// end; returns whether anything that was dropped was not zero.
template <int M>
bool ShiftRightLimbs(std::uint64_t (&limbs)[M], int count) {
    if (count <= 0) return false;
    bool dropped = false;
    const int words = count / 64;
    const int bits = count % 64;
    for (int i = M - 1; i >= 0; --i) {
        if (i >= M - words) dropped = dropped || limbs[i] != 0;
    }
    if (words >= M) {
        for (int i = 0; i < M; ++i) limbs[i] = 0;
        return dropped;
    }
    if (bits != 0) dropped = dropped || (limbs[M - 1 - words] << (64 - bits)) != 0;
    for (int i = M - 1; i >= 0; --i) {
        const int from = i - words;
        std::uint64_t word = 0;
        if (from >= 0) word = bits == 0 ? limbs[from] : limbs[from] >> bits;
        if (bits != 0 && from - 1 >= 0) word |= limbs[from - 1] << (64 - bits);
        limbs[i] = word;
    }
    return dropped;
}

// a += b over M limbs; returns the carry out.
template <int M>
std::uint64_t AddLimbs(std::uint64_t (&a)[M], const std::uint64_t (&b)[M]) {
    std::uint64_t carry = 0;
    for (int i = M - 1; i >= 0; --i) {
        const std::uint64_t sum = a[i] + b[i];
        const std::uint64_t carried = sum + carry;
        carry = static_cast<std::uint64_t>(sum < a[i]) + static_cast<std::uint64_t>(carried < sum);
        a[i] = carried;
    }
    return carry;
}

// a -= b over M limbs, for a >= b.
template <int M>
void SubtractLimbs(std::uint64_t (&a)[M], const std::uint64_t (&b)[M]) {
    std::uint64_t borrow = 0;
    for (int i = M - 1; i >= 0; --i) {
        const std::uint64_t difference = a[i] - b[i];
        const std::uint64_t borrowed = difference - borrow;
        borrow = static_cast<std::uint64_t>(a[i] < b[i]) +
                 static_cast<std::uint64_t>(difference < borrow);
        a[i] = borrowed;
    }
}

// -1, 0 or 1 as a < b, a == b or a > b over M limbs.
template <int M>
int CompareLimbs(const std::uint64_t (&a)[M], const std::uint64_t (&b)[M]) {
    for (int i = 0; i < M; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace wide

// ---- Conversions --------------------------------------------------------

// A finite Extended, exactly (denormals and pseudo-denormals as the
// numbers they stand for). Infinities and NaNs are the caller's to keep
// away.
template <int N>
WideNumber<N> WideFromExtended(const Extended& x) {
    const ExtendedBits bits = BitsOf(x);
    WideNumber<N> result;
    result.Negative = (bits.SignExponent & 0x8000u) != 0;
    if (bits.Mantissa == 0) return result;
    int biased = bits.SignExponent & 0x7FFF;
    if (biased == 0) biased = 1;
    const int shift = LeadingZeros(bits.Mantissa);
    result.Limbs[0] = bits.Mantissa << shift;
    // mantissa 2^(biased - 16383 - 63) = 0.mantissa 2^(biased - 16383 + 1)
    result.Exponent = biased - 16383 + 1 - shift;
    return result;
}

// A signed whole number, exactly.
template <int N>
WideNumber<N> WideFromInteger(std::int64_t n) {
    WideNumber<N> result;
    if (n == 0) return result;
    result.Negative = n < 0;
    const std::uint64_t magnitude =
        n < 0 ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
    const int shift = LeadingZeros(magnitude);
    result.Limbs[0] = magnitude << shift;
    result.Exponent = 64 - shift;
    return result;
}

// The same value with more or fewer limbs (truncated toward zero when
// fewer).
template <int To, int From>
WideNumber<To> WideResize(const WideNumber<From>& x) {
    WideNumber<To> result;
    result.Negative = x.Negative;
    result.Exponent = x.Exponent;
    for (int i = 0; i < To && i < From; ++i) result.Limbs[i] = x.Limbs[i];
    return result;
}

// ---- Arithmetic ---------------------------------------------------------

template <int N>
WideNumber<N> Negate(WideNumber<N> x) {
    x.Negative = !x.Negative;
    return x;
}

// x 2^k, exact.
template <int N>
WideNumber<N> Scale(WideNumber<N> x, int k) {
    if (!IsZero(x)) x.Exponent += k;
    return x;
}

template <int N>
WideNumber<N> Add(const WideNumber<N>& a, const WideNumber<N>& b) {
    if (IsZero(a)) return b;
    if (IsZero(b)) return a;
    // Put the larger magnitude first.
    const bool aFirst = a.Exponent > b.Exponent ||
                        (a.Exponent == b.Exponent && wide::CompareLimbs(a.Limbs, b.Limbs) >= 0);
    const WideNumber<N>& large = aFirst ? a : b;
    const WideNumber<N>& small = aFirst ? b : a;
    // N + 1 limbs: a guard limb below the last place.
    std::uint64_t sum[N + 1] = {};
    std::uint64_t other[N + 1] = {};
    for (int i = 0; i < N; ++i) {
        sum[i] = large.Limbs[i];
        other[i] = small.Limbs[i];
    }
    wide::ShiftRightLimbs(other, large.Exponent - small.Exponent);
    WideNumber<N> result;
    result.Negative = large.Negative;
    int exponent = large.Exponent;
    if (large.Negative == small.Negative) {
        const std::uint64_t carry = wide::AddLimbs(sum, other);
        if (carry != 0) {
            wide::ShiftRightLimbs(sum, 1);
            sum[0] |= std::uint64_t{1} << 63;
            ++exponent;
        }
    } else {
        wide::SubtractLimbs(sum, other);
        exponent -= wide::NormalizeLimbs(sum);
    }
    bool zero = true;
    for (int i = 0; i < N; ++i) {
        result.Limbs[i] = sum[i];
        zero = zero && sum[i] == 0;
    }
    if (zero && sum[N] == 0) return WideNumber<N>{};
    result.Exponent = exponent;
    return result;
}

template <int N>
WideNumber<N> Subtract(const WideNumber<N>& a, const WideNumber<N>& b) {
    return Add(a, Negate(b));
}

template <int N>
WideNumber<N> Multiply(const WideNumber<N>& a, const WideNumber<N>& b) {
    if (IsZero(a) || IsZero(b)) return WideNumber<N>{};
    std::uint64_t product[2 * N] = {};
    for (int i = N - 1; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int j = N - 1; j >= 0; --j) {
            const WordPair part = MultiplyWords(a.Limbs[i], b.Limbs[j]);
            std::uint64_t& cell = product[i + j + 1];
            const std::uint64_t low = cell + part.Low;
            std::uint64_t high = part.High + static_cast<std::uint64_t>(low < cell);
            const std::uint64_t withCarry = low + carry;
            high += static_cast<std::uint64_t>(withCarry < low);
            cell = withCarry;
            carry = high;
        }
        product[i] += carry;
    }
    WideNumber<N> result;
    result.Negative = a.Negative != b.Negative;
    // Both fractions lie in [1/2, 1): the product in [1/4, 1).
    const int shift = wide::NormalizeLimbs(product);
    for (int i = 0; i < N; ++i) result.Limbs[i] = product[i];
    result.Exponent = a.Exponent + b.Exponent - shift;
    return result;
}

// x * m for a whole number m > 0.
template <int N>
WideNumber<N> MultiplySmall(const WideNumber<N>& x, std::uint64_t m) {
    if (IsZero(x) || m == 0) return WideNumber<N>{};
    std::uint64_t product[N + 1] = {};
    std::uint64_t carry = 0;
    for (int i = N - 1; i >= 0; --i) {
        const WordPair part = MultiplyWords(x.Limbs[i], m);
        const std::uint64_t low = part.Low + carry;
        carry = part.High + static_cast<std::uint64_t>(low < part.Low);
        product[i + 1] = low;
    }
    product[0] = carry;
    WideNumber<N> result;
    result.Negative = x.Negative;
    const int shift = wide::NormalizeLimbs(product);
    for (int i = 0; i < N; ++i) result.Limbs[i] = product[i];
    result.Exponent = x.Exponent + 64 - shift;
    return result;
}

// x / d for a whole number d > 0.
template <int N>
WideNumber<N> DivideSmall(const WideNumber<N>& x, std::uint64_t d) {
    if (IsZero(x)) return x;
    // Long division of the N limbs and one more limb of zeros, a limb at a
    // time.
    std::uint64_t quotient[N + 1] = {};
    std::uint64_t remainder = 0;
    for (int i = 0; i <= N; ++i) {
        const std::uint64_t word = i < N ? x.Limbs[i] : 0;
        // (remainder 2^64 + word) / d: the remainder stays below d, so the
        // quotient fits in 64 bits.
#if defined(__SIZEOF_INT128__)
        const unsigned __int128 dividend = (static_cast<unsigned __int128>(remainder) << 64) | word;
        const auto q = static_cast<std::uint64_t>(dividend / d);
        remainder = static_cast<std::uint64_t>(dividend % d);
#else
        std::uint64_t q = 0;
        for (int bit = 63; bit >= 0; --bit) {
            const bool top = (remainder >> 63) != 0;
            remainder = (remainder << 1) | ((word >> bit) & 1);
            q <<= 1;
            if (top || remainder >= d) {
                remainder -= d;
                q |= 1;
            }
        }
#endif
        quotient[i] = q;
    }
    WideNumber<N> result;
    result.Negative = x.Negative;
    const int shift = wide::NormalizeLimbs(quotient);
    for (int i = 0; i < N; ++i) result.Limbs[i] = quotient[i];
    result.Exponent = x.Exponent - shift;
    return result;
}

// a / b, b not zero: the quotient truncated toward zero to N limbs.
template <int N>
WideNumber<N> Divide(const WideNumber<N>& a, const WideNumber<N>& b) {
    if (IsZero(a)) return a;
    // Restoring division of the fractions, one bit at a time: the
    // remainder is kept below b's fraction (times two before each step).
    std::uint64_t remainder[N + 1] = {};
    std::uint64_t divisor[N + 1] = {};
    for (int i = 0; i < N; ++i) {
        remainder[i + 1] = a.Limbs[i];
        divisor[i + 1] = b.Limbs[i];
    }
    std::uint64_t quotient[N + 1] = {};
    // 64 N + 64 bits of the quotient: the first may be 0 (when the
    // fraction of a is below that of b), so N limbs stay full.
    for (int bit = 0; bit < 64 * (N + 1); ++bit) {
        quotient[bit / 64] <<= 1;
        if (wide::CompareLimbs(remainder, divisor) >= 0) {
            wide::SubtractLimbs(remainder, divisor);
            quotient[bit / 64] |= 1;
        }
        wide::AddLimbs(remainder, remainder);
    }
    // The first quotient bit has weight 2^0: the quotient of the fractions
    // lies in (1/2, 2).
    WideNumber<N> result;
    result.Negative = a.Negative != b.Negative;
    const int shift = wide::NormalizeLimbs(quotient);
    for (int i = 0; i < N; ++i) result.Limbs[i] = quotient[i];
    result.Exponent = a.Exponent - b.Exponent + 1 - shift;
    return result;
}

// -1, 0 or 1 as |a| < |b|, |a| == |b| or |a| > |b|.
template <int N>
int CompareMagnitudes(const WideNumber<N>& a, const WideNumber<N>& b) {
    const bool aZero = IsZero(a), bZero = IsZero(b);
    if (aZero || bZero) return aZero == bZero ? 0 : (aZero ? -1 : 1);
    if (a.Exponent != b.Exponent) return a.Exponent < b.Exponent ? -1 : 1;
    return wide::CompareLimbs(a.Limbs, b.Limbs);
}

// ---- Rounding to Extended -----------------------------------------------

namespace wide {

// The value (-1)^negative * limbs (a whole number of M limbs, any
// leading zeros) * 2^scale, rounded to the nearest Extended, ties to even,
// denormals included; beyond the largest Extended, infinity.
template <int M>
Extended RoundLimbs(bool negative, std::uint64_t (&limbs)[M], int scale) {
    const int shift = NormalizeLimbs(limbs);
    const std::uint16_t sign = negative ? 0x8000u : 0;
    bool any = false;
    for (int i = 0; i < M; ++i) any = any || limbs[i] != 0;
    if (!any) return FromBits(0, sign);
    // Now value = 0.limbs * 2^exponent.
    const int exponent = scale + 64 * M - shift;
    // The unit of the result's last place: 2^(exponent - 64) for a normal
    // result (64 significant bits), never below 2^-16445.
    constexpr int Bias = 16383;
    int keep = 64;
    const int lowest = exponent - 64;
    if (lowest < -16445) keep = 64 - (-16445 - lowest);
    if (keep < 0) return FromBits(0, sign);  // below half the smallest denormal
    // The kept bits, the rounding bit and whether anything below is set.
    std::uint64_t kept = keep == 0 ? 0 : limbs[0] >> (64 - keep);
    const int roundPosition = keep;  // bit index from the top, 0-based
    const bool roundBit = ((limbs[roundPosition / 64] >> (63 - roundPosition % 64)) & 1) != 0;
    bool sticky = false;
    const int below = roundPosition + 1;  // the first bit below the rounding bit
    for (int i = 0; i < M; ++i) {
        if (64 * i + 63 < below) continue;
        const int inside = 64 * i + 64 - below;  // bits of this word at or past it
        const std::uint64_t word =
            inside >= 64 ? limbs[i] : limbs[i] & ((std::uint64_t{1} << inside) - 1);
        sticky = sticky || word != 0;
    }
    int resultExponent = exponent - 1;  // of the top bit, for a normal result
    if (roundBit && (sticky || (kept & 1) != 0)) {
        ++kept;
        if (keep == 64 && kept == 0) {  // carried out of 64 bits
            kept = std::uint64_t{1} << 63;
            ++resultExponent;
        }
        // A denormal that rounds up to 2^keep is still right as it stands:
        // at the smallest normal the integer bit appears on its own.
    }
    if (keep == 64) {
        if (resultExponent + Bias >= 0x7FFF) return FromBits(std::uint64_t{1} << 63, sign | 0x7FFFu);
        return FromBits(kept, static_cast<std::uint16_t>(sign | (resultExponent + Bias)));
    }
    // A denormal: the mantissa counts units of 2^-16445; it becomes the
    // smallest normal when it reaches 2^63.
    if ((kept >> 63) != 0) return FromBits(kept, static_cast<std::uint16_t>(sign | 1));
    return FromBits(kept, sign);
}

}  // namespace wide

// x rounded to the nearest Extended, ties to even, as its value stands.
template <int N>
Extended RoundNearest(const WideNumber<N>& x) {
    std::uint64_t limbs[N + 1] = {};
    for (int i = 0; i < N; ++i) limbs[i + 1] = x.Limbs[i];
    return wide::RoundLimbs(x.Negative, limbs, x.Exponent - 64 * N);
}

// Rounds x to the nearest Extended when every value within errorUnits
// units of x's last place rounds to the same Extended, and returns
// whether it did. The two ends of that interval are formed exactly (one
// limb more for a carry) and rounded.
template <int N>
bool RoundIfDecided(const WideNumber<N>& x, std::uint64_t errorUnits, Extended& result) {
    if (IsZero(x)) return false;
    std::uint64_t low[N + 1] = {};
    std::uint64_t high[N + 1] = {};
    std::uint64_t error[N + 1] = {};
    for (int i = 0; i < N; ++i) low[i + 1] = high[i + 1] = x.Limbs[i];
    error[N] = errorUnits;
    // x's fraction is at least 2^(64N - 1) units, far above any error a
    // caller can name, so the lower end stays positive.
    wide::SubtractLimbs(low, error);
    wide::AddLimbs(high, error);
    const int scale = x.Exponent - 64 * N;
    const Extended lower = wide::RoundLimbs(x.Negative, low, scale);
    const Extended upper = wide::RoundLimbs(x.Negative, high, scale);
    const ExtendedBits a = BitsOf(lower), b = BitsOf(upper);
    if (a.Mantissa != b.Mantissa || a.SignExponent != b.SignExponent) return false;
    result = lower;
    return true;
}

}  // namespace calculex::mathkit::internal
