// The inverse cosine and sine, the tangent, the hypotenuse and the
// factorial against MPFR at 256 bits: each function swept over its whole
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
