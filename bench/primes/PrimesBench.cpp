// SPDX-License-Identifier: MIT
// PrimesInRange side by side with primecount (pi(end) - pi(start - 1)) and
// primesieve (its count, and its list of the range's first 3000 primes),
// all on one thread, over the same ranges; CheckPrime per call on numbers
// of several kinds. The ratios of the medians are printed at the end.
//
// With --sweep the program instead times PrimesInRange against primecount
// on many range lengths from 10^6 to 2^31 - 1, from 1 upward and down from
// 2147483647, and prints the worst ratio of each end (see bench/README.md).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PrimePseudoprimes.hpp"
#include "calculex/mathkit/Primes.hpp"

#ifdef CALCULEX_HAVE_PRIMESIEVE
#include <primesieve.hpp>
#endif
#ifdef CALCULEX_HAVE_PRIMECOUNT
#include <primecount.hpp>
#endif

namespace {

using calculex::mathkit::CheckPrime;
using calculex::mathkit::PrimeList;
using calculex::mathkit::PrimeListLength;
using calculex::mathkit::PrimesInRange;

constexpr std::int32_t Top = 2147483647;

struct Range {
    std::string Name;
    std::int32_t Start;
    std::int32_t End;
};

// The ranges of the comparison: whole prefixes, the top of the domain, and
// range lengths from 10^6 to 2^31 - 1 at either end.
std::vector<Range> Ranges() {
    std::vector<Range> ranges = {
        {"1..1000", 1, 1000},
        {"1..32767", 1, 32767},
        {"1..10^5", 1, 100000},
        {"10^6..10^6+10^5", 1000000, 1100000},
        {"10^9..10^9+10^5", 1000000000, 1000100000},
        {"2147383647..2147483647", 2147383647, Top},
        {"2147483000..2147483647", 2147483000, Top},
        {"10^7..10^7+10^6", 10000000, 11000000},
        {"10^9..10^9+10^6", 1000000000, 1001000000},
        {"1..10^9", 1, 1000000000},
        {"1..2147483647", 1, Top},
    };
    const std::pair<const char*, std::int32_t> lengths[] = {
        {"10^6", 1000000},  {"2*10^6", 2000000}, {"5*10^6", 5000000},
        {"10^7", 10000000}, {"10^8", 100000000}, {"2^30", 1 << 30},
    };
    for (const auto& [name, length] : lengths) {
        ranges.push_back({std::string("1..") + name, 1, length});
        ranges.push_back({std::string("top-") + name, Top - length, Top});
    }
    return ranges;
}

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

#ifdef CALCULEX_HAVE_PRIMECOUNT
void Primecount(benchmark::State& state, Range range) {
    primecount::set_num_threads(1);
    std::int64_t count = 0;
    for (auto _ : state) {
        count = primecount::pi(range.End) - primecount::pi(range.Start - 1);
        benchmark::DoNotOptimize(count);
    }
    state.counters["primes"] = static_cast<double>(count);
}
#endif

#ifdef CALCULEX_HAVE_PRIMESIEVE
void PrimesieveCount(benchmark::State& state, Range range) {
    primesieve::set_num_threads(1);
    std::uint64_t count = 0;
    for (auto _ : state) {
        count = primesieve::count_primes(range.Start, range.End);
        benchmark::DoNotOptimize(count);
    }
    state.counters["primes"] = static_cast<double>(count);
}

// The list PrimesInRange fills: the primes of the range when there are at
// most 3000 of them, else the first 3000 from the start.
void PrimesieveList(benchmark::State& state, Range range) {
    primesieve::set_num_threads(1);
    const bool whole = primesieve::count_primes(range.Start, range.End) <= PrimeListLength;
    std::vector<std::int32_t> primes;
    primes.reserve(PrimeListLength + 1);
    for (auto _ : state) {
        primes.clear();
        if (whole) {
            primesieve::generate_primes(range.Start, range.End, &primes);
        } else {
            primesieve::generate_n_primes(PrimeListLength, range.Start, &primes);
        }
        benchmark::DoNotOptimize(primes.data());
        benchmark::ClobberMemory();
    }
    state.counters["listed"] = static_cast<double>(primes.size());
}
#endif

// ---- CheckPrime ------------------------------------------------------------

bool IsPrimeByDivision(std::uint32_t n) {
    if (n < 2) return false;
    for (std::uint32_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
    }
    return true;
}

// Numbers for CheckPrime, cycled through so that branches are not learnt.
std::vector<std::int32_t> Numbers(const std::string& kind) {
    std::vector<std::int32_t> numbers;
    std::mt19937 random(2024);
    if (kind == "primes near 2^31") {
        for (std::int32_t n = Top; numbers.size() < 1024; n -= 2) {
            if (IsPrimeByDivision(n)) numbers.push_back(n);
        }
    } else if (kind == "primes 2^30..2^31") {
        std::uniform_int_distribution<std::int32_t> any(1 << 30, Top);
        while (numbers.size() < 1024) {
            const std::int32_t n = any(random);
            if (IsPrimeByDivision(n)) numbers.push_back(n);
        }
    } else if (kind == "base-2 pseudoprimes") {
        // Every composite that passes the base-2 strong test: the kit's own
        // table, which its tests check.
        const auto& table = calculex::mathkit::primes::BaseTwoPseudoprimes;
        for (std::size_t i = 0; i < 1024; ++i) {
            numbers.push_back(static_cast<std::int32_t>(table[i * table.size() / 1024]));
        }
    } else if (kind == "semiprimes near 2^31") {
        // p * q just below 2^31 with both factors prime and near 46000:
        // trial division finds nothing, the base-2 test does the work.
        std::vector<std::uint32_t> factors;
        for (std::uint32_t p = 45000; factors.size() < 200; ++p) {
            if (IsPrimeByDivision(p)) factors.push_back(p);
        }
        for (std::size_t i = 0; numbers.size() < 1024; ++i) {
            const std::uint64_t p = factors[i % factors.size()];
            const std::uint64_t q = factors[(i * 7 + 3) % factors.size()];
            if (p * q <= static_cast<std::uint64_t>(Top))
                numbers.push_back(static_cast<std::int32_t>(p * q));
        }
    } else if (kind == "any positive") {
        std::uniform_int_distribution<std::int32_t> any(1, Top);
        while (numbers.size() < 1024) numbers.push_back(any(random));
    } else {  // "up to 32767"
        std::uniform_int_distribution<std::int32_t> small(1, 32767);
        while (numbers.size() < 1024) numbers.push_back(small(random));
    }
    std::shuffle(numbers.begin(), numbers.end(), random);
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

void PrintRatios(const std::vector<Range>& ranges, const std::map<std::string, double>& times) {
    auto time = [&](const std::string& name) {
        const auto found = times.find(name);
        return found == times.end() ? -1.0 : found->second;
    };
    std::printf(
        "\nMedians in microseconds, one thread each; pc = primecount's pi(end) - "
        "pi(start - 1),\nps = primesieve's count, list = primesieve's list of the "
        "range's first 3000 primes\n");
    std::printf("%-24s %10s %10s %10s %10s %9s %9s %9s\n", "range", "kit", "pc", "ps", "list",
                "kit/pc", "/(pc+lst)", "kit/ps");
    for (const Range& range : ranges) {
        const double kit = time("PrimesInRange/" + range.Name);
        const double pc = time("primecount/" + range.Name);
        const double ps = time("primesieve_count/" + range.Name);
        const double list = time("primesieve_list/" + range.Name);
        if (kit < 0) continue;
        std::printf("%-24s %10.2f", range.Name.c_str(), kit);
        for (const double other : {pc, ps, list}) {
            if (other < 0) {
                std::printf(" %10s", "-");
            } else {
                std::printf(" %10.2f", other);
            }
        }
        auto ratio = [](double a, double b) {
            if (b > 0) {
                std::printf(" %9.3f", a / b);
            } else {
                std::printf(" %9s", "-");
            }
        };
        ratio(kit, pc);
        ratio(kit, pc > 0 && list > 0 ? pc + list : -1);
        ratio(kit, ps);
        std::printf("\n");
    }
}

// ---- The sweep over range lengths ------------------------------------------

// Times PrimesInRange and primecount on the same range, alternately so that
// a change of the machine's load touches both alike, and gives the medians
// in microseconds; false when the counts differ.
#ifdef CALCULEX_HAVE_PRIMECOUNT
bool TimeBoth(std::int32_t start, std::int32_t end, double& kit, double& other) {
    constexpr int Repeats = 7;
    PrimeList list;
    std::int32_t count = 0;
    std::int64_t counted = 0;
    std::vector<double> kitTimes, otherTimes;
    for (int i = 0; i < Repeats; ++i) {
        auto before = std::chrono::steady_clock::now();
        PrimesInRange(start, end, list, count);
        benchmark::DoNotOptimize(count);
        auto after = std::chrono::steady_clock::now();
        kitTimes.push_back(std::chrono::duration<double, std::micro>(after - before).count());
        before = std::chrono::steady_clock::now();
        counted = primecount::pi(end) - primecount::pi(start - 1);
        benchmark::DoNotOptimize(counted);
        after = std::chrono::steady_clock::now();
        otherTimes.push_back(std::chrono::duration<double, std::micro>(after - before).count());
    }
    std::sort(kitTimes.begin(), kitTimes.end());
    std::sort(otherTimes.begin(), otherTimes.end());
    kit = kitTimes[Repeats / 2];
    other = otherTimes[Repeats / 2];
    if (counted != count) {
        std::printf("count differs on %d..%d: %d, primecount %lld\n", start, end, count,
                    static_cast<long long>(counted));
        return false;
    }
    return true;
}
#endif

// Range lengths from 10^6 to 2^31 - 1, evenly spread on a logarithmic
// scale, each moved to a random place within its step so that the lengths
// share no pattern, plus the shortest and the longest: from 1 upward, down
// from 2147483647, from random starts anywhere, and (lengths up to 10^7)
// from random starts between 46341 and 2^22, past the kit's ready-made
// small primes, where the kit must sieve for its list while primecount is
// still quick. Prints the worst ratio of each series.
int Sweep(int points) {
#ifdef CALCULEX_HAVE_PRIMECOUNT
    primecount::set_num_threads(1);
    std::mt19937 random(14);
    std::uniform_real_distribution<double> within(0, 1);
    auto lengths = [&](double shortest, double longest) {
        std::vector<std::int32_t> result = {static_cast<std::int32_t>(shortest),
                                            static_cast<std::int32_t>(longest)};
        for (int i = 0; i < points; ++i) {
            const double at = std::log(shortest) + (std::log(longest) - std::log(shortest)) *
                                                       (i + within(random)) / points;
            result.push_back(static_cast<std::int32_t>(std::min<double>(longest, std::exp(at))));
        }
        return result;
    };
    struct Series {
        const char* Name;
        std::vector<std::int32_t> Lengths;
        int Where;  // 0 from 1, 1 down from the top, 2 from a low start, 3 anywhere
    };
    const Series series[] = {{"from 1", lengths(1e6, Top), 0},
                             {"to 2^31-1", lengths(1e6, Top), 1},
                             {"from 46341..2^22", lengths(1e6, 1e7), 2},
                             {"anywhere", lengths(1e6, Top), 3}};
    std::uniform_int_distribution<std::int32_t> lowStart(46341, 1 << 22);
    std::printf("%-18s %23s %10s %10s %8s %14s\n", "series", "worst range", "kit us", "pc us",
                "kit/pc", "median kit/pc");
    for (const Series& one : series) {
        double worst = 0, worstKit = 0, worstOther = 0;
        std::int32_t worstStart = 0, worstEnd = 0;
        std::vector<double> ratios;
        for (const std::int32_t length : one.Lengths) {
            std::int32_t start = 1;
            if (one.Where == 1) start = Top - length + 1;
            if (one.Where == 2) start = lowStart(random);
            if (one.Where == 3) {
                start = std::uniform_int_distribution<std::int32_t>(1, Top - length + 1)(random);
            }
            const std::int32_t end = start + (length - 1);
            double kit = 0, other = 0;
            if (!TimeBoth(start, end, kit, other)) return 1;
            ratios.push_back(kit / other);
            if (kit / other > worst) {
                worst = kit / other;
                worstKit = kit;
                worstOther = other;
                worstStart = start;
                worstEnd = end;
            }
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-18s %11d..%-10d %10.2f %10.2f %8.3f %14.3f  (%zu ranges)\n", one.Name,
                    worstStart, worstEnd, worstKit, worstOther, worst, ratios[ratios.size() / 2],
                    ratios.size());
    }
    return 0;
#else
    (void)points;
    std::printf("primecount not found: no sweep\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sweep", 7) == 0) {
            const char* equals = std::strchr(argv[i], '=');
            return Sweep(equals ? std::atoi(equals + 1) : 300);
        }
    }
    const std::vector<Range> ranges = Ranges();
    for (const Range& range : ranges) {
        benchmark::RegisterBenchmark(("PrimesInRange/" + range.Name).c_str(), Kit, range)
            ->Unit(benchmark::kMicrosecond);
#ifdef CALCULEX_HAVE_PRIMECOUNT
        benchmark::RegisterBenchmark(("primecount/" + range.Name).c_str(), Primecount, range)
            ->Unit(benchmark::kMicrosecond);
#endif
#ifdef CALCULEX_HAVE_PRIMESIEVE
        benchmark::RegisterBenchmark(("primesieve_count/" + range.Name).c_str(), PrimesieveCount,
                                     range)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("primesieve_list/" + range.Name).c_str(), PrimesieveList,
                                     range)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
    for (const char* kind : {"up to 32767", "any positive", "primes 2^30..2^31", "primes near 2^31",
                             "base-2 pseudoprimes", "semiprimes near 2^31"}) {
        benchmark::RegisterBenchmark((std::string("CheckPrime/") + kind).c_str(), Check,
                                     std::string(kind));
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(ranges, reporter.Times);
    benchmark::Shutdown();
}
