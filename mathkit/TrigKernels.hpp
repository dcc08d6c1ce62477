// SPDX-License-Identifier: MIT
#pragma once
// Sine and cosine to some 13 bits more than Extended holds, and the
// reduction of an angle by multiples of pi/2, for the tangent and for the
// residuals of the inverse cosine and sine. Nothing here calls the C
// library, so the kit's functions need no change of the control word;
// every operation is on finite numbers of moderate size, so none can trap.
//
// Kernels, each from the nearest table point a = k/128 (sin a and cos a
// to about 2^-117, and in halves of 32 bits) and the angle addition
// formulas with the short series of sin r and cos r, |r| <= 1/256:
//   sin(a + r) = sin a + cos a r + (sin a (cos r - 1) + cos a (sin r - r)),
//   cos(a + r) = cos a - sin a r + (cos a (cos r - 1) - sin a (sin r - r)).
// The leading sum (the table value and its first-order change, whose
// product is exact) is formed exactly (Knuth's fast two-sum); the terms
// after it are below 2^-15.7 of the result, its largest ones in Extended,
// the rest in double (53 bits are enough there, and the x87 takes twice as
// long for each step). The result is High + Low, Low up to 2^-15.7 of
// High, left for the caller to round:
//  - PreciseSinCos: high + low with |high| <= 0.79 (the tangent's reduced
//    angle), r = high - a of up to 64 bits, the products by Dekker's
//    method; both within 2^-77 (the Error block of Tangent.cpp).
//  - ShortSine and ShortCosine: a double c of at most 32 bits in 0..1.02
//    (the searches' centres), whose r has at most 32 bits, so the products
//    with the halves are exact as they stand; the sine within 2^-78, the
//    cosine in double within 2^-50 (the Error block of ArcSin.cpp).
// Their series' cuts are checked by mathkit/proofs/TrigSeries.sollya.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ExactProduct.hpp"
#include "KitConstants.hpp"
#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

struct SineAndCosine {
    DoubleLength Sine;
    DoubleLength Cosine;
};

// One point of the sine and cosine table.
struct SineCosine {
    Extended SineHigh;    // sin a, the Extended nearest
    Extended CosineHigh;  // cos a, the Extended nearest
    double SineLow;       // sin a - SineHigh, the double nearest
    double CosineLow;     // cos a - CosineHigh, the double nearest
    double Sine;          // sin a and cos a, the double nearest, for the
    double Cosine;        // small terms
    Extended SineHalf;    // SineHigh and CosineHigh to 32 bits, nearest:
    Extended CosineHalf;  // their products with 32-bit numbers are exact
    double SineTail;      // SineHigh - SineHalf and CosineHigh - CosineHalf,
    double CosineTail;    // exactly (at most 32 bits each)
};

// The generated tables (TrigTables.cpp, written by tools/MakeTables.cpp).
// k/128 for k = 0..131: up to 0.79 for the reduced angles, 1.02 for the
// searches' centres.
inline constexpr int SineCosineEntries = 132;
extern const SineCosine SineCosineTable[SineCosineEntries];
extern const Extended HalfPiParts[4];
inline constexpr int TwoOverPiWords = 300;
extern const std::uint64_t TwoOverPiBits[TwoOverPiWords];
inline constexpr int QuarterPiWords = 20;
extern const std::uint64_t QuarterPiBits[QuarterPiWords];

// For the first guess of arcsin s: at a = j/64 (j = 0..55) the Taylor
// coefficients of arcsin, c_0 = arcsin a to c_7, each the double nearest.
struct ArcSinPoint {
    double Coefficients[8];
};
inline constexpr int ArcSinPoints = 56;
extern const ArcSinPoint ArcSinTable[ArcSinPoints];

