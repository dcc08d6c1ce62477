// The math kit against MPFR at 256 bits: each function swept over its whole
// accepted domain and over the stretches where a careless method loses
// digits (next to the refused bands, near 1, tiny arguments, the ends of
// the range). Every call runs with the traps on, so a fault stops the
// test; the iteration bound rules out a hang. The largest error of each
// function, in units of the last place of Extended, is printed and
// recorded as a test property.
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

namespace calculex::mathkit {
namespace {

constexpr Extended L = 11356.5234062941439488L;
constexpr int Precision = 256;

long Scale() {
    const char* text = std::getenv("CALCULEX_ACCURACY_SCALE");
    const long scale = text != nullptr ? std::atol(text) : 1;
    return scale > 0 ? scale : 1;
}

// An MPFR number that cleans up after itself.
struct Big {
    mpfr_t Value;
    Big() { mpfr_init2(Value, Precision); }
    explicit Big(Extended x) : Big() { mpfr_set_ld(Value, x, MPFR_RNDN); }
    ~Big() { mpfr_clear(Value); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// |actual - exact| in units of the last place of Extended at exact.
double UlpError(Extended actual, const Big& exact) {
    if (!std::isfinite(actual)) return std::numeric_limits<double>::infinity();
    if (mpfr_zero_p(exact.Value)) {
        return actual == 0 ? 0 : static_cast<double>(std::fabs(actual) / 0x1p-16445L);
    }
    const long exponent = mpfr_get_exp(exact.Value);  // exact in [2^(e-1), 2^e)
    const long ulpExponent = std::max(exponent - 64, -16445L);
    Big difference(actual);
    mpfr_sub(difference.Value, difference.Value, exact.Value, MPFR_RNDN);
    mpfr_mul_2si(difference.Value, difference.Value, -ulpExponent, MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference.Value, MPFR_RNDN));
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
        return a + (b - a) * static_cast<Extended>(generator_() >> 1) * 0x1p-63L;
    }
    // A full 64-bit mantissa with a binary exponent uniform in low..high:
    // magnitudes spread evenly over the orders of magnitude.
    Extended Spread(int low, int high) {
        const std::uint64_t mantissa = generator_() | (std::uint64_t{1} << 63);
        const int exponent = low + static_cast<int>(generator_() % (high - low + 1));
        return std::ldexp(static_cast<Extended>(mantissa), exponent - 64);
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

void Report(const char* name, const Worst& worst) {
    std::printf("%-11s %9ld arguments, largest error %8.3f ulp at %.21Lg", name, worst.Count,
                worst.Error, worst.At);
    if (worst.Second != 0) std::printf(", %.21Lg", worst.Second);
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

Worst Sweep(const char* name, Extended (*function)(const Extended&), Reference reference,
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

constexpr double Limit = 4;

TEST(Accuracy, ArcCos) {
    auto accepted = [](Arguments& a) {
        Extended x;
        do x = a.Uniform(-1, 1);
        while (std::fabs(x) > 0.99999999L && std::fabs(x) < 0.9999999999999L);
        return x;
    };
    Sweep(
        "ArcCos", ArcCos, mpfr_acos,
        {{"all accepted", 40000, accepted},
         {"below the band", 15000,
          [](Arguments& a) { return a.Sign() * a.Uniform(0.9999999L, 0.99999999L); }},
         {"above the band", 15000,
          [](Arguments& a) { return a.Sign() * a.Uniform(0.9999999999999L, 1); }},
         {"towards the band", 10000,
          [](Arguments& a) { return a.Sign() * a.Uniform(0.99999L, 0.9999999L); }},
         {"tiny", 15000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, -2); }},
         {"near one half", 15000, [](Arguments& a) { return a.Sign() * a.Uniform(0.49L, 0.51L); }}},
        {0, 1, -1, 0.5L, -0.5L, 0.99999999L, -0.99999999L, 0.9999999999999L, -0.9999999999999L,
         std::nextafter(1.0L, 0.0L), -std::nextafter(1.0L, 0.0L), 0xa.37455582abd40fbp-4L},
        Limit);
}

TEST(Accuracy, ArcSin) {
    Sweep("ArcSin", ArcSin, mpfr_asin,
          {{"all accepted", 40000, [](Arguments& a) { return a.Uniform(-0.99999998L, 1); }},
           {"tiny", 20000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, -2); }},
           {"next to 1", 20000, [](Arguments& a) { return a.Uniform(0.9999999L, 1); }},
           {"next to -1", 15000, [](Arguments& a) { return a.Uniform(-0.99999998L, -0.9999999L); }},
           {"at the change of form", 15000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.84L, 0.86L); }},
           {"nearest to 1", 10000, [](Arguments& a) { return a.Uniform(0.9999999999999L, 1); }}},
          {0, 1, 0.5L, -0.5L, -0.99999998L, 0.99999998L, 6.3E-31L, -0xc.a43412a02c226d5p-4L,
           std::nextafter(1.0L, 0.0L)},
          Limit);
}

