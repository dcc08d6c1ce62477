// SPDX-License-Identifier: MIT
#pragma once
// The math kit's exponential and natural logarithm, computed in Extended
// arithmetic alone, to about twice its precision: the C library is not
// called, and no call switches the floating-point control word (which
// costs more than the whole computation), so a fault of the caller's
// arithmetic still traps where it happens and nothing inside traps by
// mistake.
//
// Logarithm: x = 2^m f, f in 1..2, and c = 1 + i/512 the nearest step to
// f. With Inverse the 32-bit rounding of 1/c,
//   ln x = m ln 2 - ln(Inverse) + ln(1 + u),   u = f Inverse - 1,
// where u is exact (f is split into two 32-bit halves, each product with
// Inverse is exact) and |u| <= 2^-10. m ln 2 - ln(Inverse) is a sum of two
// multiples of 2^-49, exact; ln(1 + u) = u - u^2/2 + u^3 (1/3 - u/4 + ...
// + u^6/9), u^2 taken exactly. The result is High + Low with a relative
// error near 2^-83 (measured by the accuracy test through Power).
//
// Exponential: y = k ln2/256 + r, k the nearest whole number to
// y 256/ln 2, r found exactly from ln 2/256 in three pieces (the first two
// of 42 bits, so that their products with k are exact); then
//   e^y = 2^(k div 256) 2^((k mod 256)/256) e^r,
// the power of two from the table as High + Low and e^r - 1 = r + r^2/2! +
// ... + r^7/7! for |r| <= ln 2/512, with a relative error near 2^-82.
// The argument itself may be given as a sum y + yRest of two Extended, so
// that Power can pass the exponent times the logarithm to twice the
// precision.
//
// Error, the bounds that the rounding tests of the kit's functions rest
// on (each step's bound, relative to the value named; 2^-64 is one
// Extended rounding):
//
// Exponential, e^(y + yRest) = 2^n (Table + High + Low) as ExpIfClear sums
// it, |y + yRest| <= L:
//   the reduction       k StepHigh and k StepMiddle exact (22 and 42 bits),
//                       y - k StepHigh exact; k StepLow and StepLow's own
//                       error (2^-151 times k < 2^22), yRest's rounding
//                       into the rest: the reduced argument h + rest within
//                       2^-113 of y + yRest - k ln 2/256, |rest| below
//                       2^-50.9 (yRest up to half an ulp of y); its terms
//                       rest (1 + h + h^2/2) kept, rest h^3/6 (2^-82) not
//   the series's cut    below 2^-85 of e^h, coefficients as doubles
//                       included (proofs/ExpSeries.sollya)
//   h^2 series          its evaluation within 2^-82 (proofs/ExpSeries.g);
//                       rest (1 + h + h^2/2) and the sum into PRest:
//                       2^-84, and the dropped rest h^3/6 2^-82
//   the table           2^(j/256) as High + Low within 2^-117
//   SplitExp            the product Table.High P exact (Dekker), Table.High
//                       PRest and the sums of the low parts: 3 2^-84
//   the final sums      Table + High exact, its rest plus Low: 2^-84
// In all below 2^-80.2 of the value; ExpError declares 2^-80. Measured:
// 2^-81.7 over 2,000,000 arguments (half of them within 2 of 0, yRest up
// to half an ulp of y).
//
// Logarithm, ln x = Far + FarRest + ln(1 + u) as LnKernelParts leaves it
// in High + Low (Full precision):
//   Far + FarRest       m LnTwoHigh and the table's High exact; m LnTwoLow
//                       (LnTwoLow within 2^-108, times |m| <= 16446) and
//                       the table's Low (2^-104): below 2^-95 of |Far|
//                       (Far is 0 or at least 2^-9.0)
//   ln(1 + u)           u exact; u^2/2 exact (Dekker's square); the cubic
//                       part within 2^-61.4 of itself, 2^-83 of |u|
//                       (proofs/LnSeries.g); the series's cut 2^-86.5
//                       (proofs/ExpSeries.sollya); the sums of the small
//                       parts 2^-84.6: below 2^-82 of |Near| (|Near| is at
//                       least 0.9995 |u|). Each of these but the cut is a
//                       rounding of a term of size u^2 or below, so the
//                       bound shrinks with u: below (2^-62 u^2 + 2^-110)
//                       |Near| (Power uses this form)
//   High + Low          the last sums' roundings below 2^-104 absolute
//                       when Far is not 0 (then within 2^-95 |Far|), and
//                       within the series' bound when it is
// so |High + Low - ln x| < 2^-95 |Far| + 2^-82 |Near| with room; Power
// and CommonLog declare 2^-94 and 2^-81 (Power 2^-94 and 2^-61 Near^2 +
// 2^-100). Measured: 0.36 of the first form over 2,000,000 arguments (a
// third within 0.001 of 1), 0.60 of the second over 3,000,000 (two thirds
// within 2^-4 of 1, down to 2^-64).

