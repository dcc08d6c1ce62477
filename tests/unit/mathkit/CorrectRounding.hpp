// SPDX-License-Identifier: MIT
#pragma once
// What each math kit function must return: the correctly rounded Extended
// (nearest, ties to even, 64-bit significand, denormals included) of its
// exact value, with the kit's own rules kept: the refusals (-1000), Power's
// zero and negative-base rules, and the arguments that stop the program
// with the overflow stop (205), which have no result. The rounding is
// MPFR's at 64 bits with the exponent range of Extended set for the call
// and the denormals rounded as Extended rounds them (mpfr_subnormalize),
// so the value is right whatever the distance of the exact value from a
// midpoint.
//
// Also the bits of the exact value after the rounding bit: how many of
// them are the same, the measure of how hard a case is to round.
//
// No GoogleTest here: the generator of the hard-case table
// (mathkit/tools/MakeHardCases.cpp) and the tests share it.

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace calculex::mathkit::rounding {

using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64, "the oracle is written for the x87 format");

enum class Function {
    ArcCos,
    ArcSin,
    Tangent,
    CommonLog,
    HypCos,
    HypSin,
    HypTan,
    Power,
    AntiLog,
    Hypotenuse,
    Factorial,
};

inline constexpr Function AllFunctions[] = {
    Function::ArcCos, Function::ArcSin,  Function::Tangent, Function::CommonLog,
    Function::HypCos, Function::HypSin,  Function::HypTan,  Function::Power,
    Function::AntiLog, Function::Hypotenuse, Function::Factorial,
};

inline const char* NameOf(Function f) {
    switch (f) {
        case Function::ArcCos: return "ArcCos";
        case Function::ArcSin: return "ArcSin";
        case Function::Tangent: return "Tangent";
        case Function::CommonLog: return "CommonLog";
        case Function::HypCos: return "HypCos";
        case Function::HypSin: return "HypSin";
        case Function::HypTan: return "HypTan";
        case Function::Power: return "Power";
        case Function::AntiLog: return "AntiLog";
        case Function::Hypotenuse: return "Hypotenuse";
        case Function::Factorial: return "Factorial";
    }
    return "?";
}

inline bool FunctionNamed(std::string_view name, Function& f) {
    for (const Function candidate : AllFunctions) {
        if (name == NameOf(candidate)) {
            f = candidate;
            return true;
        }
    }
    return false;
}

// Power and AntiLog take two arguments; Factorial takes its argument as a
// whole number (X holds it).
inline bool TakesTwo(Function f) {
    return f == Function::Power || f == Function::AntiLog || f == Function::Hypotenuse;
}

// What a call must end with.
struct Expected {
    enum Kind {
        Value,   // returns Rounded
        Stop,    // stops the program with the overflow stop (205)
        Either,  // within a hair of a stop's edge: stops, or returns Rounded
    };
    Kind Outcome = Value;
    Real Rounded = 0;
};

// MPFR's exponent range set to Extended's while the object lives: the
// largest Extended is (1 - 2^-64) 2^16384, the smallest denormal 2^-16445,
// and MPFR writes a number as m 2^e with 1/2 <= m < 1.
class ExtendedRange {
  public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

  private:
    mpfr_exp_t emin_, emax_;
};

