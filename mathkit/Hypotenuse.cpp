// SPDX-License-Identifier: MIT
// Hypotenuse: the square root of a*a + b*b, correctly rounded.
//
// Method. An infinite side gives infinity. Otherwise the two squares and
// their sum are formed as the plain products and sum first, with no
// scaling: a square or a sum that overflows stops the program with the
// overflow stop (205) right there (with the traps off it gives infinity).
// Then s = sqrt(S), S = a^2 + b^2 exactly, is found in three ranges:
//  - S from 2^-16000 to 2^16000 (the sum as formed): r = sqrt(sum)
//    rounded, and one Newton step from the exact square of r,
//    c = (S - r^2) / (2 r), with S and r^2 each as exact pairs (Dekker's
//    product, Knuth's two-sum). s lies within a bound E of r + c (below).
//    If r + (c + E) and r + (c - E) round to the same Extended, that is
//    the nearest to s. Otherwise s lies within E of the midpoint m
//    between those two neighbours, and the sign of S - m^2, worked out
//    exactly in whole-number arithmetic (WideNumber.hpp: a^2, b^2 and m^2
//    have at most 130 bits each), tells which neighbour is nearer, or that
//    s is m itself (a^2 + b^2 = m^2 happens: 65-bit whole hypotenuses of
//    64-bit legs), which rounds to the even one. Near the top of the
//    range the exact products are formed on a, b and r times 2^-64, where
//    the split halves cannot round past the largest Extended.
//  - a sum below 2^-16000 with a side of 2^-16382 or more: the same on
//    a and b times 2^12000 (exact), whose squares are normal numbers; the
//    result, at least that side, is scaled back exactly.
//  - both sides below 2^-16382 (denormals): a = A 2^-16445 and b =
//    B 2^-16445 with whole A, B below 2^63, and the result is the whole
//    number nearest to sqrt(A^2 + B^2) times 2^-16445 (an Extended
//    whether it is below 2^63 or not). That whole number n is the one with
//    n^2 - n < A^2 + B^2 <= n^2 + n; 128-bit whole-number arithmetic
//    finds it from the root of the sum rounded, which is within one.
//
// Error of r + c (first range; Gappa checks it, mathkit/proofs/
// HypotenuseCorrection.g). u = 2^-64, the largest relative rounding error.
//  - sum = S (1 + t), |t| <= 2u + u^2 (two squares, one sum), and
//    r = sqrt(sum) (1 + u0), |u0| <= u: |r - s| <= (2u) s.
//  - s - r = (S - r^2) / (s + r) = c* (1 - (s - r) / (s + r)), c* =
//    (S - r^2) / (2 r): |s - r - c*| <= |c*| 2^-63.
//  - The pairs are exact; S1 - R1 (the rounded sum less the rounded
//    square of r) is exact (Sterbenz); the three additions after it
//    each err by at most u of a value below 2^-61 S: together below
//    2^-123.4 S. 0.5 / r and the product with it err by u each.
//  - |c - c*| <= 2^-124.4 S / r + 2^-62 |c*| <= 2^-124 s, and so
//    |r + c - s| <= 2^-123.8 s.
// E = r 2^-120 is more than that, and the roundings of c + E and c - E
// (below u |c| <= 2^-126 s) keep r + (c + E) above s and r + (c - E)
// below it, so both ends round to the result whenever they agree. Parts
// of the scaled sides near the top that fall below the denormals change
// S by less than 2^-30000 of it. The test fails only within 2^-119 of a
// midpoint: about one random pair in 2^55.
//
// Special cases: Hypotenuse(3, 4) and Hypotenuse(-3, 4) are exactly 5,
// Hypotenuse(0, 0) is 0; an infinite side gives infinity, whatever the
// other side (a NaN apart).
// Stops with the invalid-operation stop (207) for a NaN (or an encoding the
// FPU does not take as a number).

#include <cstdint>
#include <limits>

#include "ExactProduct.hpp"
#include "KitConstants.hpp"
#include "WideNumber.hpp"
#include "calculex/mathkit/Hyperbolic.hpp"