#include <bit>
#include <cstdint>

#include "ExactProduct.hpp"
#include "ExpLogTables.hpp"
#include "KitConstants.hpp"
#include "Series.hpp"
#include "calculex/Extended.hpp"
#include "calculex/FloatingPoint.hpp"

namespace calculex::mathkit::internal {

// ---- The 80-bit encodings -----------------------------------------------

// What an argument is, told from its bits alone (no floating-point
// operation, so nothing traps):
//   Number     zero, a normal number, a denormal, or a pseudo-denormal
//              (exponent field 0 with the integer bit set, which the x87
//              reads as the denormal it stands for);
//   Infinity   either infinity;
//   QuietNaN   a quiet NaN;
//   Invalid    a signalling NaN, or an encoding the x87 does not support
//              (pseudo-infinity, pseudo-NaN, unnormal): any arithmetic on
//              it is an invalid operation.
enum class Encoding { Number, Infinity, QuietNaN, Invalid };

[[gnu::always_inline]] inline Encoding Classify(const Extended& x) {
    const ExtendedBits bits = BitsOf(x);
    const unsigned exponent = bits.SignExponent & 0x7FFFu;
    const bool integerBit = (bits.Mantissa >> 63) != 0;
    if (exponent == 0) return Encoding::Number;
    if (!integerBit) return Encoding::Invalid;
    if (exponent != 0x7FFFu) return Encoding::Number;
    const std::uint64_t fraction = bits.Mantissa << 1;
    if (fraction == 0) return Encoding::Infinity;
    return (fraction >> 63) != 0 ? Encoding::QuietNaN : Encoding::Invalid;
}

// 2^n for n in -16382..16383, built from its bits.
[[gnu::always_inline]] inline Extended PowerOfTwo(int n) {
    return FromBits(std::uint64_t{1} << 63, static_cast<std::uint16_t>(n + 16383));
}

// 2^n for n in -1022..1023 as a double, built in a whole-number register:
// the x87 reads it straight from the one store that left it there, where
// an Extended built from its two fields (PowerOfTwo) is stored in two
// parts that the ten-byte load has to wait for.
[[gnu::always_inline]] inline double DoublePowerOfTwo(int n) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// x 2^n, exact when the result is a normal number, for any n that keeps
// it in range; in two steps when 2^n itself is not a normal number.
inline Extended ScaleByPowerOfTwo(Extended x, int n) {
    if (n > 16383) return x * PowerOfTwo(n - 16383) * PowerOfTwo(16383);
    if (n < -16382) return x * PowerOfTwo(n + 16382) * PowerOfTwo(-16382);
    return x * PowerOfTwo(n);
}

// ---- Double-length helpers ----------------------------------------------

// ---- Constants ----------------------------------------------------------
// Those that a double holds exactly are doubles: the x87 takes a double
// straight from memory as an operand, while an Extended must first be
// loaded into one of its eight registers.

// ln 2 = LnTwoHigh + LnTwoLow: LnTwoHigh on the grid of 2^-49, so that m
// times it is exact for every exponent m of an Extended.
inline constexpr double LnTwoHigh = 0x1.62e42fefa39fp-1;
inline constexpr double LnTwoLow = -0x1.950d871319ffp-54;

// 256 / ln 2, and ln 2 / 256 as StepHigh + StepMiddle + StepLow, the first
// two of 42 bits, the last to 53.
inline constexpr Extended InverseStep = 0xb.8aa3b295c17f0bcp+5_X;
inline constexpr double StepHigh = 0xb.17217f7d1cp-12;
inline constexpr double StepMiddle = 0xf.79abc9e3b4p-56;
inline constexpr double StepLow = -0x1.9ff0342542fc3p-98;

// ln 10 and 1/ln 10, each as the nearest Extended and the rest to 53 bits.
inline constexpr Extended LnTenHigh = 0x9.35d8dddaaa8ac17p-2_X;
inline constexpr double LnTenLow = -0x1.5a929d47d2cf6p-66;
inline constexpr Extended InverseLnTenHigh = 0xd.e5bd8a937287195p-5_X;
inline constexpr double InverseLnTenLow = 0x1.aadd557d699eep-68;

// L, the natural logarithm of the largest Extended, as LargestExponent
// (rounded down) + LargestExponentRest (to 53 bits).
inline constexpr double LargestExponentRest = 0x1.93bf673007e5fp-51;

// Adding 1.5 2^63 rounds an Extended of magnitude below 2^62 to a whole
// number, which then stands in the low bits of the sum's mantissa.
inline constexpr double RoundingShifter = 0x1.8p+63;

// ---- Logarithm ----------------------------------------------------------

// The pieces of ln x for a positive finite x (denormals and
// pseudo-denormals included): x = 2^m / Inverse (1 + u), u = U + URest
// exactly, and
//   ln x = Far + FarRest + ln(1 + u),   Far = m LnTwoHigh + Entry.High exactly,
// ln(1 + u) as Near + NearRest (to about 2^-83 of it), and ln x itself as
// High + Low.
struct LnParts {
    Extended U, URest;
    Extended Far, FarRest;
    Extended Near, NearRest;
    Extended High, Low;
};

// Precision::Full gives ln x to about 2^-83 of it; Precision::Estimate
// leaves out the parts of u^2 and of u u's rest that the rounding drops
// (ln x then to about 2^-74), u itself staying exact.
enum class Precision { Full, Estimate };

template <Precision precision = Precision::Full>
[[gnu::always_inline]] inline LnParts LnKernelParts(const Extended& x) {
    const ExtendedBits bits = BitsOf(x);
    int exponent = bits.SignExponent & 0x7FFF;
    std::uint64_t mantissa = bits.Mantissa;
    if (exponent == 0) {
        // A denormal (or pseudo-denormal): mantissa 2^(-16382-63).
        const int shift = __builtin_clzll(mantissa);
        mantissa <<= shift;
        exponent = 1 - shift;
    }
    const int m = exponent - 16383;
    // The nearest of the 513 steps c = 1 + i/512 to f = mantissa 2^-63.
    const unsigned i = (((mantissa >> 53) & 0x3FFu) + 1) >> 1;
    const LogarithmEntry& entry = Logarithms[i];
    const Extended inverse = entry.Inverse;
    const Extended fHigh = static_cast<Extended>(static_cast<std::int64_t>(mantissa >> 32)) * 0x1p-31_X;
    const Extended fLow =
        static_cast<Extended>(static_cast<std::int64_t>(mantissa & 0xFFFFFFFFu)) * 0x1p-63_X;
    // u = f Inverse - 1 = uHigh + uLow, both exact.
    const ExactResult u = ExactSum(fHigh * inverse - 1, fLow * inverse);
    const Extended v = u.Rounded;
    // ln(1 + u) = v - v^2/2 + v^3 (1/3 - v/4 + ... + v^6/9) + small, small
    // the parts of u and of -u^2/2 that v and s/2 leave out. The code keeps
    // few values alive at a time: the x87 has eight registers, and each
    // spill costs as much as four operations.
    Extended s, small;
    if constexpr (precision == Precision::Full) {
        const ExactResult square = ExactProduct(v, v);
        s = square.Rounded;
        small = (u.Error - v * u.Error) - square.Error / 2;
    } else {
        s = v * v;
        small = u.Error;
    }
    const Extended upper =
        (0.2 - (1.0 / 6) * v) + s * ((1.0 / 7 - 0.125 * v) + s * (1.0 / 9));
    const Extended series = (0xa.aaaaaaaaaaaaaabp-5_X - 0.25 * v) + s * upper;
    small += (v * s) * series;
    // Both sums below are exact as they stand: |v| >= |s/2|, and Far is
    // either 0 or larger than |ln(1 + u)| (every step but the first lies
    // 1/512 or more from 1).
    const ExactResult near = FastExactSum(v, -(s / 2));
    small += near.Error;
    const Extended mf = m;
    const Extended far = mf * LnTwoHigh + entry.High;  // exact
    const Extended farRest = mf * LnTwoLow + entry.Low;
    const ExactResult sum = FastExactSum(far, near.Rounded);
    const ExactResult result = FastExactSum(sum.Rounded, (sum.Error + small) + farRest);
    const ExactResult logOnePlusU = FastExactSum(near.Rounded, small);
    return {v,     u.Error,           far, farRest, logOnePlusU.Rounded, logOnePlusU.Error,
            result.Rounded, result.Error};
}

// ln x as High + Low, to about 2^-83 of it.
[[gnu::always_inline]] inline DoubleLength LnKernel(const Extended& x) {
    const LnParts parts = LnKernelParts(x);
    return {parts.High, parts.Low};
}

// ---- Exponential --------------------------------------------------------

// e^(y + yRest) = 2^Exponent 2^(Index/256) (1 + P + PRest).
struct ReducedExp {
    int Exponent;
    int Index;
    Extended P;
    Extended PRest;
};

// For |y| up to L (and a little beyond): k then has at most 22 bits, so
// that its products with StepHigh and StepMiddle are exact; yRest small
// beside y.
[[gnu::always_inline]] inline ReducedExp ReduceExp(Extended y, Extended yRest) {
    const Extended shifted = y * InverseStep + RoundingShifter;
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(BitsOf(shifted).Mantissa));
    const Extended kf = shifted - RoundingShifter;
    const Extended restOfStep = yRest - kf * StepLow;
    const Extended r0 = y - kf * StepHigh;  // exact
    const ExactResult r = ExactSum(r0, -(kf * StepMiddle));
    const Extended h = r.Rounded;
    const Extended rest = r.Error + restOfStep;
    // e^h - 1 - h = h^2 (1/2! + h/3! + ... + h^5/7!), in two parts that run
    // side by side; the coefficients as doubles, since each term lies
    // 2^-9.5 or more below the one before, so that 53 bits of each are
    // enough.
    constexpr double c3 = static_cast<double>(InverseFactorials[3]),
                     c4 = static_cast<double>(InverseFactorials[4]),
                     c5 = static_cast<double>(InverseFactorials[5]),
                     c6 = static_cast<double>(InverseFactorials[6]),
                     c7 = static_cast<double>(InverseFactorials[7]);
    const Extended h2 = h * h;
    const Extended upper = c4 + h * (c5 + h * (c6 + h * c7));
    const Extended series = (0.5 + h * c3) + h2 * upper;
    // e^(h + rest) - 1 - h = (e^h - 1 - h) + rest (1 + h + h^2/2 + ...):
    // rest reaches 2^-51 (half an ulp of y near L), so its terms are kept
    // up to rest h^2/2; the next, rest h^3/6, is below 2^-82.
    return {k >> 8, k & 0xFF, h, (rest + rest * (h + 0.5 * h2)) + h2 * series};
}

