// SPDX-License-Identifier: MIT
#pragma once
// What the accuracy sweeps share: MPFR numbers, the error in units of the
// last place, a kit call with the traps on, argument draws, the record of
// the worst case and the sweep of a one-argument function over ranges.
//
// CALCULEX_ACCURACY_SCALE=n runs n times as many arguments (tests/README.md).

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "calculex/FloatingPoint.hpp"
#include "calculex/MathKit.hpp"
#include "HostLongDouble.hpp"

namespace calculex::mathkit::accuracy {

inline constexpr Extended L = 11356.5234062941439488_X;
inline constexpr int Precision = 256;

inline long Scale() {
    const char* text = std::getenv("CALCULEX_ACCURACY_SCALE");
    const long scale = text != nullptr ? std::atol(text) : 1;
    return scale > 0 ? scale : 1;
}

// An MPFR number that cleans up after itself.
struct Big {
    mpfr_t Value;
    Big() { mpfr_init2(Value, Precision); }
    explicit Big(Extended x) : Big() { mpfr_set_ld(Value, testing::Wide(x), MPFR_RNDN); }
    ~Big() { mpfr_clear(Value); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// x rounded to the 64 bits of Extended in the given direction (for values
// in the range of its normal numbers): first to 64 bits, then to the
// host's long double, which holds them.
inline Extended ToExtended(mpfr_srcptr x, mpfr_rnd_t rounding) {
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    mpfr_set(rounded, x, rounding);
    const Extended result = testing::Narrow(mpfr_get_ld(rounded, MPFR_RNDN));
    mpfr_clear(rounded);
    return result;
}

// |actual - exact| in units of the last place of Extended at exact.
inline double UlpError(Extended actual, const Big& exact) {
    if (!host::isfinite(actual)) return std::numeric_limits<double>::infinity();
    if (mpfr_zero_p(exact.Value)) {
        return actual == 0 ? 0 : static_cast<double>(host::fabs(actual) / 0x1p-16445_X);
    }
    const long exponent = mpfr_get_exp(exact.Value);  // exact in [2^(e-1), 2^e)
    const long ulpExponent = std::max(exponent - 64, -16445L);
    Big difference(actual);
    mpfr_sub(difference.Value, difference.Value, exact.Value, MPFR_RNDN);
    mpfr_mul_2si(difference.Value, difference.Value, -ulpExponent, MPFR_RNDN);
    return host::fabs(mpfr_get_d(difference.Value, MPFR_RNDN));
}

// Runs a kit call the way a program runs it: traps on.
template <class F>
Extended Trapped(F&& f) {
    const std::uint16_t saved = fp::ControlWord();
    fp::EnableTraps();
    const Extended result = f();
    fp::ClearFlags();
    fp::SetControlWord(saved);
    return result;
}

class Arguments {
  public:
    explicit Arguments(std::uint64_t seed) : generator_(seed) {}

    // Uniform in a..b.
    Extended Uniform(Extended a, Extended b) {
        return a + (b - a) * static_cast<Extended>(generator_() >> 1) * 0x1p-63_X;
    }
    // A full 64-bit mantissa with a binary exponent uniform in low..high:
    // magnitudes spread evenly over the orders of magnitude.
    Extended Spread(int low, int high) {
        const std::uint64_t mantissa = generator_() | (std::uint64_t{1} << 63);
        const int exponent = low + static_cast<int>(generator_() % (high - low + 1));
        return host::ldexp(static_cast<Extended>(mantissa), exponent - 64);
    }
    Extended Sign() { return (generator_() & 1) != 0 ? 1 : -1; }

  private:
    std::mt19937_64 generator_;
};

struct Worst {
    double Error = 0;
    Extended At = 0;
    Extended Second = 0;
    long Count = 0;

    void Note(double error, Extended at, Extended second = 0) {
        ++Count;
        if (error > Error) {
            Error = error;
            At = at;
            Second = second;
        }
    }
};

inline void Report(const char* name, const Worst& worst) {
    std::printf("%-11s %9ld arguments, largest error %8.3f ulp at %.21Lg", name, worst.Count,
                worst.Error, testing::Wide(worst.At));
    if (worst.Second != 0) std::printf(", %.21Lg", testing::Wide(worst.Second));
    std::printf("\n");
    ::testing::Test::RecordProperty(std::string(name) + "MaxUlp", std::to_string(worst.Error));
}

using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// One-argument functions: the ranges, each with its share of arguments.
struct Range {
    const char* Name;
    long Count;
    std::function<Extended(Arguments&)> Draw;
};

inline Worst Sweep(const char* name, Extended (*function)(const Extended&), Reference reference,
            const std::vector<Range>& ranges, const std::vector<Extended>& extra, double limit) {
    Arguments arguments(std::hash<std::string>{}(name));
    Worst worst;
    auto check = [&](Extended x) {
        const Extended actual = Trapped([&] { return function(x); });
        Big exact(x);
        reference(exact.Value, exact.Value, MPFR_RNDN);
        const double error = UlpError(actual, exact);
        worst.Note(error, x);
        if (error > limit)
            ADD_FAILURE() << name << "(" << static_cast<double>(x) << "): " << error << " ulp";
    };
    for (const Extended x : extra) check(x);
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.Name);
        const long count = range.Count * Scale();
        for (long i = 0; i < count; ++i) check(range.Draw(arguments));
    }
    Report(name, worst);
    return worst;
}

inline constexpr double Limit = 4;

}  // namespace calculex::mathkit::accuracy