namespace calculex::mathkit {

namespace {

constexpr Extended SmallestNormal = 0x8p-16385L;
constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();

// The nearer of the neighbours lower < upper to sqrt(a^2 + b^2), which
// lies between them: the sign of a^2 + b^2 - m^2, m half way, exactly.
Extended NearerNeighbour(Extended a, Extended b, Extended lower, Extended upper) {
    using Wide = internal::WideNumber<4>;
    const Wide wa = internal::WideFromExtended<4>(a), wb = internal::WideFromExtended<4>(b);
    const Wide midpoint = internal::Scale(
        internal::Add(internal::WideFromExtended<4>(lower), internal::WideFromExtended<4>(upper)),
        -1);
    // a^2 - m^2 first: both have at most 130 bits and nearly the same
    // exponent, so the difference is exact; adding b^2 then keeps the
    // sign (and an exact zero) whatever the truncation drops.
    const Wide difference =
        internal::Add(internal::Subtract(internal::Multiply(wa, wa),
                                         internal::Multiply(midpoint, midpoint)),
                      internal::Multiply(wb, wb));
    if (internal::IsZero(difference)) {
        return (BitsOf(lower).Mantissa & 1) == 0 ? lower : upper;
    }
    return difference.Negative ? lower : upper;
}

// a^2 as an exact pair (Dekker's product, its two cross terms as one).
[[gnu::always_inline]] inline internal::ExactResult ExactSquare(Extended a) {
    Extended high, low;
    internal::Split(a, high, low);
    const Extended rounded = a * a;
    return {rounded, ((high * high - rounded) + 2 * (high * low)) + low * low};
}

// sqrt(a^2 + b^2) for a sum of the plain squares from 2^-16000 to the
// largest Extended; Scaled: the exact products formed on a, b and the
// root times 2^-64.
template <bool Scaled>
[[gnu::always_inline]] inline Extended Rounded(Extended a, Extended b, Extended sum) {
    const Extended root = SquareRoot(sum);
    Extended x = a, y = b, z = root;
    if constexpr (Scaled) {
        x *= 0x1p-64L;
        y *= 0x1p-64L;
        z *= 0x1p-64L;
    }
    // The reciprocal goes on beside the rest.
    const Extended halfInverse = 0.5L / z;
    const internal::ExactResult squareA = ExactSquare(x);
    const internal::ExactResult squareB = ExactSquare(y);
    const internal::ExactResult total = internal::ExactSum(squareA.Rounded, squareB.Rounded);
    const Extended totalRest = total.Error + (squareA.Error + squareB.Error);
    // S - z^2 with z = high + low split in halves: total - high^2 and then
    // less 2 high low are exact (Sterbenz: each pair within a factor 2),
    // and only the last two steps round, on values below 2^-61 S.
    Extended high, low;
    internal::Split(z, high, low);
    const Extended excess =
        (((total.Rounded - high * high) - 2 * (high * low)) - low * low) + totalRest;
    Extended correction = excess * halfInverse;
    if constexpr (Scaled) correction *= 0x1p64L;
    const Extended bound = root * 0x1p-120L;
    const Extended upper = root + (correction + bound);
    const Extended lower = root + (correction - bound);
    if (upper == lower) [[likely]] return upper;
    return NearerNeighbour(Abs(a), Abs(b), lower, upper);
}

// The whole number nearest to sqrt(A^2 + B^2) for A, B below 2^63, times
// 2^-16445: the hypotenuse of two denormals.
Extended DenormalHypotenuse(Extended a, Extended b) {
    const std::uint64_t wholeA = BitsOf(a).Mantissa, wholeB = BitsOf(b).Mantissa;
    const internal::WordPair squareA = internal::MultiplyWords(wholeA, wholeA);
    const internal::WordPair squareB = internal::MultiplyWords(wholeB, wholeB);
    // A^2 + B^2 below 2^127: no carry out.
    const std::uint64_t low = squareA.Low + squareB.Low;
    const std::uint64_t high = squareA.High + squareB.High + (low < squareA.Low ? 1 : 0);
    if (high == 0 && low == 0) return 0;
    // The root of the sum rounded, truncated to a whole number: within one
    // of the one sought.
    const Extended estimate =
        SquareRoot(static_cast<Extended>(high) * 0x1p64L + static_cast<Extended>(low));
    const ExtendedBits bits = BitsOf(estimate);
    const int exponent = (bits.SignExponent & 0x7fff) - 16383;
    std::uint64_t n = bits.Mantissa >> (63 - exponent);
    // (high, low) compared with n^2 + n and n^2 - n, in 128 bits.
    auto compare = [&](std::uint64_t m, bool plus) {
        internal::WordPair square = internal::MultiplyWords(m, m);
        if (plus) {
            const std::uint64_t sumLow = square.Low + m;
            square.High += sumLow < m ? 1 : 0;
            square.Low = sumLow;
        } else {
            square.High -= square.Low < m ? 1 : 0;
            square.Low -= m;
        }
        if (high != square.High) return high < square.High ? -1 : 1;
        return low == square.Low ? 0 : (low < square.Low ? -1 : 1);
    };
    while (compare(n, true) > 0) ++n;          // above n^2 + n: n too small
    while (compare(n, false) <= 0) --n;        // at or below n^2 - n: n too large
    return FromBits(n, (n >> 63) != 0 ? 1 : 0);
}

}  // namespace

Extended Hypotenuse(const Extended& a, const Extended& b) {
    // Infinities and NaNs (and the encodings that are neither but share
    // their exponent) first, from the encoding: an infinite side must not
    // reach the squares, where the other side might overflow.
    constexpr std::uint16_t Top = 0x7fff;
    if ((BitsOf(a).SignExponent & Top) == Top || (BitsOf(b).SignExponent & Top) == Top)
        [[unlikely]] {
        if (IsNaN(a) || IsNaN(b)) return internal::RaiseInvalid();
        return Infinity;
    }
    const Extended squareA = a * a;
    const Extended squareB = b * b;
    const Extended sum = squareA + squareB;
    // Not finite: an overflow (the stop with the traps on), or an
    // encoding that is no number (the invalid-operation stop).
    if (!IsFinite(sum)) [[unlikely]] return sum;
    if (sum >= 0x1p-16000L) [[likely]] {
        if (sum <= 0x1p16000L) [[likely]] return Rounded<false>(a, b, sum);
        return Rounded<true>(a, b, sum);
    }
    const Extended x = Abs(a), y = Abs(b);
    if (x < SmallestNormal && y < SmallestNormal) return DenormalHypotenuse(x, y);
    constexpr Extended Up = 0x1p12000L, Down = 0x1p-12000L;
    const Extended scaledA = x * Up, scaledB = y * Up;
    return Rounded<false>(scaledA, scaledB, scaledA * scaledA + scaledB * scaledB) * Down;
}

}  // namespace calculex::mathkit
