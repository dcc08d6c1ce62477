// SPDX-License-Identifier: MIT
#pragma once
// Sine and cosine to a few bits more than Extended holds, and the reduction
// of an angle by multiples of pi/2, for the tangent and for the residuals
// of the inverse cosine and sine. Nothing here calls the C library, so the
// kit's functions need no change of the control word; every operation is
// on finite numbers of moderate size, so none can trap.
//
// Kernels: the argument is high + low with |high| at most 0.79 and |low|
// at most an ulp of high; the result is High + Low within 2^-69 of the
// exact value, relative (the accuracy test measures 2^-69.4 for the sine,
// 2^-71.8 for the cosine).
//  - sine below 15.5/128: the odd Taylor series, high + (low + high^3 P),
//    whose terms after high are below 2^-8 of it;
//  - otherwise the nearest table point a = k/128, with sin a and cos a
//    each to about 2^-117, and the angle addition formulas with the short
//    series of sin r and cos r for r = high - a (exact), at most 1/256:
//    sin(a + r) = sin a + cos a * r + (terms below 2^-16).
// The leading sum (high, or the table value and its first-order change)
// is formed exactly (Knuth's fast two-sum); the terms after it are below
// 2^-5 of the result, so their roundings cost at most 2^-70 of it. The
// result's Low is that exact error plus those terms, up to 2^-16 of High.
// The terms below 2^-16 of the result, but the largest, are summed in
// double: its 53 bits are enough there, and the x87 takes twice as long
// for each step. (The x87's latency is what the searches wait for.)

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
};

// The generated tables (TrigTables.cpp, written by tools/MakeTables.cpp).
// k/128 for k = 0..131: up to 0.79 for the reduced angles, 1.02 for the
// searches' centres.
inline constexpr int SineCosineEntries = 132;
extern const SineCosine SineCosineTable[SineCosineEntries];
extern const Extended HalfPiParts[4];
inline constexpr int TwoOverPiWords = 264;
extern const std::uint64_t TwoOverPiBits[TwoOverPiWords];

// For the first guess of arcsin s: at a = j/64 (j = 0..55) the Taylor
// coefficients of arcsin, c_0 = arcsin a to c_7, each the double nearest.
struct ArcSinPoint {
    double Coefficients[8];
};
inline constexpr int ArcSinPoints = 56;
extern const ArcSinPoint ArcSinTable[ArcSinPoints];

namespace kernel {

inline constexpr int DirectEntries = 16;  // below 15.5/128 the sine is its series

// Taylor coefficients of the sine and cosine.
inline constexpr Extended S3 = -1.0_X / 6;
inline constexpr double S5 = 1.0 / 120;
inline constexpr double S7 = -1.0 / 5040;
inline constexpr double S9 = 1.0 / 362880;
inline constexpr double S11 = -1.0 / 39916800;
inline constexpr double S13 = 1.0 / 6227020800.0;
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

// The two sums of the kernels from the table point's entry: r = high - a
// (exact) as an Extended and, within 2^-53 of it, as a double; high as an
// Extended and a double; and the rest low. Each Low may reach 2^-16 of its
// High: the sum is left for the caller to round. (Inlined, the part a
// caller does not use is dropped.)
[[gnu::always_inline]] inline SineAndCosine FromTable(const SineCosine& entry, Extended r,
                                                      double rd, Extended high, double hd,
                                                      Extended low) {
    const Extended square = r * r;
    // sin r - r and cos r - 1 + r^2/2, below 2^-26 and 2^-36 (series
    // errors below 2^-80), and with them the small terms of both sums.
    const double zd = rd * rd;
    const double sineTail = rd * zd * (static_cast<double>(S3) + zd * (S5 + zd * S7));
    const double cosineTail = zd * zd * (C4 + zd * C6);
    const double sineSmall =
        entry.Cosine * sineTail + entry.Sine * cosineTail + (entry.SineLow + entry.CosineLow * rd);
    const double cosineSmall =
        entry.Cosine * cosineTail - entry.Sine * sineTail + (entry.CosineLow - entry.SineLow * rd);
    const ExactResult cosine = FastExactSum(entry.CosineHigh, -(entry.SineHigh * r));
    const Extended cosineRest =
        (cosineSmall - entry.SineHigh * low) - (entry.CosineHigh * 0.5_X) * square;
    // The two ways to the sine meet in plain numbers, not in a record: a
    // record would take a detour through memory.
    Extended lead, addend, extra;
    if (high < static_cast<Extended>(DirectEntries - 0.5) / 128) {
        // high^3/6 in Extended, the terms from high^5/120 on (below 2^-19
        // of high) in double.
        const double hz = hd * hd;
        const double fifth = hd * (hz * hz) * (S5 + hz * (S7 + hz * (S9 + hz * (S11 + hz * S13))));
        lead = high;
        addend = low + (high * (high * high) * S3 + fifth);
        extra = 0;
    } else {
        lead = entry.SineHigh;
        addend = entry.CosineHigh * r;
        extra = (sineSmall + entry.CosineHigh * low) - (entry.SineHigh * 0.5_X) * square;
    }
    const ExactResult sine = FastExactSum(lead, addend);
    return {{sine.Rounded, sine.Error + extra}, {cosine.Rounded, cosine.Error + cosineRest}};
}

// sin(high + low) and cos(high + low) for high >= 0, |low| at most an ulp
// of high (each Low as in FromTable).
[[gnu::always_inline]] inline SineAndCosine PositiveSineCosine(Extended high, Extended low) {
    const Extended point = (high + PointShift) - PointShift;
    const Extended r = high - point;
    const SineCosine& entry = SineCosineTable[static_cast<int>(static_cast<double>(point) * 128)];
    return FromTable(entry, r, static_cast<double>(r), high, static_cast<double>(high), low);
}

// sin c and cos c for a double c in 0..1.02 (the centres of the searches):
// the table point and the offset from it come out of double arithmetic,
// exact there, so the short series start at once.
[[gnu::always_inline]] inline SineAndCosine SineCosineOfDouble(double c) {
    constexpr double DoublePointShift = 0x1.8p45;  // rounds to a multiple of 1/128
    const double shifted = c + DoublePointShift;
    const double rd = c - (shifted - DoublePointShift);
    const SineCosine& entry = SineCosineTable[LowBits(shifted)];
    return FromTable(entry, rd, rd, c, c, 0);
}

}  // namespace kernel

