// SPDX-License-Identifier: MIT
// The common logarithm, powers, antilogarithms and the hyperbolic
// functions against MPFR: each function swept over its whole accepted
// domain, over the regions the benchmarks time and over the stretches
// where a method loses digits if it is not careful: the changes of method,
// next to 1, tiny arguments, the steps of the tables, results next to the
// largest and smallest Extended, negative bases with whole exponents, the
// neighbourhoods of the worst arguments found before. Every call runs with
// the traps on, as a program runs it. Each function must stay within one
// unit in the last place of Extended and, unless it is listed as not yet
// correctly rounded, return the correctly rounded Extended every time; the
// largest error and the count of misrounded results per region are
// printed and recorded as test properties. The tables of the exponential
// and the logarithm are checked entry by entry first.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "AccuracySupport.hpp"
#include "ExpLog.hpp"
#include "HostLongDouble.hpp"
#include "WideNumber.hpp"

namespace calculex::mathkit {
namespace {

using namespace accuracy;

constexpr double OneUlp = 1;

// ---- The tables -------------------------------------------------------------

// v rounded to a multiple of 2^-grid.
void RoundToGrid(Big& v, int grid) {
    mpfr_mul_2si(v.Value, v.Value, grid, MPFR_RNDN);
    mpfr_rint(v.Value, v.Value, MPFR_RNDN);
    mpfr_div_2si(v.Value, v.Value, grid, MPFR_RNDN);
}

// rest - high, rounded to a double.
double RestAsDouble(const Big& exact, Extended high) {
    Big rest(high);
    mpfr_sub(rest.Value, exact.Value, rest.Value, MPFR_RNDN);
    return mpfr_get_d(rest.Value, MPFR_RNDN);
}

TEST(Tables, PowersOfTwoAreTheNearestValues) {
    for (int j = 0; j < internal::PowerOfTwoSteps; ++j) {
        Big exact;
        mpfr_set_si(exact.Value, j, MPFR_RNDN);
        mpfr_div_ui(exact.Value, exact.Value, internal::PowerOfTwoSteps, MPFR_RNDN);
        mpfr_exp2(exact.Value, exact.Value, MPFR_RNDN);
        const Extended high = ToExtended(exact.Value, MPFR_RNDN);
        const double low = RestAsDouble(exact, high);
        const internal::PowerOfTwoEntry& entry = internal::PowersOfTwo[j];
        EXPECT_TRUE(entry.High == high && entry.Low == low)
            << "entry " << j << " should be {" << std::hexfloat << high << "L, " << low << "}";
    }
}

TEST(Tables, LogarithmsAreTheNearestValues) {
    for (int i = 0; i <= internal::LogarithmSteps; ++i) {
        // 1/c to 32 bits, c = 1 + i/512.
        mpfr_t inverse;
        mpfr_init2(inverse, 32);
        mpfr_set_ui(inverse, internal::LogarithmSteps, MPFR_RNDN);
        mpfr_div_ui(inverse, inverse, internal::LogarithmSteps + i, MPFR_RNDN);
        const double expectedInverse = mpfr_get_d(inverse, MPFR_RNDN);
        Big logarithm;
        mpfr_log(logarithm.Value, inverse, MPFR_RNDN);
        mpfr_neg(logarithm.Value, logarithm.Value, MPFR_RNDN);
        mpfr_clear(inverse);
        Big high;
        mpfr_set(high.Value, logarithm.Value, MPFR_RNDN);
        RoundToGrid(high, 49);
        const double expectedHigh = mpfr_get_d(high.Value, MPFR_RNDN) + 0.0;
        const double expectedLow = RestAsDouble(logarithm, expectedHigh);
        const internal::LogarithmEntry& entry = internal::Logarithms[i];
        EXPECT_TRUE(entry.Inverse == expectedInverse && entry.High == expectedHigh &&
                    entry.Low == expectedLow)
            << "entry " << i << " should be {" << std::hexfloat << expectedInverse << ", "
            << expectedHigh << ", " << expectedLow << "}";
    }
}

TEST(Tables, ConstantsSplitTheirValues) {
    Big ln2, ln10, largest(std::numeric_limits<Extended>::max());
    mpfr_const_log2(ln2.Value, MPFR_RNDN);
    mpfr_set_ui(ln10.Value, 10, MPFR_RNDN);
    mpfr_log(ln10.Value, ln10.Value, MPFR_RNDN);
    mpfr_log(largest.Value, largest.Value, MPFR_RNDN);
    // ln 2 on the grid of 2^-49 and the rest.
    Big high;
    mpfr_set(high.Value, ln2.Value, MPFR_RNDN);
    RoundToGrid(high, 49);
    EXPECT_EQ(internal::LnTwoHigh, mpfr_get_d(high.Value, MPFR_RNDN));
    EXPECT_EQ(internal::LnTwoLow, RestAsDouble(ln2, internal::LnTwoHigh));
    EXPECT_EQ(internal::Logarithms[internal::LogarithmSteps].High, internal::LnTwoHigh);
    EXPECT_EQ(internal::Logarithms[internal::LogarithmSteps].Low, internal::LnTwoLow);
    // ln 2 / 256 in three pieces, the first two of 42 bits.
    Big step, piece;
    mpfr_div_ui(step.Value, ln2.Value, internal::PowerOfTwoSteps, MPFR_RNDN);
    for (const Extended part : {internal::StepHigh, internal::StepMiddle}) {
        mpfr_t rounded;
        mpfr_init2(rounded, 42);
        mpfr_set(rounded, step.Value, MPFR_RNDN);
        EXPECT_EQ(part, ToExtended(rounded, MPFR_RNDN));
        mpfr_sub(step.Value, step.Value, rounded, MPFR_RNDN);
        mpfr_clear(rounded);
    }
    EXPECT_EQ(internal::StepLow, mpfr_get_d(step.Value, MPFR_RNDN));
    mpfr_ui_div(piece.Value, internal::PowerOfTwoSteps, ln2.Value, MPFR_RNDN);
    EXPECT_EQ(internal::InverseStep, ToExtended(piece.Value, MPFR_RNDN));
    // ln 10, 1/ln 10 and L, each as the nearest Extended (L rounded down)
    // and the rest.
    EXPECT_EQ(internal::LnTenHigh, ToExtended(ln10.Value, MPFR_RNDN));
    EXPECT_EQ(internal::LnTenLow, RestAsDouble(ln10, internal::LnTenHigh));
    mpfr_ui_div(piece.Value, 1, ln10.Value, MPFR_RNDN);
    EXPECT_EQ(internal::InverseLnTenHigh, ToExtended(piece.Value, MPFR_RNDN));
    EXPECT_EQ(internal::InverseLnTenLow, RestAsDouble(piece, internal::InverseLnTenHigh));
    EXPECT_EQ(internal::LargestExponent, ToExtended(largest.Value, MPFR_RNDD));
    EXPECT_EQ(internal::LargestExponentRest, RestAsDouble(largest, internal::LargestExponent));
}

// ---- The common logarithm ------------------------------------------------------

TEST(Accuracy, CommonLog) {
    Sweep("CommonLog", CommonLog, mpfr_log10,
          {{"every magnitude", 30000, [](Arguments& a) { return a.Spread(-16445, 16384); }},
           {"0.01 to 1", 10000, [](Arguments& a) { return a.Uniform(0.01_X, 1); }},
           {"1 to 2", 10000, [](Arguments& a) { return a.Uniform(1, 2); }},
           {"next to 1", 10000,
            [](Arguments& a) { return 1 + a.Sign() * a.Spread(-64, -4) / 2; }},
           // Halfway between two steps of the logarithm's table, where the
           // step changes.
           {"between table steps", 10000,
            [](Arguments& a) {
                const Extended step = (2 * static_cast<int>(a.Uniform(0, 511.99_X)) + 1) / 1024.0_X;
                return host::ldexp(1 + step + a.Sign() * a.Spread(-70, -20),
                                  static_cast<int>(a.Uniform(-200, 200)));
            }},
           {"next to powers of ten", 10000,
            [](Arguments& a) {
                const int k = static_cast<int>(a.Uniform(-4931, 4932));
                return host::pow(10.0_X, k) * (1 + a.Sign() * a.Spread(-64, -30));
            }},
           {"denormals", 5000, [](Arguments& a) { return a.Spread(-16445, -16383); }},
           {"next to the largest", 5000, [](Arguments& a) { return a.Spread(16383, 16384); }},
           {"1000 to 7000", 5000, [](Arguments& a) { return a.Uniform(1000, 7000); }},
           {"2^-100 to 2^100", 5000, [](Arguments& a) { return a.Spread(-100, 100); }},
           {"0.99 to 1.01", 5000, [](Arguments& a) { return 1 + a.Uniform(-0.01_X, 0.01_X); }},
           {"5E7 and above", 5000, [](Arguments& a) { return a.Uniform(5E7_X, 1E12_X); }}},
          {1, 10, 0.1_X, 1000, 5E7_X, 1E-1000_X, 3436.90498800767622911_X, 0xc.abf216e818ade0eP-1_X,
           9758118.988_X, host::nextafter(1.0_X, 2.0_X), host::nextafter(1.0_X, 0.0_X),
           std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::denorm_min(),
           std::numeric_limits<Extended>::min()},
          OneUlp, [](Extended x) { return host::log10(x); });
}

// ---- The hyperbolic functions -------------------------------------------------

std::vector<Range> HyperbolicRanges() {
    auto around = [](Extended centre, Extended width) {
        return [centre, width](Arguments& a) { return a.Sign() * (centre + a.Uniform(-width, width)); };
    };
    return {{"-L to L", 20000, [](Arguments& a) { return a.Uniform(-L, L); }},
            {"-3 to 3", 20000, [](Arguments& a) { return a.Uniform(-3, 3); }},
            {"-20 to 20", 5000, [](Arguments& a) { return a.Uniform(-20, 20); }},
            {"-1 to 1", 5000, [](Arguments& a) { return a.Uniform(-1, 1); }},
            {"tiny", 10000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, -20); }},
            {"at 2^-32", 5000, around(0x1p-32_X, 0x1p-34_X)},
            {"where the table's first step begins", 5000, around(0.00135_X, 0.0002_X)},
            {"at 1", 5000, around(1, 0.01_X)},
            {"at 4", 5000, around(4, 0.05_X)},
            {"0.2 to 0.3", 5000, around(0.25_X, 0.05_X)},
            {"1.4 to 1.5", 5000, around(1.45_X, 0.05_X)},
            {"13 to 14", 5000, around(13.5_X, 0.5_X)},
            {"at 23", 5000, around(23, 0.5_X)},
            {"at 33", 5000, around(33, 0.5_X)},
            {"next to L", 5000, [](Arguments& a) { return a.Sign() * a.Uniform(L - 1, L); }}};
}