// A number at a given precision that cleans up after itself.
struct Number {
    mpfr_t Value;
    explicit Number(mpfr_prec_t precision = 64) { mpfr_init2(Value, precision); }
    Number(Real x, mpfr_prec_t precision) : Number(precision) { mpfr_set_ld(Value, x, MPFR_RNDN); }
    ~Number() { mpfr_clear(Value); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
};

// The last steps of every rounding to Extended: the range, then the
// denormals.
inline Real Finish(Number& result, int ternary) {
    ternary = mpfr_check_range(result.Value, ternary, MPFR_RNDN);
    mpfr_subnormalize(result.Value, ternary, MPFR_RNDN);
    return mpfr_get_ld(result.Value, MPFR_RNDN);
}

using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

inline Real RoundedUnary(Unary f, Real x) {
    const ExtendedRange range;
    const Number argument(x, 64);
    Number result(64);
    return Finish(result, f(result.Value, argument.Value, MPFR_RNDN));
}

inline Real RoundedPower(Real base, Real exponent) {
    const ExtendedRange range;
    const Number b(base, 64), e(exponent, 64);
    Number result(64);
    return Finish(result, mpfr_pow(result.Value, b.Value, e.Value, MPFR_RNDN));
}

inline Real RoundedHypotenuse(Real a, Real b) {
    const ExtendedRange range;
    const Number x(a, 64), y(b, 64);
    Number result(64);
    return Finish(result, mpfr_hypot(result.Value, x.Value, y.Value, MPFR_RNDN));
}

// a * b rounded to Extended (a square of Hypotenuse as the kit forms it).
inline Real RoundedProduct(Real a, Real b) {
    const ExtendedRange range;
    const Number x(a, 64), y(b, 64);
    Number result(64);
    return Finish(result, mpfr_mul(result.Value, x.Value, y.Value, MPFR_RNDN));
}

inline Real RoundedFactorial(long n) {
    if (n < 2) return 1;
    const ExtendedRange range;
    Number result(64);
    return Finish(result, mpfr_fac_ui(result.Value, static_cast<unsigned long>(n), MPFR_RNDN));
}

// L, the natural logarithm of the largest Extended, rounded down: the
// largest argument whose exponential is finite.
inline constexpr Real LargestExponent = 0xb.17217f7d1cf79abp+10L;
inline constexpr Real Sentinel = -1000;
inline constexpr Real ZeroThreshold = 1E-4900L;
inline constexpr Real WholeNumberBound = 2147483647.0L;

// Where exponent * ln |base| lies against -L..L, L exact: inside, outside
// by more than a hair (the power stops), or within 2^-60 of an end, where
// the kit may go either way (it decides to within 2^-66).
inline Expected::Kind PowerRange(Real base, Real exponent) {
    constexpr mpfr_prec_t Precision = 192;
    Number y(Precision), largest(Precision), hair(Precision);
    mpfr_set_ld(y.Value, std::fabs(base), MPFR_RNDN);
    mpfr_log(y.Value, y.Value, MPFR_RNDN);
    Number e(exponent, Precision);
    mpfr_mul(y.Value, y.Value, e.Value, MPFR_RNDN);
    mpfr_abs(y.Value, y.Value, MPFR_RNDN);
    mpfr_set_ld(largest.Value, std::numeric_limits<Real>::max(), MPFR_RNDN);
    mpfr_log(largest.Value, largest.Value, MPFR_RNDN);
    mpfr_sub(y.Value, y.Value, largest.Value, MPFR_RNDN);  // |y| - L
    mpfr_set_ui_2exp(hair.Value, 1, -60, MPFR_RNDN);
    if (mpfr_cmpabs(y.Value, hair.Value) <= 0) return Expected::Either;
    return mpfr_sgn(y.Value) > 0 ? Expected::Stop : Expected::Value;
}

// Whether e is a whole number below 2147483647 in magnitude, Power's test
// for a negative base.
inline bool WholeExponent(Real e) {
    return std::fabs(e) < WholeNumberBound && std::trunc(e) == e;
}

inline Expected ExpectedPower(Real base, Real exponent) {
    Expected expected;
    if (std::fabs(base) < ZeroThreshold) {
        expected.Rounded = 0;
        return expected;
    }
    if (std::fabs(exponent) < ZeroThreshold || base == 1) {
        expected.Rounded = 1;
        return expected;
    }
    if (base < 0 && !WholeExponent(exponent)) {
        expected.Rounded = 0;
        return expected;
    }
    expected.Outcome = PowerRange(base, exponent);
    if (expected.Outcome != Expected::Stop) expected.Rounded = RoundedPower(base, exponent);
    return expected;
}

// What Function f must give at x (and y): for the functions of one
// argument y is not read; for Factorial x holds the whole number.
inline Expected ExpectedOf(Function f, Real x, Real y = 0) {
    Expected expected;
    auto value = [&](Unary g) {
        expected.Rounded = RoundedUnary(g, x);
        return expected;
    };
    auto refused = [&] {
        expected.Rounded = Sentinel;
        return expected;
    };
    auto stop = [&] {
        expected.Outcome = Expected::Stop;
        return expected;
    };
    switch (f) {
        case Function::ArcCos: {
            const Real magnitude = std::fabs(x);
            if ((0.99999999L < magnitude && magnitude < 0.9999999999999L) || magnitude > 1)
                return refused();
            return value(mpfr_acos);
        }
        case Function::ArcSin:
            if (x < -0.99999998L || x > 1) return refused();
            return value(mpfr_asin);
        case Function::Tangent:
            return value(mpfr_tan);
        case Function::CommonLog:
            if (!(x > 0)) return refused();
            return value(mpfr_log10);
        case Function::HypCos:
            if (std::fabs(x) > LargestExponent) return stop();
            return value(mpfr_cosh);
        case Function::HypSin:
            if (std::fabs(x) > LargestExponent) return stop();
            return value(mpfr_sinh);
        case Function::HypTan:
            if (std::fabs(x) > LargestExponent) return stop();
            return value(mpfr_tanh);
        case Function::Power:
        case Function::AntiLog:
            return ExpectedPower(x, y);
        case Function::Hypotenuse: {
            if (std::isinf(x) || std::isinf(y)) {
                expected.Rounded = std::numeric_limits<Real>::infinity();
                return expected;
            }
            // No scaling: a square or their sum that overflows stops.
            const Real a = RoundedProduct(x, x), b = RoundedProduct(y, y);
            if (std::isinf(a) || std::isinf(b) || std::isinf(a + b)) return stop();
            expected.Rounded = RoundedHypotenuse(x, y);
            return expected;
        }
        case Function::Factorial:
            if (x > 1700) return refused();
            expected.Rounded = RoundedFactorial(static_cast<long>(x));
            return expected;
    }
    return expected;
}

// Whether a returned value is the expected one: the same number, zeros of
// the same sign (a NaN never is).
inline bool Same(Real actual, Real expected) {
    if (actual == 0 && expected == 0) return std::signbit(actual) == std::signbit(expected);
    return actual == expected;
}

// ---- How hard a case is -------------------------------------------------------

// The exact value written as (n + r) ulps, ulp the unit in the last place
// of Extended at the value, 0 <= r < 1: the rounding bit is the first bit
// of r, and Bits counts the bits after it equal to the second bit of r
// (with Near telling which neighbour of the rounding boundary they put the
// value near: a midpoint when the rounding bit and the run differ, 1000...
// or 0111..., an Extended number when they agree, 0000... or 1111...).
// Exact is set when r is 0 or 1/2 exactly (an Extended number or a tie).
struct Hardness {
    long Bits = 0;
    bool NearMidpoint = false;
    bool Exact = false;
    bool AtLeast = false;  // the run was still going at the largest precision tried
};

// The exact value of f at x (and y) to the given precision, rounded
// towards zero; false where the function has no such value here (refusals,
// stops, zero and negative-base rules: Hardness is not asked for them).
inline bool ExactValue(Function f, Real x, Real y, mpfr_t value) {
    const Number a(x, 64), b(y, 64);
    switch (f) {
        case Function::ArcCos: mpfr_acos(value, a.Value, MPFR_RNDZ); return true;
        case Function::ArcSin: mpfr_asin(value, a.Value, MPFR_RNDZ); return true;
        case Function::Tangent: mpfr_tan(value, a.Value, MPFR_RNDZ); return true;
        case Function::CommonLog: mpfr_log10(value, a.Value, MPFR_RNDZ); return true;
        case Function::HypCos: mpfr_cosh(value, a.Value, MPFR_RNDZ); return true;
        case Function::HypSin: mpfr_sinh(value, a.Value, MPFR_RNDZ); return true;
        case Function::HypTan: mpfr_tanh(value, a.Value, MPFR_RNDZ); return true;
        case Function::Power:
        case Function::AntiLog: mpfr_pow(value, a.Value, b.Value, MPFR_RNDZ); return true;
        case Function::Hypotenuse: mpfr_hypot(value, a.Value, b.Value, MPFR_RNDZ); return true;
        case Function::Factorial:
            mpfr_fac_ui(value, x < 2 ? 0 : static_cast<unsigned long>(x), MPFR_RNDZ);
            return true;
    }
    return false;
}

inline Hardness HardnessOf(Function f, Real x, Real y = 0) {
    Hardness hardness;
    for (mpfr_prec_t precision = 256;; precision *= 2) {
        mpfr_t value, fraction;
        mpfr_init2(value, precision);
        mpfr_init2(fraction, precision);
        int exact = 0;
        {
            mpfr_clear_flags();
            ExactValue(f, x, y, value);
            exact = !mpfr_inexflag_p();
        }
        // r = |value| / ulp - floor(...), ulp = 2^(e - 64) for a value in
        // [2^(e-1), 2^e), or 2^-16445 below the normal numbers.
        mpfr_abs(value, value, MPFR_RNDN);
        long bits = 0, usable = 0;
        bool nearMidpoint = false, zero = mpfr_zero_p(value) != 0, rest = false, exactZero = false;
        if (!zero) {
            const long e = mpfr_get_exp(value);
            const long ulp = std::max(e - 64, -16445L);
            mpfr_mul_2si(fraction, value, -ulp, MPFR_RNDN);  // exact
            mpfr_frac(fraction, fraction, MPFR_RNDN);         // exact
            // The bits of the fraction: the rounding bit, then the run.
            usable = precision - (e - ulp) - 2;  // fraction bits the precision holds
            mpfr_mul_2ui(fraction, fraction, 1, MPFR_RNDN);
            const int roundingBit = mpfr_cmp_ui(fraction, 1) >= 0;
            if (roundingBit) mpfr_sub_ui(fraction, fraction, 1, MPFR_RNDN);
            mpfr_mul_2ui(fraction, fraction, 1, MPFR_RNDN);
            const int first = mpfr_cmp_ui(fraction, 1) >= 0;
            if (first) mpfr_sub_ui(fraction, fraction, 1, MPFR_RNDN);
            // fraction now holds the bits after the first bit of the run,
            // as a number in [0, 1): the run goes on while they equal first.
            rest = mpfr_zero_p(fraction) != 0;
            bits = 1;
            if (first) mpfr_ui_sub(fraction, 1, fraction, MPFR_RNDN);  // ones become zeros
            if (mpfr_zero_p(fraction)) {
                bits = usable;
            } else {
                // The leading zeros of the rest (1 - 0.111... is exact here).
                bits += -mpfr_get_exp(fraction);
            }
            nearMidpoint = roundingBit != first;
            exactZero = rest && !first;
        }
        mpfr_clear(value);
        mpfr_clear(fraction);
        if (zero) return hardness;
        if (exact) {
            // MPFR's value is the exact value: r is 0 or 1/2 exactly when
            // nothing follows the rounding bit, and the run is known.
            hardness.NearMidpoint = nearMidpoint;
            if (exactZero) {
                hardness.Exact = true;
                return hardness;
            }
            hardness.Bits = bits;
            return hardness;
        }
        if (bits < usable - 8 || precision >= 65536) {
            hardness.Bits = std::min(bits, usable);
            hardness.NearMidpoint = nearMidpoint;
            hardness.AtLeast = bits >= usable - 8;
            return hardness;
        }
    }
}

// Bit patterns for the records.
inline std::uint64_t MantissaOf(Real x) {
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, &x, 8);
    return mantissa;
}
inline std::uint16_t SignExponentOf(Real x) {
    std::uint16_t signExponent = 0;
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return signExponent;
}

// x in the hexadecimal form that reads back exactly, 0x8.xxxp+e.
inline std::string Hex(Real x) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

}  // namespace calculex::mathkit::rounding