namespace kernel {

// Taylor coefficients of the sine and cosine.
inline constexpr Extended S3 = -1.0_X / 6;
inline constexpr double S5 = 1.0 / 120;
inline constexpr double S7 = -1.0 / 5040;
inline constexpr double C4 = 1.0 / 24;
inline constexpr double C6 = -1.0 / 720;

// Adding 1.5 * 2^63 rounds a number below 2^62 to a whole number, adding
// 1.5 * 2^56 one below 2^55 to a multiple of 1/128.
inline constexpr Extended RoundingShift = 0x1.8p63_X;
inline constexpr Extended PointShift = 0x1.8p56_X;

// The low eight bits of a double's mantissa: after adding 1.5 * 2^(52 - n)
// to a number below 4 they count its nearest multiple of 2^-n (a table
// index at once, without a conversion to a whole number).
[[gnu::always_inline]] inline int LowBits(double shifted) {
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<int>(bits & 0xff);
}

// The kernel to 2^-77 (Error, in the tangent's terms, Tangent.cpp): at
// a = k/128 nearest high (k = 0 included: sin a = 0, cos a = 1), r = high
// - a exact and |r| <= 1/256 (in halves r1 + r2 of 32 bits each),
//   sin(a + R) = sin a + cos a r + [cos a low - sin a r low + sin a v +
//                cos a u],
//   cos(a + R) = cos a - sin a r + [-sin a low - cos a r low + cos a v -
//                sin a u],
// R = r + low, u = sin r - r, v = cos r - 1. The halves' products with
// r1 are exact and summed exactly with sin a and cos a (fast two-sum:
// |sin a| >= 2^-7 > |r| unless sin a = 0, cos a > 0.7); the halves'
// products with r2 are exact too, the tails' (below 2^-32 of sin a and
// cos a) go in double; the bracket is below 2^-15.7 of the result, and its two largest
// terms, sin a v and cos a v, are formed in Extended from z = r^2
// rounded; the rest in double. u and v are their Taylor series to r^7
// and r^8.
[[gnu::always_inline]] inline SineAndCosine PreciseFromTable(const SineCosine& entry, Extended r,
                                                             Extended low) {
    // r = r1 + r2 in halves of 32 bits (Veltkamp's split): the halves'
    // products with r1 and r2 are exact, the tails' products go in double.
    Extended r1, r2;
    Split(r, r1, r2);
    const ExactResult sine = FastExactSum(entry.SineHigh, entry.CosineHalf * r1);
    const ExactResult cosine = FastExactSum(entry.CosineHigh, -(entry.SineHalf * r1));
    const Extended z = r * r;
    const double rd = static_cast<double>(r), zd = static_cast<double>(z), ld = static_cast<double>(low);
    // v = -z/2 + z^2 (1/24 - z/720 + z^2/40320), u = r z (-1/6) + r z^2
    // (1/120 - z/5040): the leading terms in Extended.
    const Extended v = -0.5_X * z + zd * zd * (C4 + zd * (C6 + zd * (1.0 / 40320)));
    const Extended u = (r * z) * S3 + rd * (zd * zd) * (S5 + zd * S7);
    const double sineSmall = (entry.SineLow + rd * (entry.CosineTail + entry.CosineLow)) +
                             ld * (entry.Cosine - entry.Sine * rd);
    const double cosineSmall = (entry.CosineLow - rd * (entry.SineTail + entry.SineLow)) -
                               ld * (entry.Sine + entry.Cosine * rd);
    const Extended sineRest = ((sine.Error + entry.CosineHalf * r2) + sineSmall) +
                              (entry.SineHigh * v + entry.CosineHigh * u);
    const Extended cosineRest = ((cosine.Error - entry.SineHalf * r2) + cosineSmall) +
                                (entry.CosineHigh * v - entry.SineHigh * u);
    return {{sine.Rounded, sineRest}, {cosine.Rounded, cosineRest}};
}

// sin c at a double c = a + r in 0..1.02 of at most 32 significant bits,
// to 2^-78 (the Error block of ArcSin.cpp): then r is a multiple of 2^-39
// below 2^-8 (or c itself, where a = 0), of at most 32 bits, so the
// half's product cos a r and z = r^2 are exact in Extended, and the rest
// of cos a times r goes in double. Otherwise as PreciseFromTable, the sum
// of the rest ordered so that only its last addition rounds at its own
// size.
[[gnu::always_inline]] inline DoubleLength ShortSine(const SineCosine& entry, double rd) {
    const Extended r = rd;
    const ExactResult sine = FastExactSum(entry.SineHigh, entry.CosineHalf * r);
    const Extended halfSquare = 0.5_X * (r * r);  // z / 2, exact
    const Extended cube = (r * (r * r)) * S3;    // -r^3 / 6
    const double zd = rd * rd;
    const double vTail = zd * zd * (C4 + zd * (C6 + zd * (1.0 / 40320)));
    const double uTail = rd * (zd * zd) * (S5 + zd * S7);
    // The double parts: the tails of cos a times r and of sin a times
    // -z/2, and the series after their leading terms.
    const double small = (entry.SineLow + rd * (entry.CosineTail + entry.CosineLow)) +
                         ((entry.Sine * vTail - entry.SineLow * (0.5 * zd)) + entry.Cosine * uTail);
    return {sine.Rounded,
            ((sine.Error + small) + entry.CosineHigh * cube) - entry.SineHigh * halfSquare};
}

// cos c at the same c, in double within 2^-50 of it, relative: the
// Taylor series of cos(a + r) to r^5 from the table's doubles (what it
// leaves out is below 2^-57), |r| up to 2^-8 (1 + 2^-24).
[[gnu::always_inline]] inline double ShortCosine(const SineCosine& entry, double rd) {
    const double s = entry.Sine, c = entry.Cosine, square = rd * rd;
    // Estrin's scheme: three pairs at once, then r^2 twice.
    const double first = c - s * rd;
    const double second = -0.5 * c + ((1.0 / 6) * s) * rd;
    const double third = (1.0 / 24) * c - ((1.0 / 120) * s) * rd;
    return first + square * (second + square * third);
}

}  // namespace kernel