std::vector<Extended> HyperbolicExtras() {
    std::vector<Extended> extras = {0, 1, -1, L, -L, 0x1p-66_X, 0x1p-32_X, 4, 23, 33,
                                    -0.251131919006677332138_X, 1.43237039255494612137_X,
                                    -13.5394413001663495456_X};
    for (const Extended x : {0x1p-32_X, 4.0_X, 23.0_X, 33.0_X}) extras.push_back(host::nextafter(x, 0.0_X));
    return extras;
}

TEST(Accuracy, HypCos) {
    Sweep("HypCos", HypCos, mpfr_cosh, HyperbolicRanges(), HyperbolicExtras(), OneUlp,
          [](Extended x) { return host::cosh(x); });
}
TEST(Accuracy, HypSin) {
    Sweep("HypSin", HypSin, mpfr_sinh, HyperbolicRanges(), HyperbolicExtras(), OneUlp,
          [](Extended x) { return host::sinh(x); });
}
TEST(Accuracy, HypTan) {
    Sweep("HypTan", HypTan, mpfr_tanh, HyperbolicRanges(), HyperbolicExtras(), OneUlp,
          [](Extended x) { return host::tanh(x); });
}

// ---- Powers and antilogarithms ----------------------------------------------

using PowerFunction = Extended (*)(const Extended&, const Extended&);

