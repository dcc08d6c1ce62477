// SPDX-License-Identifier: MIT
// The number writers and readers against the C library on the same values:
// FormatFixed beside snprintf, ParseReal beside strtold, and WriteFixed and
// ReadLineReal through the console on the scripted host for scale. Each
// pair runs over the same 1024 values; items per second is the throughput.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "NumberText.hpp"
#include "calculex/Console.hpp"
#include "calculex/Numbers.hpp"
#include "calculex/ScriptedHost.hpp"
#include "HostLongDouble.hpp"

namespace {

using namespace calculex::literals;

using calculex::Extended;
namespace console = calculex::console;
namespace script = calculex::platform::script;

// Size of the number sets. The timed loops wrap their index at the set's size, so a set must never
// be empty, and a run whose iterations are not a multiple of 1024 covers some values once more
// than others.
constexpr std::size_t SetSize = 1024;

// Results as the demo screens print them: 1E-6 to 1E6, either sign.
std::vector<Extended> ResultValues() {
    // The fixed seed makes every call return the same set, which lets TypedTexts call this
    // function again for its own copy.
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> power(-6, 6);
    std::vector<Extended> values;
    for (std::size_t index = 0; index < SetSize; ++index) {
        // The exponent is drawn uniformly, not the value, so small and large magnitudes are
        // equally common: a draw of -3 gives 0.001.
        Extended value = host::pow(10.0_X, static_cast<Extended>(power(random)));
        values.push_back(random() & 1 ? -value : value);
    }
    return values;
}

// Random bits over the whole exponent range of Extended.
std::vector<Extended> WideValues() {
    std::mt19937_64 random(2);
    std::vector<Extended> values;
    for (std::size_t index = 0; index < SetSize; ++index) {
        // An x87 normal number stores its leading 1 explicitly, so the top bit must be set.
        const std::uint64_t mantissa = random() | (1ULL << 63);
        // Gives 1..32766, leaving out 0 (zero and denormals) and 32767 (infinities and NaNs). Bit
        // 15 stays clear, so the values are all positive.
        const auto signAndExponent = static_cast<std::uint16_t>(1 + random() % 32766);
        // Only ten bytes carry the number; zeroing the array gives any padding after them a
        // defined value.
        unsigned char bytes[sizeof(Extended)] = {};
        std::memcpy(bytes, &mantissa, 8);
        std::memcpy(bytes + 8, &signAndExponent, 2);
        Extended value;
        std::memcpy(&value, bytes, sizeof value);
        values.push_back(value);
    }
    return values;
}

// Numbers as people type them: a few digits, sometimes a point or an exponent.
std::vector<std::string> TypedTexts() {
    std::mt19937_64 random(3);
    std::vector<std::string> texts;
    // 1234.5678 becomes 1235, 1234.57, 1234.6, 1234.5678, 1.235e+03 or 1234.5678, in this order.
    const char* const shapes[] = {"%.0Lf", "%.2Lf", "%.5Lg", "%.9Lg", "%.3Le", "%.15Lg"};
    for (const Extended value : ResultValues()) {
        char text[64];
        std::snprintf(text, sizeof text, shapes[random() % 6], value);
        texts.push_back(text);
    }
    return texts;
}

// Long mantissas and exponents over the whole range.
std::vector<std::string> LongTexts() {
    std::mt19937_64 random(4);
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < SetSize; ++index) {
        char text[64];
        // At most 20 + 1 + 20 + 1 + 5 = 47 characters, so 64 bytes suffice. The exponent is
        // -4900..4899, cast to int before the subtraction so that it can go negative. The order in
        // which the three draws are evaluated is unspecified, so compilers may build different
        // texts from the same seed.
        std::snprintf(text, sizeof text, "%llu.%llue%d", static_cast<unsigned long long>(random()),
                      static_cast<unsigned long long>(random()),
                      static_cast<int>(random() % 9800) - 4900);
        texts.push_back(text);
    }
    return texts;
}

