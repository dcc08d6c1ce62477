// SPDX-License-Identifier: MIT
// The math kit's functions, each beside the C library's function for the
// same value, on 1024 arguments drawn from the accepted domain and from
// the regions where a careless method is slow or wrong (next to 1, near
// the poles, denormals, next to L, bases next to 1), and Power on the
// hardest cases to round (the hard-case table of tests/unit/mathkit,
// where MPFR's header is there to read it); and the
// number of secant iterations that ArcCos, ArcSin and CommonLog take over
// sweeps of their domains (minimum, median, maximum), printed first.
//
//   build/bench/mathkit/mathkit_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <random>
#include <vector>

#include "InverseSearch.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/MathKit.hpp"
#include "HostLongDouble.hpp"
#if __has_include(<mpfr.h>) && !CALCULEX_SOFT_EXTENDED
// The hardest cases to round (tests/unit/mathkit): Power on them. The
// table holds x87 long doubles, so it serves the x87 build only.
#include "HardCaseTable.hpp"
#define CALCULEX_BENCH_HARD_CASES 1
#endif

namespace calculex::mathkit {
namespace {

constexpr Extended L = 11356.5234062941439488_X;
constexpr int Count = 1024;

std::mt19937_64 generator(2024);

Extended Uniform(Extended a, Extended b) {
    return a + (b - a) * static_cast<Extended>(generator() >> 1) * 0x1p-63_X;
}

// Magnitudes spread evenly over binary exponents low..high.
Extended Spread(int low, int high) {
    const std::uint64_t mantissa = generator() | (std::uint64_t{1} << 63);
    const int exponent = low + static_cast<int>(generator() % (high - low + 1));
    return host::ldexp(static_cast<Extended>(mantissa), exponent - 64);
}

std::vector<Extended> Draw(const std::function<Extended()>& draw, int count = Count) {
    std::vector<Extended> values(count);
    for (Extended& value : values) value = draw();
    return values;
}

Extended AcceptedByArcCos() {
    Extended x;
    do x = Uniform(-1, 1);
    while (host::fabs(x) > 0.99999999_X && host::fabs(x) < 0.9999999999999_X);
    return x;
}

const std::vector<Extended>& ArcCosArguments() {
    static const auto values = Draw(AcceptedByArcCos);
    return values;
}
const std::vector<Extended>& ArcSinArguments() {
    static const auto values = Draw([] { return Uniform(-0.99999998_X, 1); });
    return values;
}
const std::vector<Extended>& LogArguments() {
    static const auto values = Draw([] { return Spread(-100, 100); });
    return values;
}
const std::vector<Extended>& AngleArguments() {
    static const auto values = Draw([] { return Uniform(-10, 10); });
    return values;
}
// From 2^23 on, where the reduction takes the bits of 2/pi.
const std::vector<Extended>& HugeAngleArguments() {
    static const auto values = Draw([] { return Spread(24, 16384); });
    return values;
}
// Where ArcSin and ArcCos take their half-angle forms.
const std::vector<Extended>& ArcSinHalfAngleArguments() {
    static const auto values = Draw([] { return Uniform(0.85_X, 1); });
    return values;
}
const std::vector<Extended>& ArcCosHalfAngleArguments() {
    static const auto values =
        Draw([] { return Uniform(-1, 1) < 0 ? -Uniform(0.5_X, 1) : Uniform(0.5_X, 1); });
    return values;
}
const std::vector<Extended>& HyperbolicArguments() {
    static const auto values = Draw([] { return Uniform(-20, 20); });
    return values;
}
const std::vector<Extended>& SmallHyperbolicArguments() {
    static const auto values = Draw([] { return Uniform(-1, 1); });
    return values;
}
const std::vector<Extended>& SideArguments() {
    static const auto values = Draw([] { return Uniform(-1000, 1000); });
    return values;
}
const std::vector<Extended>& ExponentArguments() {
    static const auto values = Draw([] { return Uniform(-100, 100); });
    return values;
}
const std::vector<Extended>& WholeExponentArguments() {
    static const auto values = Draw([] { return host::round(Uniform(-100, 100)); });
    return values;
}
// Exponents that put 10^x within a factor e of the largest or smallest
// Extended (the smallest as denormals).
const std::vector<Extended>& ExtremeExponentArguments() {
    static const auto values = Draw([] {
        const Extended x = Uniform(4931.7_X, 4932.07_X);
        return generator() % 2 == 0 ? x : -x;
    });
    return values;
}
// Where the inverse sine nears 1, and the tangent over one period.
const std::vector<Extended>& ArcSinNearOneArguments() {
    static const auto values = Draw([] { return Uniform(0.99_X, 1); });
    return values;
}
// Sides at every magnitude whose squares are normal numbers, the sums
// next to the top and the bottom of the range included.
const std::vector<Extended>& EverySideArguments() {
    static const auto values = Draw([] { return Spread(-8150, 8150); });
    return values;
}
const std::vector<Extended>& HalfPeriodArguments() {
    static const auto values =
        Draw([] { return Uniform(-1.57079632679489661923_X, 1.57079632679489661923_X); });
    return values;
}
// Odd multiples of pi/2 as the nearest Extended to them, up to 2^20 pi:
// the tangent's largest results.
const std::vector<Extended>& NearPoleArguments() {
    static const auto values = Draw([] {
        const Extended k = host::floor(Uniform(0, 0x1p20_X));
        return (2 * k + 1) * 1.57079632679489661923_X;
    });
    return values;
}
const std::vector<Extended>& DenormalArguments() {
    static const auto values = Draw([] { return Spread(-16445, -16383); });
    return values;
}
const std::vector<Extended>& NearLargestExponentArguments() {
    static const auto values = Draw([] {
        const Extended x = Uniform(L - 1, L - 1E-9_X);
        return generator() % 2 == 0 ? x : -x;
    });
    return values;
}
const std::vector<Extended>& NearOneArguments() {
    static const auto values = Draw([] { return 1 + Uniform(-0.01_X, 0.01_X); });
    return values;
}

template <class F>
void Run(benchmark::State& state, const std::vector<Extended>& arguments, F&& function) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Extended& x = arguments[i];
        benchmark::DoNotOptimize(function(x));
        i = (i + 1) % arguments.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Runs a kit benchmark with the traps on, as the programs run the kit, and
// puts the control word back afterwards.
template <class F>
void RunTrapped(benchmark::State& state, const std::vector<Extended>& arguments, F&& function) {
    const std::uint16_t saved = fp::ControlWord();
    fp::EnableTraps();
    Run(state, arguments, function);
    fp::ClearFlags();
    fp::SetControlWord(saved);
}

// Name/TrapsOn and Name/TrapsOff time the kit's call with the traps on (as
// in the programs) and off (as in a program that links only the kit);
// Name/Library times the C library's function on the same arguments, with
// its default control word. The ratios to Name/Library are printed last.
#define CALCULEX_PAIR(Name, Arguments, KitCall, LibraryCall)                           \
    BENCHMARK_CAPTURE(RunTrapped, Name/TrapsOn, Arguments(),                           \
                      [](const Extended& x) { return KitCall; });                      \
    BENCHMARK_CAPTURE(Run, Name/TrapsOff, Arguments(),                                 \
                      [](const Extended& x) { return KitCall; });                      \
    BENCHMARK_CAPTURE(Run, Name/Library, Arguments(),                                  \
                      [](const Extended& x) { return LibraryCall; })

CALCULEX_PAIR(ArcCos, ArcCosArguments, ArcCos(x), host::acos(x));
CALCULEX_PAIR(ArcCosHalfAngle, ArcCosHalfAngleArguments, ArcCos(x), host::acos(x));
CALCULEX_PAIR(ArcSin, ArcSinArguments, ArcSin(x), host::asin(x));
CALCULEX_PAIR(ArcSinHalfAngle, ArcSinHalfAngleArguments, ArcSin(x), host::asin(x));
CALCULEX_PAIR(CommonLog, LogArguments, CommonLog(x), host::log10(x));
CALCULEX_PAIR(Tangent, AngleArguments, Tangent(x), host::tan(x));
CALCULEX_PAIR(TangentHuge, HugeAngleArguments, Tangent(x), host::tan(x));
CALCULEX_PAIR(HypCos, HyperbolicArguments, HypCos(x), host::cosh(x));
CALCULEX_PAIR(HypSin, HyperbolicArguments, HypSin(x), host::sinh(x));
CALCULEX_PAIR(HypSinBelowOne, SmallHyperbolicArguments, HypSin(x), host::sinh(x));
CALCULEX_PAIR(HypTan, HyperbolicArguments, HypTan(x), host::tanh(x));
CALCULEX_PAIR(HypCosBelowOne, SmallHyperbolicArguments, HypCos(x), host::cosh(x));
CALCULEX_PAIR(HypTanBelowOne, SmallHyperbolicArguments, HypTan(x), host::tanh(x));
CALCULEX_PAIR(CommonLogNearOne, NearOneArguments, CommonLog(x), host::log10(x));
CALCULEX_PAIR(Hypotenuse, SideArguments, Hypotenuse(x, 0.75_X * x + 1),
              host::hypot(x, 0.75_X * x + 1));
CALCULEX_PAIR(Power, ExponentArguments, Power(2.5_X, x), host::pow(2.5_X, x));
CALCULEX_PAIR(AntiLog, ExponentArguments, AntiLog(10, x), host::pow(10.0_X, x));
CALCULEX_PAIR(PowerNegativeBase, WholeExponentArguments, Power(-2.5_X, x), host::pow(-2.5_X, x));
CALCULEX_PAIR(AntiLogExtremes, ExtremeExponentArguments, AntiLog(10, x), host::pow(10.0_X, x));
CALCULEX_PAIR(ArcSinNearOne, ArcSinNearOneArguments, ArcSin(x), host::asin(x));
CALCULEX_PAIR(TangentHalfPeriod, HalfPeriodArguments, Tangent(x), host::tan(x));
CALCULEX_PAIR(TangentNearPoles, NearPoleArguments, Tangent(x), host::tan(x));
CALCULEX_PAIR(HypotenuseEveryMagnitude, EverySideArguments, Hypotenuse(x, 0.6_X * x),
              host::hypot(x, 0.6_X * x));
CALCULEX_PAIR(CommonLogDenormals, DenormalArguments, CommonLog(x), host::log10(x));
CALCULEX_PAIR(HypCosNearL, NearLargestExponentArguments, HypCos(x), host::cosh(x));
CALCULEX_PAIR(HypSinNearL, NearLargestExponentArguments, HypSin(x), host::sinh(x));
CALCULEX_PAIR(AntiLogBaseTwo, ExponentArguments, AntiLog(2, x), host::pow(2.0_X, x));

// Two arguments: Power on pairs, beside powl.
using Pairs = std::vector<std::pair<Extended, Extended>>;

template <class F>
void RunPairs(benchmark::State& state, const Pairs& arguments, F&& function) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(arguments[i].first, arguments[i].second));
        i = (i + 1) % arguments.size();
    }
    state.SetItemsProcessed(state.iterations());
}
template <class F>
void RunPairsTrapped(benchmark::State& state, const Pairs& arguments, F&& function) {
    const std::uint16_t saved = fp::ControlWord();
    fp::EnableTraps();
    RunPairs(state, arguments, function);
    fp::ClearFlags();
    fp::SetControlWord(saved);
}
#define CALCULEX_TWO(Name, Arguments)                                                       \
    BENCHMARK_CAPTURE(RunPairsTrapped, Name/TrapsOn, Arguments(),                          \
                      [](Extended b, Extended e) { return Power(b, e); });                  \
    BENCHMARK_CAPTURE(RunPairs, Name/TrapsOff, Arguments(),                                \
                      [](Extended b, Extended e) { return Power(b, e); });                  \
    BENCHMARK_CAPTURE(RunPairs, Name/Library, Arguments(),                                 \
                      [](Extended b, Extended e) { return host::pow(b, e); })

