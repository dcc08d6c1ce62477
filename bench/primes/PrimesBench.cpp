// PrimesInRange against primesieve's count_primes on one thread, over the
// same ranges, with the ratio of the two times printed at the end; and
// CheckPrime per call on numbers of several kinds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calculex/mathkit/Primes.hpp"

#ifdef CALCULEX_HAVE_PRIMESIEVE
#include <primesieve.hpp>
#endif

namespace {

using calculex::mathkit::CheckPrime;
using calculex::mathkit::PrimeList;
using calculex::mathkit::PrimesInRange;

struct Range {
    const char* Name;
    std::int32_t Start;
    std::int32_t End;
};

const Range Ranges[] = {
    {"1..32767", 1, 32767},
    {"1..10^7", 1, 10000000},
    {"2137483647..2147483647", 2137483647, 2147483647},
    {"2147483000..2147483647", 2147483000, 2147483647},
    {"1..2147483647", 1, 2147483647},
};

void Kit(benchmark::State& state, Range range) {
    PrimeList list;
    std::int32_t count = 0;
    for (auto _ : state) {
        PrimesInRange(range.Start, range.End, list, count);
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    state.counters["primes"] = count;
}

#ifdef CALCULEX_HAVE_PRIMESIEVE
void Primesieve(benchmark::State& state, Range range) {
    primesieve::set_num_threads(1);
    std::uint64_t count = 0;
    for (auto _ : state) {
        count = primesieve::count_primes(range.Start, range.End);
        benchmark::DoNotOptimize(count);
    }
    state.counters["primes"] = static_cast<double>(count);
}
#endif

// Numbers for CheckPrime, cycled through so that branches are not learnt.
std::vector<std::int32_t> Numbers(const std::string& kind) {
    std::vector<std::int32_t> numbers;
    std::mt19937 random(2024);
    if (kind == "primes near 2^31") {
        for (std::int32_t n = 2147483647; numbers.size() < 1024; n -= 2) {
            if (CheckPrime(n) > 0) numbers.push_back(n);
        }
    } else if (kind == "primes anywhere") {
        std::uniform_int_distribution<std::int32_t> any(1 << 20, 2147483647);
        while (numbers.size() < 1024) {
            std::int32_t n = any(random);
            if (CheckPrime(n) > 0) numbers.push_back(n);
        }
    } else if (kind == "any positive") {
        std::uniform_int_distribution<std::int32_t> any(1, 2147483647);
        while (numbers.size() < 1024) numbers.push_back(any(random));
    } else {  // "up to 32767"
        std::uniform_int_distribution<std::int32_t> small(1, 32767);
        while (numbers.size() < 1024) numbers.push_back(small(random));
    }
    return numbers;
}

void Check(benchmark::State& state, std::string kind) {
    const std::vector<std::int32_t> numbers = Numbers(kind);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckPrime(numbers[next]));
        next = (next + 1) & 1023;
    }
}

// Keeps each benchmark's time per iteration for the ratios printed at the
// end: the median when the runs are repeated, else the single run's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> Times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median) Times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (const Range& range : Ranges) {
        benchmark::RegisterBenchmark((std::string("PrimesInRange/") + range.Name).c_str(), Kit,
                                     range)
            ->Unit(benchmark::kMicrosecond);
#ifdef CALCULEX_HAVE_PRIMESIEVE
        benchmark::RegisterBenchmark((std::string("primesieve/") + range.Name).c_str(), Primesieve,
                                     range)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
    for (const char* kind :
         {"up to 32767", "any positive", "primes anywhere", "primes near 2^31"}) {
        benchmark::RegisterBenchmark((std::string("CheckPrime/") + kind).c_str(), Check,
                                     std::string(kind));
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef CALCULEX_HAVE_PRIMESIEVE
    std::printf("\nPrimesInRange time / primesieve time (single thread):\n");
    for (const Range& range : Ranges) {
        const auto kit = reporter.Times.find(std::string("PrimesInRange/") + range.Name);
        const auto other = reporter.Times.find(std::string("primesieve/") + range.Name);
        if (kit != reporter.Times.end() && other != reporter.Times.end()) {
            std::printf("  %-24s %6.2f\n", range.Name, kit->second / other->second);
        }
    }
#endif
    benchmark::Shutdown();
}