void Format(benchmark::State& state, const std::vector<Extended>& values, std::int16_t width,
            std::int16_t decimals) {
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::FormatFixed(values[index], width, decimals));
        index = (index + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void Printf(benchmark::State& state, const std::vector<Extended>& values, const char* format,
            int width, int decimals) {
    std::size_t index = 0;
    char text[128];
    for (auto _ : state) {
        // The format must take width and precision as two int arguments ("*.*") before the long
        // double.
        std::snprintf(text, sizeof text, format, width, decimals, values[index]);
        benchmark::DoNotOptimize(text);
        index = (index + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void Parse(benchmark::State& state, const std::vector<std::string>& texts) {
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::numbers::ParseReal(texts[index]));
        index = (index + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void StringToLong(benchmark::State& state, const std::vector<std::string>& texts) {
    std::size_t index = 0;
    for (auto _ : state) {
        // With a null end pointer, nothing checks how much of the text was read.
        benchmark::DoNotOptimize(host::strtold(texts[index].c_str(), nullptr));
        index = (index + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// The console runs inside script::Run; the benchmark loop goes with it.
benchmark::State* running = nullptr;
// The lambdas below capture nothing and reach their data through these pointers, which must be set
// before script::Run.
const std::vector<Extended>* writing = nullptr;
const std::vector<std::string>* reading = nullptr;

void ConsoleWrite(benchmark::State& state, const std::vector<Extended>& values) {
    running = &state;
    writing = &values;
    // The library may call this function several times while it settles on an iteration count, so
    // each call starts from a reset host.
    script::Reset();
    script::Run(calculex::console::StartUp, [] {
        std::size_t index = 0;
        // The clock starts when this loop begins, which keeps the console's start-up out of the
        // time.
        for (auto _ : *running) {
            console::WriteFixed((*writing)[index], 5, 15);
            console::WriteLine();
            index = (index + 1) % writing->size();
        }
    });
    state.SetItemsProcessed(state.iterations());
}

void ConsoleRead(benchmark::State& state, const std::vector<std::string>& texts) {
    running = &state;
    reading = &texts;
    script::Reset();
    script::Run(calculex::console::StartUp, [] {
        std::size_t index = 0;
        for (auto _ : *running) {
            // Each iteration types the line it then reads, so the typing is timed too.
            script::TypeLine((*reading)[index]);
            benchmark::DoNotOptimize(console::ReadLineReal());
            index = (index + 1) % reading->size();
        }
    });
    state.SetItemsProcessed(state.iterations());
}

// Built before main, outside any timing.
const std::vector<Extended> Results = ResultValues();
const std::vector<Extended> Wide = WideValues();
const std::vector<std::string> Typed = TypedTexts();
const std::vector<std::string> Long = LongTexts();

BENCHMARK_CAPTURE(Format, Results_5_15, Results, 5, 15);
BENCHMARK_CAPTURE(Printf, Results_5_15, Results, "%*.*Lf", 5, 15);
BENCHMARK_CAPTURE(Format, Results_8_8, Results, 8, 8);
BENCHMARK_CAPTURE(Printf, Results_8_8, Results, "%*.*Lf", 8, 8);
BENCHMARK_CAPTURE(Format, Wide_5_15, Wide, 5, 15);
// Scientific notation here: "%Lf" would write thousands of digits for the largest values, far
// beyond Printf's 128-byte buffer.
BENCHMARK_CAPTURE(Printf, Wide_17e, Wide, "%*.*Le", 5, 17);
BENCHMARK_CAPTURE(ConsoleWrite, Results_5_15, Results);

BENCHMARK_CAPTURE(Parse, Typed, Typed);
BENCHMARK_CAPTURE(StringToLong, Typed, Typed);
BENCHMARK_CAPTURE(Parse, Long, Long);
BENCHMARK_CAPTURE(StringToLong, Long, Long);
BENCHMARK_CAPTURE(ConsoleRead, Typed, Typed);

}  // namespace

BENCHMARK_MAIN();