// sin(high + low) and cos(high + low) for |high| <= 0.79 (each Low as in
// FromTable).
[[gnu::always_inline]] inline SineAndCosine SinCosKernel(Extended high, Extended low) {
    const Extended sign = high < 0 ? -1 : 1;
    const SineAndCosine value = kernel::PositiveSineCosine(sign * high, sign * low);
    return {{sign * value.Sine.High, sign * value.Sine.Low}, value.Cosine};
}
[[gnu::always_inline]] inline DoubleLength SinKernel(Extended high, Extended low) {
    return SinCosKernel(high, low).Sine;
}
[[gnu::always_inline]] inline DoubleLength CosKernel(Extended high, Extended low) {
    return SinCosKernel(high, low).Cosine;
}

// The residual sin t - s or cos t - x of the inverse sine's and cosine's
// searches, at angles t near a centre c, from sin c and cos c: with
// h = t - c (exact, or to 2^-128 when c is a double-length value) and |h|
// below 2^-30,
//   sin(c + h) - s = (sin c - s) + h cos c - (h^2 / 2) sin c,
//   cos(c + h) - x = (cos c - x) - h sin c - (h^2 / 2) cos c,
// within 2^-90 (the terms left out, h times what the rounding of cos c
// or sin c drops and those of h^3 on, are below |h| 2^-64 and |h|^3 / 6). The searches'
// iterates all lie within 2^-38 of the centre. (A centre that is no
// Extended, c + c2 in double length, is Centre = c with the rest's
// first-order term, -c2 cos c or c2 sin c, taken into Rest: the second-order
// terms it leaves out are below 2^-64 |h|.)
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
    // One Newton step from the centre.
    [[gnu::always_inline]] Extended NewtonStep() const {
        return Centre - (Offset + Rest) * (1 / Slope);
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
// within 2^-100 of the exact remainder relative to it (the accuracy test
// measures 2^-101.5 at worst, below 2^23 where pi/2 is cut after 184 bits).
struct ReducedAngle {
    int Quadrant;  // 0..3
    Extended High;
    Extended Low;
};

// For every finite x >= 0: below 2^23 by four parts of pi/2 (the first
// three of 40 bits, so that their products with the multiple are exact),
// above by the bits of 2/pi that matter at the exponent of x, in whole
// number arithmetic (Payne and Hanek's method).
ReducedAngle ReduceHalfPi(Extended x);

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
