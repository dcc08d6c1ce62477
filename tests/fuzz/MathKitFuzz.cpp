// SPDX-License-Identifier: MIT
// Fuzz target: every math kit function of a real or whole argument on raw
// 80-bit patterns, with the traps on (as a program runs) and off.
//
// Input: bytes 0..9 are x, bytes 10..19 are y (x again when the input is
// shorter), bytes 20..23 are a 32-bit n (taken from x when shorter). Calls:
// ArcCos(x), ArcSin(x), Tangent(x), CommonLog(x), HypCos(x), HypSin(x),
// HypTan(x), Power(x, y), AntiLog(y, x), Hypotenuse(x, y), Factorial(n).
//
// Every call must return, or stop with a stop its header documents; with
// the traps off every call must return. libFuzzer's -timeout catches a call
// that does not end. The outcome is checked in full against MPFR: which
// stop, exactly where the header says, and a returned value that is the
// correctly rounded Extended of the exact one: within half a unit in the
// last place, with a margin of 2^-40 of a unit for MPFR's own 160 bits, so
// that only a tie may give either neighbour (for ArcCos and ArcSin away
// from the refused bands; the factorial only for returning).
//
// CALCULEX_KIT_FUZZ_FUNCTIONS=Power,HypTan (names separated by commas)
// calls only those functions.

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "KitOutcome.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/MathKit.hpp"

using namespace calculex;
using namespace calculex::mathkit;
using outcome::Kind;
using outcome::Outcome;