// Bases next to 1 with exponents that keep the power in range.
const Pairs& NearOneBaseArguments() {
    static const Pairs values = [] {
        Pairs pairs(Count);
        for (auto& [b, e] : pairs) {
            b = 1 + (generator() % 2 == 0 ? 1 : -1) * Spread(-60, -8);
            e = Uniform(-1, 1) * (L - 1) / host::fabs(host::log(b));
        }
        return pairs;
    }();
    return values;
}
CALCULEX_TWO(PowerBasesNearOne, NearOneBaseArguments);

#ifdef CALCULEX_BENCH_HARD_CASES
// The Power cases of the hard-case table that give a value (the published
// cases for powl among them).
const Pairs& HardPowerArguments() {
    static const Pairs values = [] {
        Pairs pairs;
        for (const hardcases::HardCase& c : hardcases::HardCases)
            if (c.Which == rounding::Function::Power && c.Outcome == 'V')
                pairs.emplace_back(c.X, c.Y);
        return pairs;
    }();
    return values;
}
CALCULEX_TWO(PowerHardCases, HardPowerArguments);
#endif

// Factorial(n) for n = 20, 170, 1700, beside tgammal(n + 1). The kit is
// called with the whole number itself: converting the Extended argument in
// the timed loop would time the conversion instead, which measured from 10
// to 130 ns a call as the rest of this file's code moved it about.
const std::vector<Extended>& FactorialArguments(int n) {
    static std::vector<Extended> values[3];
    std::vector<Extended>& these = values[n == 20 ? 0 : n == 170 ? 1 : 2];
    if (these.empty()) these.assign(1, n);
    return these;
}
#define CALCULEX_FACTORIAL(N)                                                           \
    CALCULEX_PAIR(Factorial##N, [] { return FactorialArguments(N); },                   \
                  (static_cast<void>(x), Factorial(N)), host::tgamma(x + 1))
