// SPDX-License-Identifier: MIT
// Hypotenuse: the square root of a*a + b*b, correctly rounded.
//
// Method. An infinite side gives infinity. Otherwise the two squares and
// their sum are formed as the plain products and sum first, with no
// scaling: a square or a sum that overflows stops the program with the
// overflow stop (205) right there (with the traps off it gives infinity).
// Then s = sqrt(S), S = a^2 + b^2 exactly, is found in three ranges:
//  - a sum from 2^-16000 to the largest Extended: r = sqrt(sum) rounded
//    (2^e <= r < 2^(e + 1)), and one Newton step from it,
//    c = (S - r^2) / (2 r), with S - r^2 in whole-number arithmetic: the
//    three squares of the 64-bit mantissas (MultiplyWords), the sides'
//    shifted to the units U = 2^(2e - 126) of r^2. s lies within a bound
//    E of r + c (below). If r + (c + E) and r + (c - E) round to the same
//    Extended, that is the nearest to s. Otherwise s lies within E of the
//    midpoint m between those two neighbours, and the sign of S - m^2,
//    worked out exactly in whole-number arithmetic (WideNumber.hpp: a^2,
//    b^2 and m^2 have at most 130 bits each), tells which neighbour is
//    nearer, or that s is m itself (a^2 + b^2 = m^2 happens: 65-bit whole
//    hypotenuses of 64-bit legs), which rounds to the even one.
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
// Error of r + c (first range). u = 2^-64, the largest relative rounding
// error of an Extended operation. Gappa checks steps 2 to 5 from step 1's
// bound (mathkit/proofs/HypotenuseStep.g).
//  1. sum = S (1 + t) with |t| <= 2u + u^2 (two squares, one sum), and
//     r = sqrt(sum) (1 + v) with |v| <= u: |r - s| <= 2^-62.99 s.
//  2. s - r = (S - r^2) / (s + r), so with c* = (S - r^2) / (2 r),
//     r + c* - s = (s - r)^2 / (2 r), below 2^-126 s.
//  3. The whole-number difference X lies within 2 U below (S - r^2) / U
//     (each side's square truncated), and is below 2^67 in magnitude, so
//     its lowest 128 bits are exact; X / 64 truncated is the excess, 64
//     excess U within 66 U <= 66 2^-126 r^2 of S - r^2.
//  4. 2^(2e - 120) (0.5 / r) rounds once (the power of two is exact), the
//     product with the excess once more.
//  5. Together |r + c - s| <= 2^-119.8 s.
// E = r 2^-118 is more than three times that bound, and the roundings of
// c + E and c - E (below u |c| <= 2^-126 s) keep r + (c + E) above s and
// r + (c - E) below it, so both ends round to the result whenever they
// agree; when they do not, E being far below half a unit in the last
// place, they are neighbours with s between them. Parts of the sides
// that the squares' shift drops are inside step 3's 2 U; a denormal side
// beside a sum of 2^-16000 or more adds less than U. The test fails only
// within 2^-117 of a midpoint: about one random pair in 2^53.
//
// Special cases: Hypotenuse(3, 4) and Hypotenuse(-3, 4) are exactly 5,
// Hypotenuse(0, 0) is 0; an infinite side gives infinity, whatever the
// other side (a NaN apart).
// Stops with the invalid-operation stop (207) for a NaN (or an encoding the
// FPU does not take as a number).

#include <cstdint>
#include <limits>

#include "KitConstants.hpp"
#include "WideNumber.hpp"
#include "calculex/mathkit/Hyperbolic.hpp"

