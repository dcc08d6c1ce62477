// The tangent, the hyperbolic functions, the hypotenuse and the factorial
// against MPFR at 256 bits: each function swept over its whole
// accepted domain and over the stretches where a careless method loses
// digits (next to the refused bands, near 1, tiny arguments, the ends of
// the range). Every call runs with the traps on, so a fault stops the
// test; the iteration bound rules out a hang. The largest error of each
// function, in units of the last place of Extended, is printed and
// recorded as a test property.

#include <gtest/gtest.h>

#include <cmath>

#include "AccuracySupport.hpp"

namespace calculex::mathkit {
namespace {

using namespace accuracy;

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

}  // namespace
}  // namespace calculex::mathkit