TEST(Accuracy, CommonLog) {
    Sweep("CommonLog", CommonLog, mpfr_log10,
          {{"every magnitude", 40000, [](Arguments& a) { return a.Spread(-16445, 16384); }},
           {"1000 to 7000", 15000, [](Arguments& a) { return a.Uniform(1000, 7000); }},
           {"0.5 to 10", 15000, [](Arguments& a) { return a.Uniform(0.5L, 10); }},
           {"next to 1", 15000, [](Arguments& a) { return 1 + a.Sign() * a.Spread(-64, -4) / 2; }},
           {"7.93E6 to 1E7", 10000, [](Arguments& a) { return a.Uniform(7.93E6L, 1E7L); }},
           {"5E7 and above", 10000, [](Arguments& a) { return a.Uniform(5E7L, 1E12L); }},
           {"below 5.4E-26", 15000, [](Arguments& a) { return a.Spread(-16445, -84); }}},
          {1, 10, 0.1L, 1000, 5E7L, 3436.90498800767622911L, 0xc.abf216e818ade0eP-1L, 9758118.988L,
           std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::denorm_min(),
           std::numeric_limits<Extended>::min()},
          Limit);
}

TEST(Accuracy, Tangent) {
    Sweep("Tangent", Tangent, mpfr_tan,
          {{"-10 to 10", 40000, [](Arguments& a) { return a.Uniform(-10, 10); }},
           {"every magnitude", 30000,
            [](Arguments& a) { return a.Sign() * a.Spread(-16445, 16384); }},
           {"near the poles", 30000,
            [](Arguments& a) {
                const Extended pole =
                    (std::floor(a.Uniform(0, 1000)) + 0.5L) * 3.14159265358979323846L;
                return pole + a.Sign() * a.Spread(-60, -10);
            }}},
          {0, 1, -1}, Limit);
}

std::vector<Range> HyperbolicRanges() {
    return {{"-L to L", 30000, [](Arguments& a) { return a.Uniform(-L, L); }},
            {"-3 to 3", 30000, [](Arguments& a) { return a.Uniform(-3, 3); }},
            {"tiny", 20000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, 0); }},
            {"at the change of form", 10000,
             [](Arguments& a) { return a.Sign() * a.Uniform(0.99L, 1.01L); }},
            {"next to L", 10000, [](Arguments& a) { return a.Sign() * a.Uniform(L - 1, L); }}};
}

TEST(Accuracy, HypCos) {
    Sweep("HypCos", HypCos, mpfr_cosh, HyperbolicRanges(), {0, 1, -1, L, -L}, Limit);
}
TEST(Accuracy, HypSin) {
    Sweep("HypSin", HypSin, mpfr_sinh, HyperbolicRanges(), {0, 1, -1, L, -L, 0x1p-66L}, Limit);
}
TEST(Accuracy, HypTan) {
    Sweep("HypTan", HypTan, mpfr_tanh, HyperbolicRanges(), {0, 1, -1, L, -L, 0x1p-66L}, Limit);
}

TEST(Accuracy, Hypotenuse) {
    Arguments arguments(7);
    Worst worst;
    auto check = [&](Extended a, Extended b) {
        const Extended actual = Trapped([&] { return Hypotenuse(a, b); });
        Big exact(a), other(b);
        mpfr_hypot(exact.Value, exact.Value, other.Value, MPFR_RNDN);
        const double error = UlpError(actual, exact);
        worst.Note(error, a, b);
        if (error > Limit)
            ADD_FAILURE() << "Hypotenuse(" << static_cast<double>(a) << ", "
                          << static_cast<double>(b) << "): " << error;
    };
    // The squares must not overflow (1.09E2466 is about 2^8190), and the
    // result must lie where the squares are still normal numbers.
    const long count = 60000 * Scale();
    for (long i = 0; i < count; ++i) {
        check(arguments.Sign() * arguments.Spread(-8180, 8190),
              arguments.Sign() * arguments.Spread(-8180, 8190));
    }
    for (long i = 0; i < count / 3; ++i) {
        const Extended a = arguments.Spread(-8180, 8189);
        check(a, arguments.Sign() * a * arguments.Uniform(0.5L, 2));
    }
    for (long i = 0; i < count / 3; ++i)
        check(arguments.Uniform(-10, 10), arguments.Uniform(-10, 10));
    Report("Hypotenuse", worst);
}

