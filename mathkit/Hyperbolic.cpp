// SPDX-License-Identifier: MIT
// HypCos, HypSin and HypTan: the hyperbolic functions from the exponential.
//
// Method, for a = |x| (the sign put back at the end, so HypSin(-x) is
// -HypSin(x) and HypCos(-x) is HypCos(x) exactly):
//   HypCos(x) = (E + 1/E) / 2,   E = e^a
//   HypSin(x) = (M + M/E) / 2,   M = e^a - 1, the same as (E - 1/E) / 2
//                                without its cancellation for small a
//   HypTan(x) = M2 / (M2 + 2),   M2 = e^(2a) - 1, the same as
//                                HypSin(x) / HypCos(x)
// with one exponential each (ExpLog.hpp), E, M and M2 to about twice the
// precision of Extended, and each quotient carried to twice the precision
// as well (a reciprocal, then one correction step with the exact product),
// and each result goes through the rounding test: rounded once when every
// value within its bound rounds the same, else the accurate path (e^a in
// long numbers, 256 then 512 bits, ExpLogWide.hpp). So every result is
// correctly rounded. Before all that, a quick result is tried: for HypCos
// and HypSin e^a + e^-a and e^a - e^-a themselves, e^-a from the same
// reduction as e^a (no division), for HypTan the forms below on the quick
// e^2a; nearly every argument is decided there.
//
// Error, relative to the value unless said: E within ExpError (2^-80,
// ExpLog.hpp); M = E - 1 within ExpError E, or, below ln 2/512 from its
// own series, within ExpError of itself; a reciprocal or quotient to twice
// the precision (Divide) within 2^-125 besides what its operands carry;
// the sums after them within 2^-120. So HypCos within 1.01 ExpError,
// HypSin within 2 (M's bound) + ExpError M, HypTan within ExpError (1 +
// tanh a) absolutely (ExpError 2 tanh a below ln 2/1024); from 4 on the
// plain reciprocal adds 2^-62 of itself. From 4 on, where e^-a is small beside e^a, the reciprocal
// needs no correction: HypCos and HypSin are (E +- 1/E) / 2 and HypTan is
// 1 - 2 / (e^2a + 1). Below 2^-32 HypCos is 1 and HypSin and HypTan are x; from 33
// on e^-a is below 2^-95 of e^a and HypCos and HypSin are E/2, and from 23
// on HypTan is 1.
//
// Special cases: HypCos(0) is 1, HypSin(0) and HypTan(0) are 0.
// Refuses nothing. Each stops the program with the overflow stop (205) for
// |x| above L, the natural logarithm of the largest Extended, infinities
// included, where e^|x| overflows: HypTan too, although tanh x is then
// +-1 (with the traps off it returns +-1). A quiet NaN gives itself; a
// signalling NaN or an encoding the x87 does not support is an invalid
// operation (the stop 207).

#include "calculex/mathkit/Hyperbolic.hpp"

#include <cmath>

#include "ExactProduct.hpp"
#include "ExpLog.hpp"
#include "ExpLogWide.hpp"
#include "KitConstants.hpp"
#include "Series.hpp"

