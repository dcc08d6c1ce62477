// The common logarithm, powers, antilogarithms and the hyperbolic
// functions against MPFR at 256 bits: each function swept over its whole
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