// e^y = 2^Exponent (Table + High + Low), Table the power of two from the
// table and High + Low to about 2^-82 of it (Low is not below an ulp of
// High: it holds the series' terms from h^2 on); High + Low is exactly
// P + PRest when Index is 0, so that e^y - 1 keeps its relative precision
// for tiny y.
struct ExpParts {
    int Exponent;
    Extended Table;
    Extended High;
    Extended Low;
};

[[gnu::always_inline]] inline ExpParts SplitExp(const ReducedExp& e) {
    const PowerOfTwoEntry& t = PowersOfTwo[e.Index];
    const ExactResult product = ExactProduct(t.High, e.P);
    const Extended low = (product.Error + t.High * e.PRest) + (t.Low + t.Low * e.P);
    return {e.Exponent, t.High, product.Rounded, low};
}

// (high + low) 2^n rounded once, for a denormal result: high + low is
// rounded on the grid of 2^(-16445-n) by adding the power of two whose
// last place that grid is.
[[gnu::noinline, gnu::cold]] inline Extended RoundDenormal(Extended high, Extended low, int n) {
    const Extended offset = PowerOfTwo(-16382 - n);
    const ExactResult sum = ExactSum(offset, high);
    const Extended rounded = sum.Rounded + (sum.Error + low);
    return ScaleByPowerOfTwo(rounded - offset, n);
}