CALCULEX_FACTORIAL(20);
CALCULEX_FACTORIAL(170);
CALCULEX_FACTORIAL(1700);

// Collects the real time of every run and, after the usual report, prints
// each kit time as a ratio to the C library's time under the same name.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            // "Run/Name/TrapsOn" and the like, with any suffix: keep "Name/TrapsOn".
            std::string name = run.run_name.function_name;
            name.erase(0, name.find('/') + 1);
            const std::size_t slash = name.find('/', name.find('/') + 1);
            if (slash != std::string::npos) name.erase(slash);
            times_[name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %12s %12s %12s %9s %9s\n", "function", "traps on", "traps off",
                    "C library", "on/lib", "off/lib");
        for (const auto& [name, time] : times_) {
            const std::size_t at = name.rfind("/Library");
            if (at == std::string::npos || at + 8 != name.size()) continue;
            const std::string stem = name.substr(0, at);
            const double on = Find(stem + "/TrapsOn"), off = Find(stem + "/TrapsOff");
            std::printf("%-22s %9.1f ns %9.1f ns %9.1f ns %9.2f %9.2f\n",
                        stem.c_str(), on, off, time, on / time,
                        off / time);
        }
    }

  private:
    double Find(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second;
    }
    std::map<std::string, double> times_;
};

