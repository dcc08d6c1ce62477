// SPDX-License-Identifier: MIT
// Power and AntiLog: a real base raised to a real exponent.
//
// Method: e^y with y = exponent * ln |base|, the logarithm first, then the
// product, then the exponential, each carried to about twice the
// precision of Extended (ExpLog.hpp): ln |base| as High + Low, the product
// of the exponent with High exact (Dekker's product) plus its product with
// Low, and the exponential of that sum. Then the rounding test: the
// result is rounded once when every value within the bound of the
// computed one rounds the same.
//
// Error: the exponential's 2^-80 (ExpLog.hpp), and y's error carried into
// the power: |exponent| times the logarithm's (2^-94 |Far| + (2^-61 Near^2
// + 2^-100) |Near|),
// plus the rounding of the product's low part (2^-126 |y|). Nearly every
// argument passes the test (all but 2 in 100,000 on the benchmark's
// arguments); the others take the accurate path: the exact and half-way
// powers found by their form (ExactPower), then y and e^y in long numbers
// of 256 bits and, should that leave it open, 512 (ExpLogWide.hpp, with
// its bounds), the 512-bit value rounded in the end, so the search always
// ends. Every result is the correctly rounded power.
//
// Special cases, tested in this order:
//   |base| < 1E-4900          0 (Power(0, 0) and Power(0, -2) included)
//   |exponent| < 1E-4900      1
//   base > 0                  e^(exponent * ln base)
//   base < 0, exponent whole  e^(exponent * ln -base), negated for an odd
//                             exponent
//   base < 0, otherwise       0 (also for a whole exponent of magnitude
//                             2147483647 or more)
// Refuses nothing. Stops the program with the overflow stop (205) when
// exponent * ln |base| lies outside -L..L, L the natural logarithm of the
// largest Extended: above L the power overflows, and below -L the stop is
// raised on purpose, although the result would be a harmless zero (with
// the traps off the power itself is returned, rounded: 0 or a denormal,
// 2^-16445 for Power(2, -16445)). The
// product is compared with L to within 2^-66 (its own error is below
// 2^-69), so the stop comes where the exact product crosses L; a product
// within 2^-66 of L counts as inside (max^1 and max^-1 are computed). An infinite base or exponent makes the product
// infinite (base 1 excepted: its power is 1); a quiet NaN in either
// argument, once the two zero rules have passed, gives a quiet NaN; a
// signalling NaN or an encoding the x87 does not support is an invalid
// operation (the stop 207).
//
// Nothing here calls the C library or switches the control word: the
// whole-number test and the parity read the exponent's bits.

#include <cmath>
#include <cstdint>

#include "ExactProduct.hpp"
#include "ExpLog.hpp"
#include "ExpLogWide.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Powers.hpp"