// The domain has 1701 different results: every one is checked.
TEST(Accuracy, Factorial) {
    Worst worst;
    for (std::int32_t n = -100; n <= 1700; ++n) {
        const Extended actual = Trapped([&] { return Factorial(n); });
        Big exact;
        mpfr_fac_ui(exact.Value, n < 0 ? 0 : static_cast<unsigned long>(n), MPFR_RNDN);
        const double error = UlpError(actual, exact);
        worst.Note(error, n);
        EXPECT_LE(error, Limit) << "Factorial(" << n << ")";
    }
    Report("Factorial", worst);
}

// Power's error grows with its exponential's argument y = e ln |b|: the
// roundings of the logarithm and of the product move y by about
// |y| 2^-64, which the exponential turns into a relative error of the same
// size. The test holds it to 2 + 3 |y| units in the last place.
struct PowerWorst {
    Worst Absolute;
    double PerUnitOfArgument = 0;  // largest error / (1 + |y|)
};

void CheckPower(const char* name, Extended base, Extended exponent, PowerWorst& worst,
                Extended (*function)(const Extended&, const Extended&)) {
    const Extended actual = Trapped([&] { return function(base, exponent); });
    Big exact(base), power(exponent);
    if (base < 0) mpfr_neg(exact.Value, exact.Value, MPFR_RNDN);
    mpfr_pow(exact.Value, exact.Value, power.Value, MPFR_RNDN);
    if (base < 0 && std::fmod(exponent, 2) != 0) mpfr_neg(exact.Value, exact.Value, MPFR_RNDN);
    const double error = UlpError(actual, exact);
    const double y = static_cast<double>(std::fabs(exponent * std::log(std::fabs(base))));
    worst.Absolute.Note(error, base, exponent);
    worst.PerUnitOfArgument = std::max(worst.PerUnitOfArgument, error / (1 + y));
    if (error > 2 + 3 * y)
        ADD_FAILURE() << name << "(" << static_cast<double>(base) << ", "
                      << static_cast<double>(exponent) << "): " << error;
}

Extended PowerByReference(const Extended& base, const Extended& exponent) {
    return Power(base, exponent);
}

// An exponent that keeps e ln |b| within -L..L (a little inside, so that
// the rounded product does not cross L).
Extended ExponentWithinRange(Arguments& arguments, Extended base) {
    const Extended bound = (L - 1) / std::fabs(std::log(std::fabs(base)));
    return arguments.Uniform(-bound, bound);
}

void ReportPower(const char* name, const PowerWorst& worst) {
    Report(name, worst.Absolute);
    std::printf("%-11s largest error / (1 + |e ln b|) %.3f\n", name, worst.PerUnitOfArgument);
    ::testing::Test::RecordProperty(std::string(name) + "MaxUlpPerArgument",
                                    std::to_string(worst.PerUnitOfArgument));
}

TEST(Accuracy, Power) {
    Arguments arguments(11);
    PowerWorst worst;
    const long count = 40000 * Scale();
    for (long i = 0; i < count; ++i) {
        Extended base;
        do base = arguments.Spread(-16000, 16000);
        while (base == 1);
        CheckPower("Power", base, ExponentWithinRange(arguments, base), worst, PowerByReference);
    }
    for (long i = 0; i < count; ++i) {
        const Extended base = arguments.Uniform(0.01L, 100);
        CheckPower("Power", base, arguments.Uniform(-20, 20), worst, PowerByReference);
    }
    // Negative bases with whole exponents.
    for (long i = 0; i < count / 2; ++i) {
        const Extended base = -arguments.Uniform(1.01L, 1000);
        CheckPower("Power", base, std::trunc(ExponentWithinRange(arguments, base)), worst,
                   PowerByReference);
    }
    ReportPower("Power", worst);
}

TEST(Accuracy, AntiLog) {
    Arguments arguments(13);
    PowerWorst worst;
    const Extended bases[] = {2, 2.71828182845904523536L, 10, 16, 0.5L, 1.0001L};
    const long count = 20000 * Scale();
    for (const Extended base : bases) {
        for (long i = 0; i < count; ++i)
            CheckPower("AntiLog", base, ExponentWithinRange(arguments, base), worst, AntiLog);
    }
    ReportPower("AntiLog", worst);
}

}  // namespace
}  // namespace calculex::mathkit