namespace calculex::mathkit {

namespace {

constexpr Extended SmallestNormal = 0x8p-16385_X;
constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();

// Whether x is an infinity, a NaN or an encoding that is no number
// (pseudo-infinity, pseudo-NaN, unnormal: an exponent but no integer bit).
[[gnu::always_inline]] inline bool Special(const Extended& x) {
    const ExtendedBits bits = BitsOf(x);
    const unsigned exponent = bits.SignExponent & 0x7fffu;
    return exponent == 0x7fffu || (exponent != 0 && (bits.Mantissa >> 63) == 0);
}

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

// A side's mantissa and exponent: |a| = Mantissa 2^(Exponent - 63)
// (denormals and pseudo-denormals with the smallest exponent).
struct Parts {
    std::uint64_t Mantissa;
    int Exponent;
};
[[gnu::always_inline]] inline Parts PartsOf(const Extended& a) {
    const ExtendedBits bits = BitsOf(a);
    const int biased = bits.SignExponent & 0x7fff;
    return {bits.Mantissa, (biased == 0 ? 1 : biased) - 16383};
}

// m^2 2^-k, truncated to a whole number, modulo 2^128, for k >= 0.
[[gnu::always_inline]] inline internal::WordPair ShiftedSquare(std::uint64_t m, int k) {
    if (k >= 128) return {0, 0};
    const internal::WordPair square = internal::MultiplyWords(m, m);
    if (k >= 64) return {0, square.High >> (k - 64)};
    // (High << 1) << (63 - k): no shift by 64 when k is 0.
    return {square.High >> k, (square.Low >> k) | ((square.High << 1) << (63 - k))};
}

// sqrt(a^2 + b^2) for a sum of the plain squares from 2^-16000 to the
// largest Extended (Method, first range).
[[gnu::always_inline]] inline Extended Rounded(const Extended& a, const Extended& b,
                                               Extended sum) {
    const Extended root = SquareRoot(sum);
    const Parts x = PartsOf(a), y = PartsOf(b), z = PartsOf(root);
    // a^2 + b^2 - root^2 in units of 2^(2e - 126), e the root's exponent:
    // the root's square is its mantissa's, the sides' squares are shifted
    // right by 2 (e - their exponent) >= 0 bits, each losing less than a
    // unit. The difference is below 2^67 units, so its lowest 128 bits
    // are all there is to it.
    const internal::WordPair squareA = ShiftedSquare(x.Mantissa, 2 * (z.Exponent - x.Exponent));
    const internal::WordPair squareB = ShiftedSquare(y.Mantissa, 2 * (z.Exponent - y.Exponent));
    const internal::WordPair squareRoot = internal::MultiplyWords(z.Mantissa, z.Mantissa);
    std::uint64_t low = squareA.Low + squareB.Low;
    std::uint64_t high = squareA.High + squareB.High + (low < squareA.Low ? 1 : 0);
    high -= squareRoot.High + (low < squareRoot.Low ? 1 : 0);
    low -= squareRoot.Low;
    // Less 6 more bits, as a signed 64-bit number.
    const auto excess = static_cast<std::int64_t>((low >> 6) | (high << 58));
    // The Newton step excess 2^(2e - 120) / (2 root), the power of two
    // within the normal numbers for every root of this range.
    const Extended unit = FromBits(std::uint64_t{1} << 63,
                                   static_cast<std::uint16_t>(2 * z.Exponent - 120 + 16383));
    const Extended factor = unit * (0.5_X / root);
    const Extended correction = static_cast<Extended>(excess) * factor;
    const Extended bound = root * 0x1p-118_X;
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
        SquareRoot(static_cast<Extended>(high) * 0x1p64_X + static_cast<Extended>(low));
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
    // Infinities, NaNs and the encodings the FPU does not take as numbers
    // first, from the encoding: they must not reach the squares, where the
    // other side might overflow (an infinite side gives infinity, and the
    // invalid operation comes before any overflow).
    if (Special(a) || Special(b)) [[unlikely]] {
        if (IsNaN(a) || IsNaN(b)) return internal::RaiseInvalid();
        return Infinity;
    }
    const Extended squareA = a * a;
    const Extended squareB = b * b;
    const Extended sum = squareA + squareB;
    // Not finite: an overflow (the stop with the traps on), or an
    // encoding that is no number (the invalid-operation stop).
    if (!IsFinite(sum)) [[unlikely]] return sum;
    if (sum >= 0x1p-16000_X) [[likely]] return Rounded(a, b, sum);
    const Extended x = Abs(a), y = Abs(b);
    if (x < SmallestNormal && y < SmallestNormal) return DenormalHypotenuse(x, y);
    constexpr Extended Up = 0x1p12000_X, Down = 0x1p-12000_X;
    const Extended scaledA = x * Up, scaledB = y * Up;
    return Rounded(scaledA, scaledB, scaledA * scaledA + scaledB * scaledB) * Down;
}

}  // namespace calculex::mathkit