// sin(high + low) and cos(high + low) for |high| <= 0.79, |low| <= 2^-63
// |high|, to 2^-77 (kernel::PreciseFromTable): each Low below 2^-15.7 of
// its High.
[[gnu::always_inline]] inline SineAndCosine PreciseSinCos(Extended high, Extended low) {
    const Extended sign = high < 0 ? -1 : 1;
    const Extended magnitude = sign * high;
    const Extended point = (magnitude + kernel::PointShift) - kernel::PointShift;
    const SineCosine& entry = SineCosineTable[static_cast<int>(static_cast<double>(point) * 128)];
    const SineAndCosine value = kernel::PreciseFromTable(entry, magnitude - point, sign * low);
    return {{sign * value.Sine.High, sign * value.Sine.Low}, value.Cosine};
}

// The residual sin t - s or cos t - x of the inverse sine's and cosine's
// searches, at angles t near a centre c, from sin c and cos c: with
// h = t - c (exact, or to 2^-128 when c is a double-length value) and |h|
// below 2^-32.9 c (the centre is the first guess to 32 bits),
//   sin(c + h) - s = (sin c - s) + h cos c - (h^2 / 2) sin c,
//   cos(c + h) - x = (cos c - x) - h sin c - (h^2 / 2) cos c,
// within the error of sin c (or cos c), 2^-82.9 c (the slope, to 2^-50:
// ShortCosine, times h) and 2^-95 c (the product's rounding, the square's
// term and the terms of h^3 on, below |h|^3 / 6; the Error block of
// ArcSin.cpp). (A centre
// that is no Extended, c + c2 in double length, is Centre = c with the
// rest's first-order term, -c2 cos c or c2 sin c, taken into Rest: the
// second-order terms it leaves out are below 2^-64 |h|.)
struct LocalResidual {
    Extended Centre;
    Extended Offset;         // sin c - s or cos c - x, rounded: exact
    Extended Rest;           // the rest of it
    Extended Slope;          // cos c or -sin c, rounded
    Extended HalfCurvature;  // sin c / 2 or cos c / 2