namespace calculex::mathkit {

namespace {

using internal::DoubleLength;
using internal::Encoding;
using internal::ExactResult;

constexpr Extended TinyLimit = 0x1p-32_X;

enum class Region { Special, Tiny, Middle, Large };

// Where x falls: Special for what is not a number and for |x| above L,
// Tiny below 2^-32, Large from large on, Middle between.
[[gnu::always_inline]] inline Region Screen(const Extended& x, Extended large) {
    if (internal::Classify(x) != Encoding::Number) return Region::Special;
    const Extended a = Abs(x);
    if (a > internal::LargestExponent) return Region::Special;
    if (a < TinyLimit) return Region::Tiny;
    return a < large ? Region::Middle : Region::Large;
}

// The value of a special argument: a quiet NaN gives itself, a signalling
// NaN or an unsupported encoding the invalid-operation stop, an infinity or
// a magnitude above L the overflow stop.
[[gnu::noinline, gnu::cold]] Extended Special(const Extended& x) {
    switch (internal::Classify(x)) {
        case Encoding::Invalid:
            return internal::RaiseInvalid();
        case Encoding::QuietNaN:
            return x;
        default:
            return internal::RaiseOverflow();
    }
}

// e^a as E = Full + FullRest and e^a - 1 as M = Minus + MinusRest, each
// to about twice the precision, for 2^-32 <= a < 66. Below SeriesLimit
// (under ln 2/512, where the kernel's table step is 0) M comes from its own
// series, a + a^2/2 exactly (Dekker's square) + a^3 (1/3! + ... + a^4/7!),
// so that it keeps its relative precision: the cubic part is within
// 2^-62 of itself, below 2^-86 of M for a < 2^-9.6, and the series' cut
// a^8/8! below 2^-92 of M. Above it M = E - 1, within E's bound times E.
struct Exponentials {
    Extended Full, FullRest, Minus, MinusRest;
    bool Exact;  // M from its own series, within ExpError of itself
};

constexpr Extended SeriesLimit = 0x1.4p-10_X;

[[gnu::always_inline]] inline Exponentials ExpAndExpMinusOne(Extended a) {
    if (a < SeriesLimit) {
        using internal::InverseFactorials;
        const ExactResult square = internal::ExactProduct(a, a);
        const Extended series =
            InverseFactorials[3] +
            a * (1.0 / 24 + a * (1.0 / 120 + a * (1.0 / 720 + a * (1.0 / 5040))));
        const Extended cubic = (a * square.Rounded) * series;
        const ExactResult first = internal::FastExactSum(a, square.Rounded * 0.5);
        const ExactResult m =
            internal::FastExactSum(first.Rounded, first.Error + (square.Error * 0.5 + cubic));
        const ExactResult full = internal::FastExactSum(1, m.Rounded);
        return {full.Rounded, full.Error + m.Error, m.Rounded, m.Error, true};
    }
    const internal::ExpParts e = internal::SplitExp(internal::ReduceExp(a, 0));
    const Extended scale = internal::DoublePowerOfTwo(e.Exponent);
    const ExactResult sum = internal::FastExactSum(e.Table, e.High);
    const ExactResult full = internal::FastExactSum(sum.Rounded, sum.Error + e.Low);
    const Extended fullHigh = full.Rounded * scale;
    const Extended fullLow = full.Error * scale;
    const ExactResult minus = internal::FastExactSum(fullHigh, -1);  // exact: E > 1
    const ExactResult m = internal::FastExactSum(minus.Rounded, minus.Error + fullLow);
    return {fullHigh, fullLow, m.Rounded, m.Error, false};
}

// The quick results: e^a + sign e^-a from one reduction (ExpLog.hpp,
// ReduceExpBothWays), e^a = 2^n T (1 + p), e^-a = 2^n' T' (1 + p'), T and
// T' the table's entries, summed as
//   2^n ((T + s T') + (T.Low + s T'.Low) + (T p + sign s T' p')),
// s = 2^(n' - n), T + s T' exactly (Knuth's sum of the table's values,
// which does not wait for the series). Each error relative to e^a + e^-a:
// p and p' rounded from P + PRest, 2^-64 of |p| < 2^-9.5, 2^-73.5; the two
// products' roundings, 2^-73.5; their sum's, 2^-73.5; the sum with the
// table's small parts, 2^-73.5; T.Low p and T'.Low p' left out (T.Low
// below 2^-64 of T), 2^-73.5; the series and the reduction, 2^-81.3
// (ExpLog.hpp): below 2^-71.17 in all, within QuickExpError (2^-71), and
// QuickError has room over it for the last sums (2^-120). The quick path
// is tried on the whole middle region for HypCos, and from QuickLimit on
// for HypSin, where the cancellation in e^a - e^-a leaves the bound
// small enough beside the result (coth a below 8) that it nearly always
// decides; for HypTan from QuickLimit on, on the quick e^2a alone.
constexpr Extended QuickError = internal::QuickExpError * 1.02_X;
constexpr Extended QuickLimit = 0.125;

// (e^a + sign e^-a) 2^-Exponent as High + Low (|Low| at most half an ulp
// of High), with the bound of the sum as Bound, for a from 2^-32 to 33.
struct QuickValue {
    Extended High, Low, Bound;
    int Exponent;
};

template <int sign>
[[gnu::always_inline]] inline QuickValue QuickCombination(Extended a) {
    const internal::ReducedExpPair e = internal::ReduceExpBothWays(a);
    const internal::PowerOfTwoEntry& up = internal::PowersOfTwo[e.Index];
    const internal::PowerOfTwoEntry& down = internal::PowersOfTwo[e.InverseIndex];
    // e^-a on e^a's scale: 2^(InverseExponent - Exponent), at least 2^-96.
    const Extended scale = internal::DoublePowerOfTwo(e.InverseExponent - e.Exponent);
    const Extended downHigh = sign * (down.High * scale);
    const ExactResult table = internal::ExactSum(up.High, downHigh);
    const Extended small = table.Error + (up.Low + sign * (down.Low * scale));
    const Extended p = e.P + e.PRest;
    const Extended inverseP = e.InverseP + e.InverseRest;
    const Extended growth = up.High * p + downHigh * inverseP;
    const ExactResult v = internal::FastExactSum(table.Rounded, small + growth);
    return {v.Rounded, v.Error, QuickError * (up.High + sign * downHigh), e.Exponent};
}

// e^a = High + Low from the quick exponential (ExpLog.hpp), within
// QuickExpError of it, for a below 66.
[[gnu::always_inline]] inline DoubleLength QuickExponential(Extended a) {
    const internal::QuickExpParts e = internal::QuickExp(internal::ReduceExp(a, 0));
    const Extended scale = internal::DoublePowerOfTwo(e.Exponent);
    return {e.High * scale, e.Low * scale};
}

// sinh a for a from 2^-32 to QuickLimit by its odd series, a + t,
//   t = (a z) (1/3! + z/5! + z^2 (1/7! + z/9! + z^2 (1/11! + z/13!))),
// z = a^2 rounded, 1/3! as an Extended and the others as doubles, in two
// short chains (Estrin's scheme). t is within 2^-61.75 of the same
// polynomial at the exact a^2 (proofs/SmallSine.g) and that polynomial
// within 2^-65 of sinh a - a, its coefficients' own errors and the cut
// a^15/15! included (proofs/SmallSine.sollya): t within 2^-61.6 of
// sinh a - a, which SmallSineError t (2^-61.5) bounds with room; a + t is
// exact as High + Low (a > t). At a = 0.125 the bound is 2^-70.1 of the
// value, and it falls with a^2.
constexpr Extended SmallSineError = 0x1.6a1p-62_X;

struct SmallSine {
    Extended High, Low, Bound;
};

[[gnu::always_inline]] inline SmallSine SmallSineSeries(Extended a) {
    const Extended z = a * a;
    const Extended z2 = z * z;
    const Extended upper = (0x1.a01a01a01a01ap-13 + z * 0x1.71de3a556c734p-19) +
                           z2 * (0x1.ae64567f544e4p-26 + z * 0x1.6124613a86d09p-33);
    const Extended series = (internal::InverseFactorials[3] + z * 0x1.1111111111111p-7) + z2 * upper;
    const Extended t = (a * z) * series;
    const ExactResult v = internal::FastExactSum(a, t);
    return {v.Rounded, v.Error, SmallSineError * t};
}

// tanh a for a from 2^-32 to QuickLimit by its odd series, a + t,
//   t = (a z) (T3 + T5 z + z^2 (T7 + T9 z) + z^4 (T11 + T13 z + z^2 (T15
//       + T17 z) + z^4 (T19 + T21 z))),
// T3 = -1/3, T5 = 2/15, T7 = -17/315, ... tanh's coefficients, z = a^2
// rounded, T3 and T5 as Extended and the others as doubles (Estrin's
// scheme). t is within 2^-61.54 of the same polynomial at the exact a^2
// (proofs/SmallTangent.g) and that polynomial within 2^-64.8 of
// tanh a - a, the coefficients' own errors and the cut included
// (proofs/SmallTangent.sollya): t within 2^-61.40 of tanh a - a, which
// SmallTangentError |t| (2^-61.36) bounds with room; a + t is exact as
// High + Low (|t| < a). At a = 0.125 the bound is 2^-69.0 of the value.
constexpr Extended SmallTangentError = 0x1.9p-62_X;

[[gnu::always_inline]] inline SmallSine SmallTangentSeries(Extended a) {
    const Extended z = a * a;
    const Extended z2 = z * z;
    const Extended z4 = z2 * z2;
    const Extended low = (-0x1.5555555555555556p-2_X + z * 0x1.1111111111111112p-3_X) +
                         z2 * (-0x1.ba1ba1ba1ba1cp-5 + z * 0x1.664f4882c10fap-6);
    const Extended high = ((-0x1.226e355e6c23dp-7 + z * 0x1.d6d3d0e157dep-9) +
                           z2 * (-0x1.7da36452b75e3p-10 + z * 0x1.3558248036744p-11)) +
                          z4 * (-0x1.f57d7734d1664p-13 + z * 0x1.967e18afcafadp-14);
    const Extended t = (a * z) * (low + z4 * high);
    const ExactResult v = internal::FastExactSum(a, t);
    return {v.Rounded, v.Error, SmallTangentError * -t};
}

// n / d to twice the precision, for d positive and dRest below an ulp of
// d: a reciprocal, the quotient, and one correction with the exact
// product.
[[gnu::always_inline]] inline DoubleLength Divide(Extended n, Extended nRest, Extended d,
                                                 Extended dRest) {
    const Extended inverse = 1 / d;
    const Extended q = n * inverse;
    const ExactResult product = internal::ExactProduct(q, d);
    const Extended remainder = ((n - product.Rounded) - product.Error) + (nRest - q * dRest);
    return {q, remainder * inverse};
}

// a + aRest + b + bRest as high + low, for a >= b >= 0 and the rests
// small: |low| within two ulps of high.
[[gnu::always_inline]] inline DoubleLength Sum(Extended a, Extended aRest, Extended b,
                                              Extended bRest) {
    const ExactResult high = internal::FastExactSum(a, b);
    return {high.Rounded, high.Error + (aRest + bRest)};
}

// A pseudo-denormal as the normal number it stands for; any other
// argument as it is.
[[gnu::always_inline]] inline Extended Canonical(const Extended& x) {
    const ExtendedBits bits = BitsOf(x);
    if ((bits.SignExponent & 0x7FFF) == 0 && (bits.Mantissa >> 63) != 0)
        return FromBits(bits.Mantissa, static_cast<std::uint16_t>(bits.SignExponent | 1));
    return x;
}

enum class Kind { Cosine, Sine, Tangent };

// ---- The accurate path ---------------------------------------------------
//
// With E = e^a in long numbers (ExpLogWide.hpp) within 2^r of it, 1/E
// within 2^(r + 1) (the division's own 2^(1 - 64N) added):
//   cosh a = (E + 1/E) / 2    within 2^(r + 2) of it;
//   sinh a = (E - 1/E) / 2    within 2^(r + 1) (E + 1/E) plus the
//                              subtraction's two units, halved;
//   tanh a = (E - 1/E) / (E + 1/E), its relative bound the sum of the
//                              numerator's, the denominator's and the
//                              division's.
template <int N>
internal::WideValue<N> WideHyperbolic(Extended a, Kind kind) {
    using namespace internal;
    const WideValue<N> e = WideExp<N>(WideFromExtended<N>(a), -100000);
    const int r = e.ErrorExponent - e.Value.Exponent + 1;
    const WideNumber<N> inverse = Divide(WideFromInteger<N>(1), e.Value);
    const WideNumber<N> sum = Add(e.Value, inverse);
    if (kind == Kind::Cosine) return {Scale(sum, -1), sum.Exponent - 1 + r + 2};
    const WideNumber<N> difference = Subtract(e.Value, inverse);
    const int own = difference.Exponent + 2 - 64 * N;
    const int carried = r + 1 + sum.Exponent;
    const int differenceError = (own > carried ? own : carried) + 1;
    if (kind == Kind::Sine) return {Scale(difference, -1), differenceError - 1};
    const WideNumber<N> quotient = Divide(difference, sum);
    const int relative = differenceError - difference.Exponent + 1;
    const int larger = relative > r + 2 ? relative : r + 2;
    return {quotient, quotient.Exponent + larger + 1};
}

// cosh a, sinh a or tanh a rounded once, for 2^-32 <= a <= L: 256 bits,
// then 512, then the 512-bit value rounded (ExpLogWide.hpp: nothing this
// format gives needs more, and the search always ends).
[[gnu::noinline, gnu::cold]] Extended AccurateHyperbolic(Extended a, Kind kind) {
    Extended result;
    if (internal::Decide(WideHyperbolic<4>(a, kind), result)) return result;
    const internal::WideValue<8> wide = WideHyperbolic<8>(a, kind);
    if (!internal::Decide(wide, result)) result = internal::RoundNearest(wide.Value);
    return result;
}

// The bounds of the fast results, relative to the value or absolute as
// each says (the Method and Error block above): e^a within ExpError of it
// (ExpLog.hpp), and the few roundings after it within 2^-110.
constexpr Extended HyperbolicError = internal::ExpError * 1.01_X;
// e^-2a beside e^a from 33 on: below 2^-95.
constexpr Extended FarTail = 0x1p-94_X;
// A rounded reciprocal or quotient, and a rounded sum after it: 2^-63.
constexpr Extended RoundingTwice = 0x1p-62_X;

// e^a / 2 rounded, from 33 on.
[[gnu::always_inline]] inline Extended HalfExp(Extended a, Kind kind) {
    Extended result;
    if (internal::ExpIfClear(a, 0, FarTail, result)) return result * 0.5;
    return AccurateHyperbolic(a, kind);
}

// v rounded, then times scale (1 or 1/2, exact), when bound cannot change
// it; else the accurate path's result.
[[gnu::always_inline]] inline Extended Rounded(const DoubleLength& v, Extended bound, Extended a,
                                              Kind kind, Extended scale = 1) {
    Extended result;
    if (internal::RoundIfClear(v.High, v.Low, bound, result)) return result * scale;
    return AccurateHyperbolic(a, kind);
}

}  // namespace

// From 4 on e^-2a is below 2^-11.5, so that rounding the plain reciprocal
// 1/E (or, for HypTan, 2/(E2 + 1)) moves the result by at most 2^-75.5 of
// it, which the bound takes in.
constexpr Extended SteepLimit = 4;
// From 33 on e^-a is below 2^-95 of e^a.
constexpr Extended CosineLarge = 33;
// From 23 on 1 - tanh a = 2 / (e^2a + 1) is below 2^-65.4, under half a
// unit in the last place of the numbers below 1: tanh a rounds to 1.
constexpr Extended TangentLarge = 23;

// The large arguments' exponential starts with the same operations as the
// quick pair's reduction; hoisted above the branch, they would make the
// large arguments wait for the pair's register and stack layout.
[[gnu::optimize("no-code-hoisting")]] Extended HypCos(const Extended& x) {
    switch (Screen(x, CosineLarge)) {
        case Region::Special:
            return Special(x);
        case Region::Tiny:
            return 1;
        case Region::Large:
            return HalfExp(Abs(x), Kind::Cosine);
        case Region::Middle:
            break;
    }
    const Extended a = Abs(x);
    {
        const QuickValue v = QuickCombination<1>(a);
        Extended result;
        if (internal::RoundIfClear(v.High, v.Low, v.Bound, result))
            return result * internal::DoublePowerOfTwo(v.Exponent - 1);
    }
    const Exponentials e = ExpAndExpMinusOne(a);
    if (a >= SteepLimit) {
        const Extended inverse = 1 / e.Full;
        const DoubleLength v = {e.Full, e.FullRest + inverse};
        return Rounded(v, HyperbolicError * e.Full + RoundingTwice * inverse, a, Kind::Cosine, 0.5);
    }
    const DoubleLength inverse = Divide(1, 0, e.Full, e.FullRest);
    const DoubleLength v = Sum(e.Full, e.FullRest, inverse.High, inverse.Low);
    return Rounded(v, HyperbolicError * v.High, a, Kind::Cosine, 0.5);
}

// M = e^a - 1 within MinusError(e) of it: its own relative bound when it
// comes straight from the series (a below ln 2/512), else E's bound
// carried over, ExpError E.
[[gnu::always_inline]] inline Extended MinusError(const Exponentials& e) {
    return HyperbolicError * (e.Exact ? e.Minus : e.Full);
}

Extended HypSin(const Extended& x) {
    Extended value = 0;
    switch (Screen(x, CosineLarge)) {
        case Region::Special: {
            // With the traps off the overflow gives an infinity of x's sign.
            const Extended special = Special(x);
            return IsInfinite(special) && SignBit(x) ? -special : special;
        }
        case Region::Tiny:
            return Canonical(x);
        case Region::Large:
            value = HalfExp(Abs(x), Kind::Sine);
            break;
        case Region::Middle: {
            const Extended a = Abs(x);
            if (a >= QuickLimit) {
                const QuickValue v = QuickCombination<-1>(a);
                if (internal::RoundIfClear(v.High, v.Low, v.Bound, value)) {
                    value *= internal::DoublePowerOfTwo(v.Exponent - 1);
                    break;
                }
            } else {
                const SmallSine v = SmallSineSeries(a);
                if (internal::RoundIfClear(v.High, v.Low, v.Bound, value)) break;
            }
            const Exponentials e = ExpAndExpMinusOne(a);
            if (a >= SteepLimit) {
                const Extended inverse = 1 / e.Full;
                const DoubleLength v = {e.Full, e.FullRest - inverse};
                value = Rounded(v, HyperbolicError * e.Full + RoundingTwice * inverse, a,
                                Kind::Sine, 0.5);
                break;
            }
            // sinh a = (M + M/E) / 2: M's bound twice (in M and in M/E) and
            // E's relative bound on M/E.
            const DoubleLength quotient = Divide(e.Minus, e.MinusRest, e.Full, e.FullRest);
            const DoubleLength v = Sum(e.Minus, e.MinusRest, quotient.High, quotient.Low);
            value = Rounded(v, 2 * MinusError(e) + HyperbolicError * e.Minus, a, Kind::Sine, 0.5);
            break;
        }
    }
    return SignBit(x) ? -value : value;
}

Extended HypTan(const Extended& x) {
    switch (Screen(x, TangentLarge)) {
        case Region::Special: {
            // Beyond L the overflow stop has fired; with the traps off the
            // value is still tanh x.
            const Extended special = Special(x);
            if (internal::Classify(x) != Encoding::Number && internal::Classify(x) != Encoding::Infinity)
                return special;
            return SignBit(x) ? -1 : 1;
        }
        case Region::Tiny:
            return Canonical(x);
        case Region::Large:
            return SignBit(x) ? -1 : 1;
        case Region::Middle:
            break;
    }
    const Extended a = Abs(x);
    Extended value;
    if (a >= QuickLimit) {
        // The same forms as below on the quick E2, within QuickError of it.
        const DoubleLength quick = QuickExponential(2 * a);
        bool decided;
        if (a >= SteepLimit) {
            const Extended t = 2 / (quick.High + 1);
            const ExactResult v = internal::FastExactSum(1, -t);
            decided = internal::RoundIfClear(v.Rounded, v.Error, (RoundingTwice + QuickError) * t,
                                             value);
        } else {
            const ExactResult minus = internal::FastExactSum(quick.High, -1);
            const ExactResult m = internal::FastExactSum(minus.Rounded, minus.Error + quick.Low);
            const ExactResult denominator = internal::FastExactSum(quick.High, 1);
            const ExactResult d =
                internal::FastExactSum(denominator.Rounded, denominator.Error + quick.Low);
            const DoubleLength quotient = Divide(m.Rounded, m.Error, d.Rounded, d.Error);
            decided = internal::RoundIfClear(quotient.High, quotient.Low,
                                             QuickError * (1 + quotient.High), value);
        }
        if (decided) return SignBit(x) ? -value : value;
    } else {
        const SmallSine v = SmallTangentSeries(a);
        if (internal::RoundIfClear(v.High, v.Low, v.Bound, value))
            return SignBit(x) ? -value : value;
    }
    const Exponentials e = ExpAndExpMinusOne(2 * a);
    if (a >= SteepLimit) {
        // 1 - t, t = 2 / (E2 + 1) within 2^-62 of it and E2's bound.
        const Extended t = 2 / (e.Full + 1);
        const ExactResult v = internal::FastExactSum(1, -t);
        value = Rounded({v.Rounded, v.Error}, (RoundingTwice + HyperbolicError) * t, a,
                        Kind::Tangent);
    } else {
        // M2 / (E2 + 1), the sum exact as it stands (E2 > 1). The quotient's
        // relative bound is M2's and the denominator's: M2's relative bound
        // times the value is at most ExpError E2 / (E2 + 1) < ExpError.
        const ExactResult denominator = internal::FastExactSum(e.Full, 1);
        const ExactResult d =
            internal::FastExactSum(denominator.Rounded, denominator.Error + e.FullRest);
        const DoubleLength quotient = Divide(e.Minus, e.MinusRest, d.Rounded, d.Error);
        const Extended bound = HyperbolicError * ((e.Exact ? quotient.High : 1) + quotient.High);
        value = Rounded(quotient, bound, a, Kind::Tangent);
    }
    return SignBit(x) ? -value : value;
}

}  // namespace calculex::mathkit