namespace {

constexpr int Precision = 160;
// The wrong neighbour lies at least half a unit from the exact value, the
// right one at most half a unit (exactly half only at a tie).
constexpr double MostError = 0.5 + 0x1p-40;
constexpr Extended LargestExponent = 0xb.17217f7d1cf79abp+10_X;  // L rounded down

[[noreturn]] void Fail(const char* function, Extended x, Extended y, const std::string& what) {
    std::fprintf(stderr, "%s(%.21Lg, %.21Lg) [%04x %016llx, %04x %016llx]: %s\n", function, x, y,
                 outcome::SignExponentOf(x), static_cast<unsigned long long>(outcome::MantissaOf(x)),
                 outcome::SignExponentOf(y), static_cast<unsigned long long>(outcome::MantissaOf(y)),
                 what.c_str());
    std::abort();
}

struct Big {
    mpfr_t Value;
    Big() { mpfr_init2(Value, Precision); }
    explicit Big(Extended x) : Big() { mpfr_set_ld(Value, outcome::ValueOf(x), MPFR_RNDN); }
    ~Big() { mpfr_clear(Value); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// |actual - exact| in units of the last place of Extended at exact.
double UlpError(Extended actual, const Big& exact) {
    if (mpfr_inf_p(exact.Value)) {
        return std::isinf(actual) && (actual > 0) == (mpfr_sgn(exact.Value) > 0) ? 0 : 1E9;
    }
    if (!std::isfinite(actual)) return 1E9;
    const Extended value = outcome::ValueOf(actual);
    if (mpfr_zero_p(exact.Value)) return value == 0 ? 0 : 1E9;
    const long exponent = mpfr_get_exp(exact.Value);
    const long ulpExponent = std::max(exponent - 64, -16445L);
    Big difference(value);
    mpfr_sub(difference.Value, difference.Value, exact.Value, MPFR_RNDN);
    mpfr_mul_2si(difference.Value, difference.Value, -ulpExponent, MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference.Value, MPFR_RNDN));
}

bool Enabled(const char* name) {
    static const char* list = std::getenv("CALCULEX_KIT_FUZZ_FUNCTIONS");
    if (list == nullptr) return true;
    const std::string names = std::string(",") + list + ",";
    return names.find(std::string(",") + name + ",") != std::string::npos;
}

// What a call must give: Stop (0: it returns) and, for a call that
// returns, the value: exact (MPFR's, correctly rounded), a NaN, or anything.
struct Expected {
    int Stop = 0;
    enum { Any, NaN, Value } Kind = Any;
    Big Exact;
    Extended WhenUntrapped = 0;  // what a stop returns with the traps off
    bool UntrappedNaN = false;
    bool UntrappedExact = false;  // with the traps off: Exact, correctly rounded
};

template <class F>
void Verify(const char* function, Extended x, Extended y, const Expected& expected, F call) {
    const Outcome on = outcome::Trapped(call);
    if (on.Stop != expected.Stop)
        Fail(function, x, y,
             "stop " + std::to_string(on.Stop) + ", expected " + std::to_string(expected.Stop));
    const Outcome off = outcome::Untrapped(call);
    if (expected.Stop != 0) {
        const bool ok = expected.UntrappedNaN     ? std::isnan(off.Value)
                        : expected.UntrappedExact ? UlpError(off.Value, expected.Exact) <= MostError
                                                  : off.Value == expected.WhenUntrapped;
        if (!ok) Fail(function, x, y, "with the traps off: " + std::to_string(static_cast<double>(off.Value)));
        return;
    }
    for (const Extended value : {on.Value, off.Value}) {
        if (expected.Kind == Expected::NaN && !std::isnan(value))
            Fail(function, x, y, "not a NaN: " + std::to_string(static_cast<double>(value)));
        if (expected.Kind == Expected::Value) {
            const double error = UlpError(value, expected.Exact);
            if (!(error <= MostError))
                Fail(function, x, y, "error " + std::to_string(error) + " ulp, value " +
                                         std::to_string(static_cast<double>(value)));
        }
    }
}

bool Invalid(Extended x) {
    const Kind kind = outcome::KindOf(x);
    return kind == Kind::SignallingNaN || kind == Kind::Unsupported;
}
bool QuietNaN(Extended x) { return outcome::KindOf(x) == Kind::QuietNaN; }

void SetInvalid(Expected& e) {
    e.Stop = 207;
    e.UntrappedNaN = true;
}

// ArcCos and ArcSin: a NaN of either kind or an unsupported encoding
// stops with 207; an infinity is refused like every |x| above 1. The value
// is checked where no refused band is near.
void CheckInverse(const char* name, Extended x, int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t),
                  Extended (*function)(const Extended&)) {
    if (!Enabled(name)) return;
    Expected e;
    if (Invalid(x) || QuietNaN(x)) {
        SetInvalid(e);
    } else if (std::isinf(x)) {
        e.Kind = Expected::Value;
        mpfr_set_si(e.Exact.Value, -1000, MPFR_RNDN);
    } else if (std::fabs(outcome::ValueOf(x)) <= 0.99_X) {
        e.Kind = Expected::Value;
        mpfr_set_ld(e.Exact.Value, outcome::ValueOf(x), MPFR_RNDN);
        reference(e.Exact.Value, e.Exact.Value, MPFR_RNDN);
    }
    Verify(name, x, 0, e, [&] { return function(x); });
}

// Tangent: every finite number returns; an infinity, a NaN of either kind
// or an unsupported encoding stops with 207.
void CheckTangent(Extended x) {
    if (!Enabled("Tangent")) return;
    Expected e;
    if (Invalid(x) || QuietNaN(x) || std::isinf(x)) {
        SetInvalid(e);
    } else {
        e.Kind = Expected::Value;
        mpfr_set_ld(e.Exact.Value, outcome::ValueOf(x), MPFR_RNDN);
        mpfr_tan(e.Exact.Value, e.Exact.Value, MPFR_RNDN);
    }
    Verify("Tangent", x, 0, e, [&] { return Tangent(x); });
}

// Hypotenuse: a NaN side or an unsupported encoding stops with 207, then
// an infinite side gives infinity (whatever the other side), and the square
// of a finite side or the sum of two such squares that overflows (formed as
// they are, without scaling) stops with 205; every other pair gives its
// hypotenuse, squares below the normal numbers included.
void CheckHypotenuse(Extended a, Extended b) {
    if (!Enabled("Hypotenuse")) return;
    Expected e;
    const Extended x = outcome::ValueOf(a), y = outcome::ValueOf(b);
    if (Invalid(a) || Invalid(b) || QuietNaN(a) || QuietNaN(b)) {
        SetInvalid(e);
    } else if (std::isinf(x) || std::isinf(y)) {
        e.Kind = Expected::Value;
        mpfr_set_inf(e.Exact.Value, 1);
    } else if (std::isinf(fp::CallMasked([&] {
                   volatile Extended sum = x * x + y * y;
                   return static_cast<Extended>(sum);
               }))) {
        e.Stop = 205;
        e.WhenUntrapped = std::numeric_limits<Extended>::infinity();
    } else {
        e.Kind = Expected::Value;
        Big other(b);
        mpfr_set_ld(e.Exact.Value, x, MPFR_RNDN);
        mpfr_hypot(e.Exact.Value, e.Exact.Value, other.Value, MPFR_RNDN);
    }
    Verify("Hypotenuse", a, b, e, [&] { return Hypotenuse(a, b); });
}

// Factorial takes a 32-bit integer and never stops.
void CheckFactorial(std::int32_t n) {
    if (!Enabled("Factorial")) return;
    Expected e;
    Verify("Factorial", static_cast<Extended>(n), 0, e, [&] { return Factorial(n); });
}

void CheckCommonLog(Extended x) {
    Expected e;
    if (Invalid(x)) {
        SetInvalid(e);
    } else if (QuietNaN(x)) {
        e.Kind = Expected::NaN;
    } else if (!(outcome::ValueOf(x) > 0)) {
        e.Kind = Expected::Value;
        mpfr_set_si(e.Exact.Value, -1000, MPFR_RNDN);
    } else {
        e.Kind = Expected::Value;
        mpfr_set_ld(e.Exact.Value, outcome::ValueOf(x), MPFR_RNDN);
        mpfr_log10(e.Exact.Value, e.Exact.Value, MPFR_RNDN);
    }
    Verify("CommonLog", x, 0, e, [&] { return CommonLog(x); });
}

void CheckHyperbolic(Extended x) {
    using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    struct Function {
        const char* Name;
        Extended (*Call)(const Extended&);
        Reference Exact;
    };
    const Function functions[] = {{"HypCos", HypCos, mpfr_cosh},
                                  {"HypSin", HypSin, mpfr_sinh},
                                  {"HypTan", HypTan, mpfr_tanh}};
    for (const Function& f : functions) {
        if (!Enabled(f.Name)) continue;
        Expected e;
        if (Invalid(x)) {
            SetInvalid(e);
        } else if (QuietNaN(x)) {
            e.Kind = Expected::NaN;
        } else if (std::fabs(outcome::ValueOf(x)) > LargestExponent) {
            // The overflow stop; with the traps off the overflow's infinity
            // (of x's sign for HypSin), and tanh x itself for HypTan.
            e.Stop = 205;
            const bool negative = std::signbit(x);
            const Extended infinity = std::numeric_limits<Extended>::infinity();
            e.WhenUntrapped = f.Call == HypCos ? infinity
                              : f.Call == HypSin ? (negative ? -infinity : infinity)
                                                 : (negative ? -1 : 1);
        } else {
            e.Kind = Expected::Value;
            mpfr_set_ld(e.Exact.Value, outcome::ValueOf(x), MPFR_RNDN);
            f.Exact(e.Exact.Value, e.Exact.Value, MPFR_RNDN);
        }
        Verify(f.Name, x, 0, e, [&] { return f.Call(x); });
    }
}

// Whether the exponent is a whole number below 2147483647 in magnitude,
// and whether it is odd.
bool WholeBelowBound(Extended e, bool& odd) {
    const Extended value = outcome::ValueOf(e);
    if (!(std::fabs(value) < 2147483647.0_X) || value != std::trunc(value)) return false;
    odd = std::fmod(value, 2) != 0;
    return true;
}

void CheckPower(const char* name, Extended base, Extended exponent, bool anti) {
    if (!Enabled(name)) return;
    Expected e;
    const Extended b = outcome::ValueOf(base), x = outcome::ValueOf(exponent);
    bool odd = false;
    if (Invalid(base) || Invalid(exponent)) {
        SetInvalid(e);
    } else if (!QuietNaN(base) && std::fabs(b) < 1E-4900_X) {
        e.Kind = Expected::Value;
        mpfr_set_zero(e.Exact.Value, 1);
    } else if (!QuietNaN(exponent) && std::fabs(x) < 1E-4900_X) {
        e.Kind = Expected::Value;
        mpfr_set_ui(e.Exact.Value, 1, MPFR_RNDN);
    } else if (QuietNaN(base) || QuietNaN(exponent)) {
        e.Kind = Expected::NaN;
    } else if (b < 0 && !WholeBelowBound(exponent, odd)) {
        e.Kind = Expected::Value;
        mpfr_set_zero(e.Exact.Value, 1);
    } else if (std::fabs(b) == 1) {
        e.Kind = Expected::Value;
        mpfr_set_si(e.Exact.Value, odd ? -1 : 1, MPFR_RNDN);
    } else {
        // y = exponent ln |base| against L = ln(largest Extended).
        Big y(std::fabs(b)), limit(std::numeric_limits<Extended>::max()), power(x);
        mpfr_log(y.Value, y.Value, MPFR_RNDN);
        mpfr_mul(y.Value, y.Value, power.Value, MPFR_RNDN);
        mpfr_log(limit.Value, limit.Value, MPFR_RNDN);
        mpfr_abs(power.Value, y.Value, MPFR_RNDN);
        if (mpfr_cmp(power.Value, limit.Value) > 0) {
            e.Stop = 205;
            // With the traps off: infinity above L, and below -L the
            // rounding of the true power (zero or a denormal).
            const Extended infinity = std::numeric_limits<Extended>::infinity();
            e.WhenUntrapped = odd ? -infinity : infinity;
            if (mpfr_sgn(y.Value) < 0) {
                e.UntrappedExact = true;
                mpfr_exp(e.Exact.Value, y.Value, MPFR_RNDN);
                if (odd) mpfr_neg(e.Exact.Value, e.Exact.Value, MPFR_RNDN);
            }
        } else {
            e.Kind = Expected::Value;
            mpfr_exp(e.Exact.Value, y.Value, MPFR_RNDN);
            if (odd) mpfr_neg(e.Exact.Value, e.Exact.Value, MPFR_RNDN);
        }
    }
    Verify(name, base, exponent, e, [&] { return anti ? AntiLog(base, exponent) : Power(base, exponent); });
}

Extended Take(const std::uint8_t* data, std::size_t size, std::size_t offset, Extended otherwise) {
    if (size < offset + 10) return otherwise;
    Extended x = 0;
    std::memcpy(&x, data + offset, 10);
    return x;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const Extended x = Take(data, size, 0, 0);
    const Extended y = Take(data, size, 10, x);
    std::int32_t n = 0;
    std::memcpy(&n, size >= 24 ? data + 20 : data, 4);

    CheckInverse("ArcCos", x, mpfr_acos, ArcCos);
    CheckInverse("ArcSin", x, mpfr_asin, ArcSin);
    CheckTangent(x);
    CheckHypotenuse(x, y);
    CheckFactorial(n);
    if (Enabled("CommonLog")) CheckCommonLog(x);
    CheckHyperbolic(x);
    CheckPower("Power", x, y, false);
    CheckPower("AntiLog", y, x, true);
    return 0;
}