// (high + low) 2^n rounded once to Extended, for high + low in 0.5..2 and
// n from -16446 up; a result above the range of Extended overflows.
[[gnu::always_inline]] inline Extended RoundScaled(Extended high, Extended low, int n) {
    const Extended value = high + low;
    if (n > -16382 && n <= 16383) return value * PowerOfTwo(n);
    if (n > 16383) return value * PowerOfTwo(n - 16383) * PowerOfTwo(16383);
    if (n == -16382 && value >= 1) return value * PowerOfTwo(n);
    return RoundDenormal(high, low, n);
}

// e^(y + yRest) rounded once to Extended (denormal results included), for
// y + yRest within -L..L.
[[gnu::always_inline]] inline Extended ExpKernel(Extended y, Extended yRest) {
    const ReducedExp e = ReduceExp(y, yRest);
    const PowerOfTwoEntry& t = PowersOfTwo[e.Index];
    // Table.Low p, below 2^-73 of the result, is left out.
    const Extended p = e.P + e.PRest;
    return RoundScaled(t.High, t.High * p + t.Low, e.Exponent);
}


// ---- The rounding test --------------------------------------------------

// high + low rounded once, when every value within bound of high + low
// rounds to the same Extended; false when one might not. high and low
// as FastExactSum leaves them (|low| at most half an ulp of high), bound
// at most 2^-60 of high. Rounding is monotone, so the two ends decide for
// everything between them; each end is one rounding of high plus an
// Extended sum whose own rounding (2^-64 of |low| + bound, below 2^-123 of
// high) the bounds below leave room for.
[[gnu::always_inline]] inline bool RoundIfClear(Extended high, Extended low, Extended bound,
                                                Extended& result) {
    const Extended below = high + (low - bound);
    const Extended above = high + (low + bound);
    result = above;
    return below == above;
}