Extended PowerByReference(const Extended& base, const Extended& exponent) {
    return Power(base, exponent);
}

void CheckPower(const char* name, const char* region, Extended base, Extended exponent,
                Worst& worst, Tally& tally, PowerFunction function) {
    const outcome::Outcome actual = Trapped([&] { return function(base, exponent); });
    const rounding::Expected expected = rounding::ExpectedPower(base, exponent);
    double error = 0;
    if (actual.Stop == 0 && expected.Outcome != rounding::Expected::Stop) {
        Big exact(base), power(exponent);
        if (base < 0) mpfr_neg(exact.Value, exact.Value, MPFR_RNDN);
        mpfr_pow(exact.Value, exact.Value, power.Value, MPFR_RNDN);
        if (base < 0 && host::fmod(exponent, 2) != 0) mpfr_neg(exact.Value, exact.Value, MPFR_RNDN);
        error = UlpError(actual.Value, exact);
        worst.Note(error, base, exponent);
        if (error > OneUlp)
            ADD_FAILURE() << name << "(" << static_cast<double>(base) << ", "
                          << static_cast<double>(exponent) << "): " << error << " ulp";
    }
    tally.Note(region, base, exponent, actual, expected, error);
}

// An exponent that puts e ln |b| at y (just inside -L..L at the ends).
Extended ExponentFor(Extended base, Extended y) {
    return y / host::log(host::fabs(base));
}