namespace calculex::mathkit {

namespace {

using internal::Encoding;

constexpr Extended ZeroThreshold = 1E-4900_X;
constexpr Extended WholeNumberBound = 2147483647.0_X;

struct Wholeness {
    bool Whole;
    bool Odd;
};

// IsWholeNumber: the fraction e - trunc e within 1E-4900 of 0 or of 1, and
// |e| below 2147483647. Every exponent that gets here is 1E-4900 or more in
// magnitude, and from 1 on a fraction that is not 0 is at least 2^-63 away
// from 0 and from 1, so the test is that e is a whole number: its bits
// below the units' bit are all 0. The units' bit is the parity, as the
// exponent rounded to a 32-bit integer would give it (OddSign).
Wholeness IsWholeNumber(Extended e) {
    const Extended magnitude = Abs(e);
    if (!(magnitude < WholeNumberBound) || magnitude < 1) return {false, false};
    const ExtendedBits bits = BitsOf(e);
    const int units = 63 - ((bits.SignExponent & 0x7FFF) - 16383);  // 33..63
    const bool whole = (bits.Mantissa << (64 - units)) == 0;
    return {whole, whole && ((bits.Mantissa >> units) & 1) != 0};
}

bool IsNaN(Encoding kind) { return kind == Encoding::QuietNaN; }

// The error of y + yRest is below 2^-69 (2^-83 of it); a product within
// this of L counts as inside, so that a power that is exactly the largest
// Extended (or its inverse), as max^1 and max^-1, is computed. Above L by
// less than this the power's last rounding decides: up to half an ulp
// above the largest Extended it rounds to it, beyond that the rounding
// overflows, which is the overflow stop too.
constexpr Extended Resolution = 0x1p-66_X;

// |y + yRest| > L, L = LargestExponent + LargestExponentRest, to within
// the resolution.
bool OutsideRange(Extended y, Extended yRest) {
    const Extended magnitude = Abs(y);
    if (magnitude < internal::LargestExponent) return false;
    if (magnitude > 2 * internal::LargestExponent) return true;
    const Extended rest = y < 0 ? -yRest : yRest;
    return (magnitude - internal::LargestExponent) +
               ((rest - internal::LargestExponentRest) - Resolution) >
           0;
}

// ---- The exact and midpoint powers --------------------------------------
//
// A power whose exact value is an Extended or lies half way between two
// (a rational with at most 65 significant bits) is found apart: no
// precision decides such a value by bounds alone. With the magnitude
// b = B 2^p (B odd) and the exponent e = E 2^-q (E odd, q >= 0 when e is
// not whole; q = 0 and E = e when e is whole):
//   - B = 1: b^e = 2^(p e), a power of two when p e is whole (2^q divides
//     p), and otherwise irrational;
//   - B > 1: b^e is rational only when b is a 2^q-th power, c = b^(2^-q)
//     = C 2^(p / 2^q), C = B^(2^-q) a whole number, and then b^e = c^E;
//     for E < 0 that is 1 / C^|E| times a power of two, not a binary
//     fraction, and for E > 0 it has at most 65 significant bits only when
//     C^E < 2^65 (C odd, so C^E has as many significant bits as bits).
//     B below 2^64 is a 2^q-th power of a C >= 3 only for q <= 5.
// Everything else is irrational or needs more than 65 bits, and lies
// farther from every midpoint than the accurate path's precision can see.

// |base|^exponent exactly rounded when it is one of those; false when it
// is none.
bool ExactPower(Extended magnitude, Extended exponent, Extended& result) {
    using internal::WideNumber;
    ExtendedBits bits = BitsOf(magnitude);
    int biased = bits.SignExponent & 0x7FFF;
    if (biased == 0) biased = 1;
    std::uint64_t odd = bits.Mantissa;
    const int zeros = __builtin_ctzll(odd);
    odd >>= zeros;
    // magnitude = odd 2^p
    const std::int64_t p = static_cast<std::int64_t>(biased) - 16383 - 63 + zeros;
    bits = BitsOf(exponent);
    const bool negative = (bits.SignExponent & 0x8000u) != 0;
    std::uint64_t whole = bits.Mantissa;
    const int exponentZeros = __builtin_ctzll(whole);
    whole >>= exponentZeros;
    // exponent = +-whole 2^scale
    const std::int64_t scale = static_cast<std::int64_t>(bits.SignExponent & 0x7FFF) - 16383 - 63 + exponentZeros;
    if (odd == 1) {
        // 2^(p e): p e whole?
        std::int64_t n = 0;
        if (scale >= 0) {
            if (scale > 40 || (whole >> (40 - scale)) != 0) {
                n = p > 0 ? std::int64_t{1} << 40 : -(std::int64_t{1} << 40);  // far outside the range either way
            } else {
                n = p * static_cast<std::int64_t>(whole << scale);
            }
        } else {
            if (scale < -20) return false;
            const std::int64_t divisor = std::int64_t{1} << -scale;
            if (p % divisor != 0) return false;
            if (whole > (std::uint64_t{1} << 40)) {
                n = p > 0 ? std::int64_t{1} << 40 : -(std::int64_t{1} << 40);
            } else {
                n = (p / divisor) * static_cast<std::int64_t>(whole);
            }
        }
        if (negative) n = -n;
        if (n > 16383) {
            result = internal::RaiseOverflow();
            return true;
        }
        // 2^-16446 is half the smallest denormal: ties to even give 0.
        if (n < -16445) {
            result = 0;
            return true;
        }
        result = n >= -16382 ? internal::PowerOfTwo(static_cast<int>(n))
                             : FromBits(std::uint64_t{1} << (n + 16445), 0);
        return true;
    }
    if (negative) return false;
    std::uint64_t root = odd;
    std::int64_t power = 0;  // the whole exponent of root
    std::int64_t twos = p;   // root^power 2^twos is the result
    if (scale >= 0) {
        if (scale > 6 || whole > 64) return false;
        power = static_cast<std::int64_t>(whole << scale);
    } else {
        const std::int64_t q = -scale;
        if (q > 5 || p % (std::int64_t{1} << q) != 0) return false;
        for (std::int64_t i = 0; i < q; ++i) {
            // The whole square root, if root is a square.
            auto candidate = static_cast<std::uint64_t>(SquareRoot(static_cast<Extended>(root)));
            while (candidate > 0 && internal::MultiplyWords(candidate, candidate).High != 0)
                --candidate;
            while (candidate * candidate > root) --candidate;
            while ((candidate + 1) * (candidate + 1) <= root &&
                   internal::MultiplyWords(candidate + 1, candidate + 1).High == 0)
                ++candidate;
            if (candidate * candidate != root) return false;
            root = candidate;
        }
        twos = p >> q;
        if (whole > 64) return false;
        power = static_cast<std::int64_t>(whole);
    }
    // root^power, while it has at most 65 bits.
    WideNumber<2> value = internal::WideFromInteger<2>(1);
    for (std::int64_t i = 0; i < power; ++i) {
        value = internal::MultiplySmall(value, root);
        if (value.Exponent > 65) return false;
    }
    const std::int64_t shift = twos * power;
    if (shift > 20000) {
        result = internal::RaiseOverflow();
        return true;
    }
    if (shift < -20000) {
        result = 0;
        return true;
    }
    result = internal::RoundNearest(internal::Scale(value, static_cast<int>(shift)));
    if (IsInfinite(result)) result = internal::RaiseOverflow();
    return true;
}

// ---- The accurate path ---------------------------------------------------

// |base|^exponent with N limbs (ExpLogWide.hpp): y = exponent ln|base|,
// its relative error the logarithm's 2^(7 - 64N) and the product's
// 2^(1 - 64N), below 2^(8 - 64N); then e^y.
template <int N>
internal::WideValue<N> WidePower(Extended magnitude, Extended exponent) {
    const internal::WideValue<N> logarithm = internal::WideLn<N>(magnitude);
    const internal::WideNumber<N> y =
        internal::Multiply(logarithm.Value, internal::WideFromExtended<N>(exponent));
    return internal::WideExp<N>(y, y.Exponent + 8 - 64 * N);
}

// The power rounded once, for the arguments whose fast result the
// rounding test leaves open (and those below -L with the traps off): the
// exact and midpoint powers first, then 256 and 512 bits. Nothing this
// format can give needs more than 512 (ExpLogWide.hpp); should the bound
// still leave it open, the 512-bit value rounded is the answer, so the
// search always ends.
[[gnu::noinline, gnu::cold]] Extended AccuratePower(Extended magnitude, Extended exponent) {
    Extended result;
    if (ExactPower(magnitude, exponent, result)) return result;
    if (!internal::Decide(WidePower<4>(magnitude, exponent), result)) {
        const internal::WideValue<8> wide = WidePower<8>(magnitude, exponent);
        if (!internal::Decide(wide, result)) result = internal::RoundNearest(wide.Value);
    }
    if (IsInfinite(result)) return internal::RaiseOverflow();
    return result;
}

// What the overflow stop leaves with the traps off, for a product below
// -L: the power itself, rounded (0 or a denormal).
[[gnu::noinline, gnu::cold]] Extended BelowRange(Extended magnitude, Extended exponent,
                                                  Extended y) {
    internal::RaiseOverflow();
    if (y < -2 * internal::LargestExponent) return 0;
    return AccuratePower(magnitude, exponent);
}

// The error of the kernel's logarithm, ln|base| = Far + Near (ExpLog.hpp):
// below 2^-95 of |Far| (the table and m ln 2) and (2^-62 Near^2 + 2^-110)
// of |Near| (the series: every rounding there is of a term of size u^2 or
// below); the bounds here have room over both, and keep the bound small
// for bases next to 1.
constexpr Extended FarError = 0x1p-94_X;
constexpr Extended NearSquareError = 0x1p-61_X;
constexpr Extended NearError = 0x1p-100_X;
// The rounding of the product's low part, relative to y.
constexpr Extended ProductError = 0x1p-126_X;

// |base|^exponent for a base that is not zero and an exponent that is not
// zero, both numbers or infinities.
[[gnu::always_inline]] inline Extended PowerOfMagnitude(Extended magnitude, Extended exponent) {
    if (magnitude == 1) return 1;
    if (IsInfinite(magnitude) || IsInfinite(exponent)) {
        // e^(+-inf): above L the overflow stop, below -L the stop too and
        // 0 with the traps off.
        const bool up = (magnitude > 1) == (exponent > 0);
        const Extended stop = internal::RaiseOverflow();
        return up ? stop : 0;
    }
    const internal::LnParts logarithm = internal::LnKernelParts(magnitude);
    // The rounded product first: far outside -L..L it decides alone, and
    // inside it keeps Dekker's splitting of the exponent within range.
    const Extended rough = exponent * logarithm.High;
    if (!(Abs(rough) <= 2 * internal::LargestExponent)) {
        const Extended stop = internal::RaiseOverflow();
        return rough > 0 ? stop : 0;
    }
    const internal::ExactResult product = internal::ExactProduct(exponent, logarithm.High);
    const internal::ExactResult y =
        internal::FastExactSum(product.Rounded, product.Error + exponent * logarithm.Low);
    if (OutsideRange(y.Rounded, y.Error)) {
        if (y.Rounded > 0) return internal::RaiseOverflow();
        return BelowRange(magnitude, exponent, y.Rounded);
    }
    // y's error, relative to the power: the logarithm's times the
    // exponent, and the product's.
    const Extended near = Abs(logarithm.Near);
    const Extended extra =
        Abs(exponent) * (FarError * Abs(logarithm.Far) +
                         near * (NearError + NearSquareError * (near * near))) +
        ProductError * Abs(y.Rounded);
    Extended result;
    if (internal::ExpIfClear(y.Rounded, y.Error, 1.03 * extra, result)) return result;
    return AccuratePower(magnitude, exponent);
}

}  // namespace

Extended Power(Extended base, Extended exponent) {
    const Encoding baseKind = internal::Classify(base);
    const Encoding exponentKind = internal::Classify(exponent);
    if (baseKind == Encoding::Invalid || exponentKind == Encoding::Invalid)
        return internal::RaiseInvalid();
    if (!IsNaN(baseKind) && Abs(base) < ZeroThreshold) return 0;
    if (!IsNaN(exponentKind) && Abs(exponent) < ZeroThreshold) return 1;
    if (IsNaN(baseKind)) return base;
    if (IsNaN(exponentKind)) return exponent;
    if (base > 0) return PowerOfMagnitude(base, exponent);
    const Wholeness whole = IsWholeNumber(exponent);
    if (!whole.Whole) return 0;
    const Extended magnitude = PowerOfMagnitude(-base, exponent);
    return whole.Odd ? -magnitude : magnitude;
}

Extended AntiLog(const Extended& base, const Extended& x) { return Power(base, x); }

}  // namespace calculex::mathkit