// (high + low) 2^n rounded once, as RoundScaled, when bound (of the
// unscaled sum) cannot change it; for high + low in 0.5..2.
[[gnu::noinline, gnu::cold]] inline bool RoundDenormalIfClear(Extended high, Extended low,
                                                               Extended bound, int n,
                                                               Extended& result) {
    const Extended offset = PowerOfTwo(-16382 - n);
    const ExactResult sum = ExactSum(offset, high);
    Extended rounded;
    if (!RoundIfClear(sum.Rounded, sum.Error + low, bound, rounded)) return false;
    result = ScaleByPowerOfTwo(rounded - offset, n);
    return true;
}

[[gnu::always_inline]] inline bool RoundScaledIfClear(Extended high, Extended low, Extended bound,
                                                      int n, Extended& result) {
    if (n < -16382 || (n == -16382 && high < 1))
        return RoundDenormalIfClear(high, low, bound, n, result);
    Extended rounded;
    if (!RoundIfClear(high, low, bound, rounded)) return false;
    if (n >= -1022 && n <= 1023) {
        result = rounded * DoublePowerOfTwo(n);
    } else {
        result = n > 16383 ? rounded * PowerOfTwo(n - 16383) * PowerOfTwo(16383)
                           : rounded * PowerOfTwo(n);
    }
    return true;
}

// The quick exponential: e^(y + yRest) = 2^Exponent (High + Low), |Low|
// at most half an ulp of High, from the table entry times one rounded
// 1 + P + PRest:
//   P + PRest rounded            2^-64 |p|, p below 2^-9.5: 2^-73.5
//   Table.High p rounded         2^-73.5
//   the sum with Table.Low       2^-73.5
//   Table.Low p left out         2^-73.5 (Table.Low below 2^-64)
//   the series and reduction     2^-81.3 (ReduceExp's bounds)
// each relative to the value: below 2^-71.4 in all; QuickExpError
// declares 2^-71. The rounding test on it decides all but about 2^-6 of
// the arguments; the others take SplitExp's sum, four times as precise.
inline constexpr Extended QuickExpError = 0x1p-71_X;

struct QuickExpParts {
    int Exponent;
    Extended High;
    Extended Low;
};

[[gnu::always_inline]] inline QuickExpParts QuickExp(const ReducedExp& e) {
    const PowerOfTwoEntry& t = PowersOfTwo[e.Index];
    const Extended p = e.P + e.PRest;
    const ExactResult v = FastExactSum(t.High, t.High * p + t.Low);
    return {e.Exponent, v.Rounded, v.Error};
}