    [[gnu::always_inline]] Extended operator()(Extended t) const {
        const Extended h = t - Centre;
        return (Offset + Slope * h) + (Rest - HalfCurvature * (h * h));
    }
};

// sqrt((1 - m) / 2) in double length for 1/2 <= m <= 1, where 1 - m and
// the halving are exact: the root rounded, and the rest from its exact
// square.
inline DoubleLength HalfAngleSine(Extended m) {
    const Extended w = (1 - m) / 2;
    const Extended root = SquareRoot(w);
    if (root == 0) return {0, 0};
    const ExactResult square = ExactProduct(root, root);
    return {root, ((w - square.Rounded) - square.Error) / (2 * root)};
}

// An angle reduced by a whole multiple of pi/2: x = Quadrant pi/2 + High +
// Low (mod 2 pi), with |High| at most pi/4 and a little more, High + Low
// within 2^-88 of the exact remainder relative to it (TrigReduction.cpp;
// the accuracy test measures 2^-101.5 at worst, below 2^23 where pi/2 is
// cut after 184 bits).
struct ReducedAngle {
    int Quadrant;  // 0..3
    Extended High;
    Extended Low;
};

// From 2^23 on: by the bits of 2/pi that matter at the exponent of x, in
// whole-number arithmetic (Payne and Hanek's method; TrigReduction.cpp).
ReducedAngle ReduceHuge(Extended x);

// Below 2^23 (and above pi/4) by four parts of pi/2, the first three of 40
// bits, so that their products with the multiple are exact (Cody and
// Waite; TrigReduction.cpp has the error): inlined into the tangent, whose
// arguments mostly take it.
[[gnu::always_inline]] inline ReducedAngle ReduceModerate(Extended x) {
    constexpr Extended TwoOverPi = 0xa.2f9836e4e441529p-4_X;
    const Extended k = (x * TwoOverPi + kernel::RoundingShift) - kernel::RoundingShift;
    const int quadrant = static_cast<int>(static_cast<double>(k)) & 3;
    const Extended first = x - k * HalfPiParts[0];
    const ExactResult second = ExactSum(first, -(k * HalfPiParts[1]));
    const ExactResult third = ExactSum(second.Rounded, -(k * HalfPiParts[2]));
    const Extended rest = (second.Error + third.Error) - k * HalfPiParts[3];
    const ExactResult value = ExactSum(third.Rounded, rest);
    return {quadrant, value.Rounded, value.Error};
}

// For every finite x >= 0: x itself up to pi/4, then ReduceModerate, and
// from 2^23 on ReduceHuge.
[[gnu::always_inline]] inline ReducedAngle ReduceHalfPi(Extended x) {
    constexpr Extended QuarterPi = HalfPi / 2;
    if (x <= QuarterPi) return {0, x, 0};
    if (x < 0x1p23_X) return ReduceModerate(x);
    return ReduceHuge(x);
}

// The first guess of arcsin s for 0 <= s <= 0.86, within 2^-39.5 of it,
// relative: the Taylor polynomial of degree 7 at the nearest a = j/64
// (|s - a| at most 1/128), by Estrin's scheme. In double: the guess needs
// no more, and one Newton step takes it to 2^-70.
[[gnu::always_inline]] inline double ArcSinEstimate(double s) {
    constexpr double PointShift = 0x1.8p46;  // rounds to a multiple of 1/64
    const double shifted = s + PointShift;
    const double d = s - (shifted - PointShift);
    const double* c = ArcSinTable[kernel::LowBits(shifted)].Coefficients;
    const double d2 = d * d;
    const double d4 = d2 * d2;
    return ((c[0] + c[1] * d) + d2 * (c[2] + c[3] * d)) +
           d4 * ((c[4] + c[5] * d) + d2 * (c[6] + c[7] * d));
}

}  // namespace calculex::mathkit::internal