// An exponent that keeps e ln |b| within -L..L, a little inside.
Extended ExponentWithinRange(Arguments& a, Extended base) {
    const Extended bound = (L - 1) / host::fabs(host::log(host::fabs(base)));
    return a.Uniform(-bound, bound);
}

// A base of every magnitude that Power does not take for 0 (from 1E-4900
// on), not 1.
Extended BaseOverEveryMagnitude(Arguments& a) {
    Extended base;
    do base = a.Spread(-16276, 16384);
    while (base == 1);
    return base;
}

// A base next to 1 but not 1.
Extended BaseNextToOne(Arguments& a, int low, int high) {
    Extended base;
    do base = 1 + a.Sign() * a.Spread(low, high);
    while (base == 1);
    return base;
}

struct PowerRange {
    const char* Name;
    long Count;
    std::function<std::pair<Extended, Extended>(Arguments&)> Draw;
};

void SweepPower(const char* name, PowerFunction function, const std::vector<PowerRange>& ranges,
                std::uint64_t seed) {
    Arguments arguments(seed);
    Worst worst;
    Tally tally(name, [](Extended b, Extended e) { return host::pow(b, e); });
    for (const PowerRange& range : ranges) {
        SCOPED_TRACE(range.Name);
        const long count = range.Count * Scale();
        for (long i = 0; i < count; ++i) {
            const auto [base, exponent] = range.Draw(arguments);
            CheckPower(name, range.Name, base, exponent, worst, tally, function);
        }
    }
    Report(name, worst);
    tally.Finish();
}

// The ranges where Power's method changes or its error could grow: y near
// L (the largest results), near -L (denormal results), bases next to 1
// with large exponents, whole exponents of negative bases.
std::vector<PowerRange> PowerRanges() {
    auto pair = [](Extended b, Extended e) { return std::make_pair(b, e); };
    return {
        {"every base", 20000,
         [=](Arguments& a) {
             const Extended b = BaseOverEveryMagnitude(a);
             return pair(b, ExponentWithinRange(a, b));
         }},
        {"bases 0.01 to 1", 10000,
         [=](Arguments& a) {
             const Extended b = a.Uniform(0.01_X, 1);
             return pair(b, ExponentWithinRange(a, b));
         }},
        {"bases 1 to 2", 10000,
         [=](Arguments& a) {
             const Extended b = std::max(a.Uniform(1, 2), host::nextafter(1.0_X, 2.0_X));
             return pair(b, ExponentWithinRange(a, b));
         }},
        {"2.5 to the power -100 to 100", 5000,
         [=](Arguments& a) { return pair(2.5_X, a.Uniform(-100, 100)); }},
        {"-2.5 to whole powers -100 to 100", 5000,
         [=](Arguments& a) { return pair(-2.5_X, host::round(a.Uniform(-100, 100))); }},
        {"small bases and exponents", 10000,
         [=](Arguments& a) { return pair(a.Uniform(0.01_X, 100), a.Uniform(-20, 20)); }},
        {"bases next to 1", 10000,
         [=](Arguments& a) {
             const Extended b = BaseNextToOne(a, -64, -8);
             return pair(b, ExponentWithinRange(a, b));
         }},
        {"results next to the largest", 10000,
         [=](Arguments& a) {
             const Extended b = BaseOverEveryMagnitude(a);
             const Extended y = a.Uniform(L - 2, L - 1E-9_X);
             return pair(b, ExponentFor(b, b > 1 ? y : -y));
         }},
        {"denormal results", 10000,
         [=](Arguments& a) {
             const Extended b = BaseOverEveryMagnitude(a);
             const Extended y = -a.Uniform(11355.1_X, L - 1E-9_X);
             return pair(b, ExponentFor(b, b > 1 ? y : -y));
         }},
        {"negative bases, whole exponents", 15000,
         [=](Arguments& a) {
             const Extended b = -a.Uniform(1.01_X, 1000);
             return pair(b, host::trunc(ExponentWithinRange(a, b)));
         }},
        {"negative bases next to -1, large whole exponents", 5000,
         [=](Arguments& a) {
             // Whole exponents below the bound 2147483647 of the negative
             // base's rule.
             const Extended b = -BaseNextToOne(a, -30, -8);
             const Extended bound =
                 std::min<Extended>(2147483646, (L - 1) / host::fabs(host::log(-b)));
             return pair(b, host::trunc(a.Uniform(-bound, bound)));
         }},
    };
}