// ---- e^y and e^-y from one reduction ----------------------------------
//
// For the hyperbolic functions, which want both: with y = k ln 2/256 + h +
// rest as ReduceExp finds it (yRest 0),
//   e^-y = 2^((-k) div 256) 2^(((-k) mod 256)/256) e^-(h + rest),
// the table's entry for -k and the same series with its odd terms' signs
// turned:
//   e^h - 1 - h = Even + Odd,   e^-h - 1 + h = Even - Odd,
//   Even = h^2 (1/2! + h^2/4! + h^4/6!),   Odd = h^3 (1/3! + h^2/5! + h^4/7!),
// ReduceExp's polynomial split by parity, with its coefficients, so that
// ExpSeries.sollya's cut (over -0.001355..0.001355) holds for both signs;
// the two parts are two short chains side by side. For y from 0 to 33, k
// is below 2^13.6 and rest (h's rounding, at most half an ulp of h, |h| <
// 0.001355 < 2^-9, so 2^-74; and k StepLow, below 2^-83.7) below 2^-73.9;
// its terms rest (1 +- h) are kept, rest h^2/2 (below 2^-94) is not.
// Error, each of e^y and e^-y, relative to it: the reduction 2^-113 (as
// ReduceExp's), the series' evaluation with rest's terms and the last sum
// within 2^-82 (proofs/ExpPair.g), its cut 2^-85 (proofs/ExpSeries.sollya)
// and rest h^2/2 2^-94: below 2^-81.3, ReduceExp's bound (1 + P + PRest
// is 2^-9.5 or less from 1 for both signs).
struct ReducedExpPair {
    int Exponent, Index;                // e^y's power of two and table step
    int InverseExponent, InverseIndex;  // e^-y's
    Extended P, PRest;                  // e^(h + rest) - 1 = P + PRest
    Extended InverseP, InverseRest;     // e^-(h + rest) - 1
};

[[gnu::always_inline]] inline ReducedExpPair ReduceExpBothWays(Extended y) {
    const Extended shifted = y * InverseStep + RoundingShifter;
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(BitsOf(shifted).Mantissa));
    const Extended kf = shifted - RoundingShifter;
    const Extended r0 = y - kf * StepHigh;  // exact
    const ExactResult r = ExactSum(r0, -(kf * StepMiddle));
    const Extended h = r.Rounded;
    const Extended rest = r.Error - kf * StepLow;
    constexpr double c3 = static_cast<double>(InverseFactorials[3]),
                     c4 = static_cast<double>(InverseFactorials[4]),
                     c5 = static_cast<double>(InverseFactorials[5]),
                     c6 = static_cast<double>(InverseFactorials[6]),
                     c7 = static_cast<double>(InverseFactorials[7]);
    const Extended h2 = h * h;
    const Extended even = h2 * (0.5 + h2 * (c4 + h2 * c6));
    const Extended odd = (h * h2) * (c3 + h2 * (c5 + h2 * c7));
    const Extended restTerm = rest * h;
    return {k >> 8, k & 0xFF, (-k) >> 8, (-k) & 0xFF,
            h,      (rest + restTerm) + (even + odd),
            -h,     (restTerm - rest) + (even - odd)};
}

// The relative error of e^(y + yRest) as SplitExp and the sum of its
// table entry and High leave it (the Method and Error block of
// ExpLog.hpp's exponential): below 2^-80.9; this bound has room over it.
inline constexpr Extended ExpError = 0x1p-80_X;

// e^(y + yRest) rounded once, when the kernel's error and extra (a
// relative error of the caller's, y's own included) cannot change the
// result; for y + yRest within -L..L.
[[gnu::always_inline]] inline bool ExpIfClear(Extended y, Extended yRest, Extended extra,
                                              Extended& result) {
    const ReducedExp e = ReduceExp(y, yRest);
    const QuickExpParts quick = QuickExp(e);
    if (RoundScaledIfClear(quick.High, quick.Low, quick.High * (QuickExpError + extra), e.Exponent,
                           result))
        return true;
    const ExpParts parts = SplitExp(e);
    const ExactResult top = FastExactSum(parts.Table, parts.High);
    const ExactResult sum = FastExactSum(top.Rounded, top.Error + parts.Low);
    const Extended bound = sum.Rounded * (ExpError + extra);
    return RoundScaledIfClear(sum.Rounded, sum.Error, bound, e.Exponent, result);
}

}  // namespace calculex::mathkit::internal
