// SPDX-License-Identifier: MIT
// Each operation of the software Extended beside the x87's, on the same
// 1024 normal operands: <Operation>/X87 and <Operation>/Software. Each
// result feeds the next operation (a chain), so the times are latencies,
// as in the kit's kernels; the operands keep the chain's values near 1.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "calculex/Extended.hpp"

namespace {

using Soft = calculex::soft::Extended;

constexpr int Count = 1024;

struct Operands {
    std::vector<long double> X87;
    std::vector<Soft> Software;
    std::vector<double> Doubles;
};

// Normal numbers in 0.5..2 with full 64-bit significands, random signs
// when signed.
const Operands& Values(bool signs) {
    static Operands positive, mixed;
    Operands& operands = signs ? mixed : positive;
    if (operands.X87.empty()) {
        std::mt19937_64 random(signs ? 2 : 1);
        for (int i = 0; i < Count; ++i) {
            const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
            std::uint16_t signExponent = static_cast<std::uint16_t>(16382 + random() % 2);
            if (signs && (random() & 1) != 0) signExponent |= 0x8000;
            long double x;
            std::memset(&x, 0, sizeof x);
            std::memcpy(&x, &mantissa, 8);
            std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
            operands.X87.push_back(x);
            operands.Software.push_back(Soft::FromFields(mantissa, signExponent));
            operands.Doubles.push_back(static_cast<double>(x));
        }
    }
    return operands;
}

template <class T>
const std::vector<T>& Of(const Operands& operands) {
    if constexpr (std::is_same_v<T, Soft>) {
        return operands.Software;
    } else {
        return operands.X87;
    }
}

// x = f(x, y) along the operands, the chain restarted from 1 each pass.
template <class T, class F>
void Chain(benchmark::State& state, bool signs, F f) {
    const std::vector<T>& values = Of<T>(Values(signs));
    T x = T(1);
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) x = f(x, values[i]);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

template <class T>
void Add(benchmark::State& state) {
    // (x + y) - y keeps x near 1 and costs two additions.
    Chain<T>(state, true, [](T x, T y) { return (x + y) - y; });
}
template <class T>
void Multiply(benchmark::State& state) {
    Chain<T>(state, false, [](T x, T y) { return (x * y) * (T(1) / y); });
}
template <class T>
void MultiplyAlone(benchmark::State& state) {
    // One product a step, kept near 1 by halving and adding one half.
    Chain<T>(state, false, [](T x, T y) { return x * y * T(0.5) + T(0.5); });
}
template <class T>
void Divide(benchmark::State& state) {
    Chain<T>(state, false, [](T x, T y) { return x / y + T(0.25); });
}
template <class T>
void Compare(benchmark::State& state) {
    Chain<T>(state, true, [](T x, T y) { return x < y ? x + T(0.5) : x - T(0.5); });
}
template <class T>
void ToDouble(benchmark::State& state) {
    Chain<T>(state, false, [](T x, T y) { return T(static_cast<double>(x * y)) + T(0.5); });
}
template <class T>
void WithDouble(benchmark::State& state) {
    const std::vector<double>& doubles = Values(false).Doubles;
    T x = T(1);
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) x = x * doubles[i] * 0.5 + 0.5;
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
template <class T>
void ToWhole(benchmark::State& state) {
    Chain<T>(state, false, [](T x, T y) {
        return T(static_cast<std::int32_t>(x * y * T(1000000))) * T(0.000001) + T(0.5);
    });
}

long double RootX87(long double x) {
    asm("fsqrt" : "+t"(x));
    return x;
}
void SquareRootX87(benchmark::State& state) {
    Chain<long double>(state, false,
                       [](long double x, long double y) { return RootX87(x * y) + 0.25L; });
}
void SquareRootSoftware(benchmark::State& state) {
    Chain<Soft>(state, false,
                [](Soft x, Soft y) { return calculex::soft::SquareRootSlow(x * y) + Soft(0.25); });
}

#define CALCULEX_BOTH(name)                                 \
    BENCHMARK_TEMPLATE(name, long double)->Name(#name "/X87"); \
    BENCHMARK_TEMPLATE(name, Soft)->Name(#name "/Software");
CALCULEX_BOTH(Add)
CALCULEX_BOTH(Multiply)
CALCULEX_BOTH(MultiplyAlone)
CALCULEX_BOTH(Divide)
CALCULEX_BOTH(Compare)
CALCULEX_BOTH(ToDouble)
CALCULEX_BOTH(WithDouble)
CALCULEX_BOTH(ToWhole)
BENCHMARK(SquareRootX87)->Name("SquareRoot/X87");
BENCHMARK(SquareRootSoftware)->Name("SquareRoot/Software");

}  // namespace

BENCHMARK_MAIN();