TEST(Accuracy, Power) {
    SweepPower("Power", PowerByReference, PowerRanges(), 11);
}

// Powers whose exact value is an Extended or lies half way between two:
// odd C^E of up to 65 bits, reached as C^E, (C^2)^(E/2), (C^4)^(E/4), ...
// for every 2^j-th power of C that an Extended holds, the base also times
// a power of two. No precision decides the midpoints by bounds alone: each
// must come out as the exact value rounded, ties to even.
TEST(Accuracy, PowerExactAndMidpointResults) {
    Worst worst;
    Tally tally("Power");
    long midpoints = 0;
    const char* region = "exact and half-way powers";
    for (std::uint64_t c = 3; c < 8000; c += 2) {
        // C^E as High 2^64 + Low, in whole numbers of 64 bits.
        std::uint64_t high = 0, low = 1;
        for (int e = 1; e <= 41; ++e) {
            const internal::WordPair product = internal::MultiplyWords(low, c);
            high = high * c + product.High;
            low = product.Low;
            if (high > 1) break;  // 66 bits or more
            if (high == 1) ++midpoints;
            std::uint64_t base = c;
            for (int j = 0; j <= 5; ++j) {
                const Extended b = static_cast<Extended>(base);
                const Extended exponent = std::ldexp(static_cast<Extended>(e), -j);
                CheckPower("Power", region, b, exponent, worst, tally, PowerByReference);
                CheckPower("Power", region, std::ldexp(b, -(3 << j)), exponent, worst, tally,
                           PowerByReference);
                if (j == 0) CheckPower("Power", region, -b, exponent, worst, tally, PowerByReference);
                if (internal::MultiplyWords(base, base).High != 0) break;
                base *= base;
            }
        }
    }
    Report("Power", worst);
    tally.Finish();
    std::printf("  %ld of the powers lie half way between two Extended numbers\n", midpoints);
    EXPECT_GT(midpoints, 100);
}

TEST(Accuracy, AntiLog) {
    std::vector<PowerRange> ranges;
    const std::pair<const char*, Extended> bases[] = {
        {"base 2", 2.0_X},   {"base e", 2.71828182845904523536_X}, {"base 10", 10.0_X},
        {"base 16", 16.0_X}, {"base 0.5", 0.5_X},                  {"base 1.0001", 1.0001_X}};
    for (const auto& [name, base] : bases) {
        ranges.push_back({name, 12000, [base = base](Arguments& a) {
                              return std::make_pair(base, ExponentWithinRange(a, base));
                          }});
    }
    ranges.push_back({"10 to the power -100 to 100", 5000, [](Arguments& a) {
                          return std::make_pair(10.0_X, a.Uniform(-100, 100));
                      }});
    ranges.push_back({"base 10, results next to the ends", 8000, [](Arguments& a) {
                          const Extended y = a.Sign() * a.Uniform(L - 2, L - 1E-9_X);
                          return std::make_pair(10.0_X, ExponentFor(10, y));
                      }});
    ranges.push_back({"every base", 20000, [](Arguments& a) {
                          const Extended b = BaseOverEveryMagnitude(a);
                          return std::make_pair(b, ExponentWithinRange(a, b));
                      }});
    SweepPower("AntiLog", AntiLog, ranges, 13);
}

}  // namespace
}  // namespace calculex::mathkit