// Minimum, median and maximum of the iterations over a sweep.
void PrintIterations(const char* name, const char* range,
                     internal::SecantResult (*search)(const Extended&),
                     const std::function<Extended()>& draw, int count) {
    std::vector<int> iterations(count);
    for (int& n : iterations) n = search(draw()).Iterations;
    std::sort(iterations.begin(), iterations.end());
    std::printf("%-10s %-22s %7d arguments: iterations min %3d  median %3d  max %3d\n", name, range,
                count, iterations.front(), iterations[count / 2], iterations.back());
}

void PrintIterationCounts() {
    constexpr int Sweep = 100000;
    std::printf("Secant iterations (two residual evaluations each)\n");
    PrintIterations("ArcCos", "accepted, uniform", internal::ArcCosSearch, AcceptedByArcCos, Sweep);
    PrintIterations(
        "ArcCos", "|x| below 0.5", internal::ArcCosSearch, [] { return Uniform(-0.5_X, 0.5_X); },
        Sweep);
    PrintIterations(
        "ArcCos", "0.9999999999999 to 1", internal::ArcCosSearch,
        [] { return Uniform(0.9999999999999_X, 1); }, Sweep);
    PrintIterations(
        "ArcCos", "tiny", internal::ArcCosSearch, [] { return Spread(-16445, -2); }, Sweep);
    PrintIterations(
        "ArcSin", "accepted, uniform", internal::ArcSinSearch,
        [] { return Uniform(-0.99999998_X, 1); }, Sweep);
    PrintIterations(
        "ArcSin", "0.9999999 to 1", internal::ArcSinSearch, [] { return Uniform(0.9999999_X, 1); },
        Sweep);
    PrintIterations(
        "ArcSin", "tiny", internal::ArcSinSearch, [] { return Spread(-16445, -2); }, Sweep);
    PrintIterations(
        "CommonLog", "every magnitude", internal::CommonLogSearch,
        [] { return Spread(-16445, 16384); }, Sweep);
    PrintIterations(
        "CommonLog", "1 to 10", internal::CommonLogSearch, [] { return Uniform(1, 10); }, Sweep);
    PrintIterations(
        "CommonLog", "0.1 to 1", internal::CommonLogSearch, [] { return Uniform(0.1_X, 1); }, Sweep);
    PrintIterations(
        "CommonLog", "next to 1", internal::CommonLogSearch, [] { return 1 + Spread(-64, -4); },
        Sweep);
    std::printf("\n");
}

}  // namespace
}  // namespace calculex::mathkit

int main(int argc, char** argv) {
    calculex::mathkit::PrintIterationCounts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    calculex::mathkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
