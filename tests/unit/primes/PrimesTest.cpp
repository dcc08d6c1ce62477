// SPDX-License-Identifier: MIT
// CheckPrime and PrimesInRange against three references: the plain trial
// division (every divisor from 2 to n - 1, on 16-bit numbers) for 1 to
// 32767, a plain sieve of Eratosthenes over windows anywhere in the signed
// 32-bit range, and for counts over long ranges the table of primes per
// step of 2^16 (which its own test checks against a sieve of the whole
// range) with a plain sieve from the step's start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "PrimeCounts.hpp"
#include "PrimePseudoprimes.hpp"
#include "calculex/mathkit/Primes.hpp"

namespace {

using calculex::mathkit::CheckPrime;
using calculex::mathkit::Entry;
using calculex::mathkit::PrimeList;
using calculex::mathkit::PrimeListLength;
using calculex::mathkit::PrimesInRange;

constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Untouched = -99;

// The plain method: every divisor from 2 to n - 1, without stopping early.
bool PlainIsPrime(std::int16_t n) {
    if (n == 1) return false;
    if (n == 2) return true;
    bool result = true;
    for (std::int16_t d = 2; d <= n - 1; ++d) {
        if (n % d == 0) result = false;
    }
    return result;
}

// The plain method's verdicts for 0 to 32767, worked out once (about a
// second of divisions).
const std::vector<bool>& PlainVerdicts() {
    static const std::vector<bool> verdicts = [] {
        std::vector<bool> table(32768, false);
        for (std::int32_t n = 1; n <= 32767; ++n)
            table[n] = PlainIsPrime(static_cast<std::int16_t>(n));
        return table;
    }();
    return verdicts;
}

// The primes of [low, high] by a plain sieve of the window with every
// divisor up to its square root.
std::vector<std::int32_t> WindowPrimes(std::int64_t low, std::int64_t high) {
    low = std::max<std::int64_t>(low, 2);
    if (high < low) return {};
    std::vector<bool> composite(static_cast<std::size_t>(high - low + 1), false);
    for (std::int64_t d = 2; d * d <= high; ++d) {
        for (std::int64_t m = std::max(d * d, (low + d - 1) / d * d); m <= high; m += d) {
            composite[static_cast<std::size_t>(m - low)] = true;
        }
    }
    std::vector<std::int32_t> primes;
    for (std::int64_t n = low; n <= high; ++n) {
        if (!composite[static_cast<std::size_t>(n - low)])
            primes.push_back(static_cast<std::int32_t>(n));
    }
    return primes;
}

PrimeList FreshList() {
    PrimeList list;
    std::fill(std::begin(list.Entries), std::end(list.Entries), Untouched);
    return list;
}

// Expects the list to hold the first primes of expected (up to 3000 of
// them) and Untouched after, and the count to be all of them.
void ExpectListed(const PrimeList& list, std::int32_t count,
                  const std::vector<std::int32_t>& expected) {
    ASSERT_EQ(count, static_cast<std::int32_t>(expected.size()));
    const int written = std::min<int>(PrimeListLength, count);
    for (int k = 1; k <= written; ++k) ASSERT_EQ(Entry(list, k), expected[k - 1]) << "entry " << k;
    for (int k = written + 1; k <= PrimeListLength; ++k)
        ASSERT_EQ(Entry(list, k), Untouched) << "entry " << k;
}

// The number of primes up to x the simple way: the table's primes in the
// steps below the one holding x, and a plain sieve from that step's start.
std::int64_t ReferencePrimesUpTo(std::int64_t x) {
    using calculex::mathkit::primes::PrimeCountStepBits;
    using calculex::mathkit::primes::PrimesPerStep;
    static const std::vector<std::int64_t> before = [] {
        std::vector<std::int64_t> sums(PrimesPerStep.size() + 1, 0);
        for (std::size_t k = 0; k < PrimesPerStep.size(); ++k)
            sums[k + 1] = sums[k] + PrimesPerStep[k];
        return sums;
    }();
    if (x < 2) return 0;
    const std::int64_t step = x >> PrimeCountStepBits;
    return before[step] +
           static_cast<std::int64_t>(WindowPrimes(step << PrimeCountStepBits, x).size());
}

// Expects PrimesInRange(low, high) to count the primes of the range as
// the reference does, and to list the first of them as a sieve of the
// range's start finds them (any 120000 numbers hold more than 3000
// primes), with nothing written after them.
void ExpectRange(std::int64_t low, std::int64_t high) {
    SCOPED_TRACE(testing::Message() << low << " to " << high);
    PrimeList list = FreshList();
    std::int32_t count = Untouched;
    PrimesInRange(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high), list, count);
    ASSERT_EQ(count, ReferencePrimesUpTo(high) - ReferencePrimesUpTo(low - 1));
    std::vector<std::int32_t> first = WindowPrimes(low, std::min(high, low + 120000));
    if (first.size() > PrimeListLength) first.resize(PrimeListLength);
    ASSERT_TRUE(count <= PrimeListLength || first.size() == PrimeListLength);
    for (std::size_t k = 0; k < first.size(); ++k)
        ASSERT_EQ(list.Entries[k], first[k]) << "entry " << k + 1;
    for (std::size_t k = first.size(); k < PrimeListLength; ++k)
        ASSERT_EQ(list.Entries[k], Untouched) << "entry " << k + 1;
}

// ---- CheckPrime --------------------------------------------------------------

TEST(CheckPrime, Codes) {
    struct Case {
        std::int32_t N;
        std::int32_t Expected;
    };
    const Case cases[] = {
        {-7, -1},
        {-1, -1},
        {Smallest, -1},
        {-2147483647, -1},
        {0, 0},
        {1, -2},
        {2, 2},
        {3, 3},
        {4, -2},
        {9, -2},
        {25, -2},
        {49, -2},
        {59, 59},
        {61, 61},
        {3481, -2},
        {3467, 3467},
        {32749, 32749},
        {32767, -2},
        {32768, -2},
        {32771, 32771},
        {65521, 65521},
        {65537, 65537},
        // Composites that fool the Fermat test, or the strong test for one
        // base or for two of the three bases 2, 7 and 61.
        {561, -2},
        {1105, -2},
        {41041, -2},
        {2047, -2},
        {3277, -2},
        {4033, -2},
        {4681, -2},
        {8321, -2},
        {1373653, -2},
        {25326001, -2},
        {314821, -2},
        {2269093, -2},
        {916327, -2},
        {2205967, -2},
        {79381, -2},
        {178709, -2},
        // Near the top: the largest primes, squares and products of large primes.
        {Largest, Largest},
        {2147483629, 2147483629},
        {2147483587, 2147483587},
        {2147483646, -2},
        {2147483645, -2},
        {2147117569, -2} /* 46337 squared */,
        {46337 * 46327, -2},
        {2147395600, -2} /* 46340 squared */,
        {2146689009, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckPrime(c.N), c.Expected) << "n = " << c.N;
}

TEST(CheckPrime, MatchesPlainMethodUpTo32767) {
    const auto& verdicts = PlainVerdicts();
    for (std::int32_t n = 1; n <= 32767; ++n) {
        ASSERT_EQ(CheckPrime(n), verdicts[n] ? n : -2) << "n = " << n;
    }
}

TEST(CheckPrime, MatchesSieveInWindows) {
    // Low, around 2^16, 2^24, 2^30 and the top of the range.
    const std::int64_t windows[][2] = {
        {32768, 300000},          {65000, 70000},           {16777000, 16900000},
        {1073741000, 1073900000}, {2147000000, 2147483647},
    };
    for (const auto& window : windows) {
        const std::vector<std::int32_t> primes = WindowPrimes(window[0], window[1]);
        std::size_t next = 0;
        for (std::int64_t n = window[0]; n <= window[1]; ++n) {
            const bool prime = next < primes.size() && primes[next] == n;
            if (prime) ++next;
            const auto value = static_cast<std::int32_t>(n);
            ASSERT_EQ(CheckPrime(value), prime ? value : -2) << "n = " << n;
        }
    }
}

TEST(CheckPrime, NegativeNumbersAllGiveMinusOne) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> negative(Smallest, -1);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t n = negative(random);
        ASSERT_EQ(CheckPrime(n), -1) << "n = " << n;
    }
}

TEST(CheckPrime, BaseTwoPseudoprimesAreComposite) {
    // The table that CheckPrime trusts after its base-2 test: each entry
    // must have a divisor, or a prime would be called composite.
    const auto& table = calculex::mathkit::primes::BaseTwoPseudoprimes;
    for (const std::uint32_t n : table) {
        bool divisible = false;
        for (std::uint32_t d = 3; d * d <= n && !divisible; d += 2) divisible = n % d == 0;
        ASSERT_TRUE(divisible) << n;
        ASSERT_EQ(CheckPrime(static_cast<std::int32_t>(n)), -2) << n;
    }
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
}

// Every positive 32-bit number against a plain sieve, on all cores: about
// a minute of processor time, so it runs only when asked for (see
// tests/README.md).
TEST(CheckPrime, DISABLED_EveryVerdictMatchesASieve) {
    constexpr std::int64_t Window = 1 << 22;
    const std::vector<std::int32_t> divisors = WindowPrimes(2, 46341);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::int64_t> mismatches(threads, 0);
    std::vector<std::int64_t> firstMismatch(threads, 0);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::vector<char> composite(Window);
            for (std::int64_t low = 1 + Window * t; low <= Largest; low += Window * threads) {
                const std::int64_t high = std::min<std::int64_t>(Largest, low + Window - 1);
                std::fill(composite.begin(), composite.end(), 0);
                if (low == 1) composite[0] = 1;
                for (const std::int64_t d : divisors) {
                    if (d * d > high) break;
                    for (std::int64_t m = std::max(d * d, (low + d - 1) / d * d); m <= high;
                         m += d) {
                        composite[m - low] = 1;
                    }
                }
                for (std::int64_t n = low; n <= high; ++n) {
                    const auto value = static_cast<std::int32_t>(n);
                    if (CheckPrime(value) != (composite[n - low] ? -2 : value)) {
                        if (mismatches[t]++ == 0) firstMismatch[t] = n;
                    }
                }
            }
        });
    }
    for (auto& worker : workers) worker.join();
    for (unsigned t = 0; t < threads; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "first at " << firstMismatch[t];
    }
}

// ---- PrimesInRange: the rules of the list and the count ------------------

TEST(PrimesInRange, SmallRanges) {
    struct Case {
        std::int32_t Start;
        std::int32_t End;
        std::vector<std::int32_t> Primes;
    };
    const Case cases[] = {
        {1, 10, {2, 3, 5, 7}},
        {10, 20, {11, 13, 17, 19}},
        {2, 3, {2, 3}},
        {14, 16, {}},
        {1, 2, {2}},
        {3, 5, {3, 5}},
        {5, 7, {5, 7}},
        {24, 28, {}},
        {29, 31, {29, 31}},
        {1, 60, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59}},
        {59, 61, {59, 61}},
        {32749, 32767, {32749}},
        {2147483600, Largest, {2147483629, Largest}},
        {2147483630, 2147483646, {}},
        {Largest - 1, Largest, {Largest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " to " << c.End);
        PrimeList list = FreshList();
        std::int32_t count = Untouched;
        PrimesInRange(c.Start, c.End, list, count);
        ExpectListed(list, count, c.Primes);
    }
}

TEST(PrimesInRange, RefusedBoundsWriteNothing) {
    const std::int32_t cases[][2] = {
        {5, 5},
        {10, 1},
        {0, 10},
        {-3, 10},
        {10, 0},
        {10, -3},
        {0, 0},
        {-10, -3},
        {Smallest, Largest},
        {Largest, Largest},
        {Largest, 1},
        {1, Smallest},
    };
    for (const auto& bounds : cases) {
        PrimeList list = FreshList();
        std::int32_t count = 12345;
        PrimesInRange(bounds[0], bounds[1], list, count);
        EXPECT_EQ(count, 12345) << bounds[0] << " to " << bounds[1];
        EXPECT_TRUE(std::all_of(std::begin(list.Entries), std::end(list.Entries),
                                [](std::int32_t entry) { return entry == Untouched; }))
            << bounds[0] << " to " << bounds[1];
    }
}

TEST(PrimesInRange, EntriesAfterTheLastWrittenKeepTheirValues) {
    PrimeList list = FreshList();
    std::int32_t count = 0;
    PrimesInRange(1, 100, list, count);
    PrimesInRange(10, 20, list, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Entry(list, 4), 19);
    EXPECT_EQ(Entry(list, 5), 11);  // from the range 1 to 100
    EXPECT_EQ(Entry(list, 25), 97);
    EXPECT_EQ(Entry(list, 26), Untouched);
}

TEST(PrimesInRange, TheThreeThousandthPrimeAsTheEnd) {
    // 27449 is the 3000th prime, 27457 the 3001st.
    const std::vector<std::int32_t> first = WindowPrimes(1, 27449);
    ASSERT_EQ(first.size(), 3000u);
    PrimeList list = FreshList();
    std::int32_t count = 0;
    PrimesInRange(1, 27449, list, count);
    ExpectListed(list, count, first);
    EXPECT_EQ(Entry(list, 3000), 27449);

    // One prime more: the list stays full, the count goes on.
    PrimeList more = FreshList();
    PrimesInRange(1, 27457, more, count);
    EXPECT_EQ(count, 3001);
    EXPECT_TRUE(std::equal(std::begin(more.Entries), std::end(more.Entries), first.begin()));
}

TEST(PrimesInRange, MatchesPlainMethodUpTo32767) {
    const auto& verdicts = PlainVerdicts();
    std::vector<std::int32_t> all;
    for (std::int32_t n = 1; n <= 32767; ++n) {
        if (verdicts[n]) all.push_back(n);
    }
    ASSERT_EQ(all.size(), 3512u);
    // The whole range, then ranges of every length at random places.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges = {
        {1, 32767}, {2, 32767}, {30000, 32767}};
    std::mt19937 random(32767);
    std::uniform_int_distribution<std::int32_t> bound(1, 32767);
    for (int i = 0; i < 300; ++i) {
        std::int32_t a = bound(random);
        std::int32_t b = i % 2 ? std::min(32767, a + 1 + i) : bound(random);
        if (a > b) std::swap(a, b);
        if (a < b) ranges.emplace_back(a, b);
    }
    for (const auto& [start, end] : ranges) {
        SCOPED_TRACE(testing::Message() << start << " to " << end);
        std::vector<std::int32_t> expected;
        for (std::int32_t p : all) {
            if (p >= start && p <= end) expected.push_back(p);
        }
        PrimeList list = FreshList();
        std::int32_t count = 0;
        PrimesInRange(start, end, list, count);
        ExpectListed(list, count, expected);
    }
}

TEST(PrimesInRange, MatchesSieveAcrossTheRange) {
    // Windows at random places, including ones across the sieve's window
    // boundaries (every 1966080 numbers from a window's start), and at the
    // top of the range.
    std::vector<std::pair<std::int64_t, std::int64_t>> windows = {
        {983000, 984000},
        {983039, 983041},
        {1966000, 1967000},
        {1, 2000000},
        {2146000000, Largest},
        {2147483000, Largest},
        {2137483647, 2137583647},
        // Short ranges near the top, on either side of the length from which
        // the sieve takes over from testing each number (a third of the
        // 4792 sieving primes).
        {2147482050, Largest},
        {2147482051, Largest},
        {2147482052, Largest},
        {2147481000, 2147482300},
        {2147480000, 2147481100},
    };
    std::mt19937 random(2147483647u);
    std::uniform_int_distribution<std::int64_t> place(1, Largest);
    std::uniform_int_distribution<std::int64_t> length(1, 200000);
    for (int i = 0; i < 40; ++i) {
        const std::int64_t low = place(random);
        windows.emplace_back(low, std::min<std::int64_t>(Largest, low + length(random)));
    }
    for (const auto& [low, high] : windows) {
        SCOPED_TRACE(testing::Message() << low << " to " << high);
        PrimeList list = FreshList();
        std::int32_t count = 0;
        PrimesInRange(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high), list, count);
        ExpectListed(list, count, WindowPrimes(low, high));
    }
}

// The whole positive range cut into consecutive windows of random lengths
// (up to 50000 numbers, so that above about 2 * 10^7 the list shows every
// prime of a window), every list and count compared with CheckPrime's
// verdicts: a few seconds on all cores, so it runs only when asked for (see
// tests/README.md).
TEST(PrimesInRange, DISABLED_EveryWindowMatchesCheckPrime) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const std::int64_t share = Largest / threads + 1;
    std::vector<std::int64_t> mismatches(threads, 0), firstMismatch(threads, 0), primes(threads, 0);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 random(t);
            std::uniform_int_distribution<std::int64_t> length(1, 50000);
            PrimeList list;
            std::vector<std::int32_t> expected;
            const std::int64_t end = std::min<std::int64_t>(Largest, share * (t + 1));
            for (std::int64_t low = std::max<std::int64_t>(1, share * t); low <= end;) {
                const std::int64_t high = std::min(end, low + length(random));
                std::int32_t count = 0;
                if (high > low) {
                    PrimesInRange(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high),
                                  list, count);
                } else if (CheckPrime(static_cast<std::int32_t>(low)) > 0) {
                    Entry(list, 1) = static_cast<std::int32_t>(low);  // a range of one number
                    count = 1;
                }
                expected.clear();
                for (std::int64_t n = low; n <= high; ++n) {
                    if (CheckPrime(static_cast<std::int32_t>(n)) > 0)
                        expected.push_back(static_cast<std::int32_t>(n));
                }
                bool same = count == static_cast<std::int32_t>(expected.size());
                const std::size_t listed = std::min<std::size_t>(expected.size(), PrimeListLength);
                for (std::size_t k = 0; same && k < listed; ++k)
                    same = list.Entries[k] == expected[k];
                if (!same && mismatches[t]++ == 0) firstMismatch[t] = low;
                primes[t] += count;
                low = high + 1;
            }
        });
    }
    for (auto& worker : workers) worker.join();
    std::int64_t total = 0;
    for (unsigned t = 0; t < threads; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "first in the window from " << firstMismatch[t];
        total += primes[t];
    }
    EXPECT_EQ(total, 105097565);
}

// ---- PrimesInRange: counts beyond the list ---------------------------------

TEST(PrimesInRange, KnownCounts) {
    struct Case {
        std::int32_t Start;
        std::int32_t End;
        std::int32_t Count;
    };
    const Case cases[] = {
        {1, 10, 4},
        {1, 100, 25},
        {1, 1000, 168},
        {1, 10000, 1229},
        {1, 100000, 9592},
        {1, 1000000, 78498},
        {1, 10000000, 664579},
        {1, 100000000, 5761455},
        {1, 1000000000, 50847534},
        {1, 32767, 3512},
        {1, Largest, 105097565},
        {2, Largest, 105097565},
        {1000000001, Largest, 105097565 - 50847534},
    };
    for (const Case& c : cases) {
        PrimeList list = FreshList();
        std::int32_t count = 0;
        PrimesInRange(c.Start, c.End, list, count);
        EXPECT_EQ(count, c.Count) << c.Start << " to " << c.End;
        // The list holds the first primes of the range.
        EXPECT_EQ(Entry(list, 1), CheckPrime(c.Start) > 0 ? c.Start : Entry(list, 1));
    }
}

TEST(PrimesInRange, CountsNearTheTopMatchTheSieve) {
    const std::int32_t ranges[][2] = {
        {2137483647, Largest},
        {2147483000, Largest},
        {2100000000, 2110000000},
    };
    for (const auto& range : ranges) {
        PrimeList list = FreshList();
        std::int32_t count = 0;
        PrimesInRange(range[0], range[1], list, count);
        ExpectListed(list, count, WindowPrimes(range[0], range[1]));
    }
}

TEST(PrimesInRange, BoundsReadBeforeTheCountIsWritten) {
    PrimeList list = FreshList();
    std::int32_t count = 10;
    PrimesInRange(count, 20, list, count);
    EXPECT_EQ(count, 4);
    std::int32_t end = 30;
    PrimesInRange(1, end, list, end);
    EXPECT_EQ(end, 10);
}

// Ranges about the places where the method changes: the end of the table
// of small primes (46340), the checkpoints of the count tables (multiples
// of 8192 below 2^24 and of 65536 above, a count going on from the nearest
// one, up or down), the end of the small primes' bits (2^20), lists that
// fill just at a range's end, and the top.
TEST(PrimesInRange, RangesAboutTheTablesEdges) {
    constexpr std::int64_t Fine = 8192;
    constexpr std::int64_t Step = 65536;
    constexpr std::int64_t FineEnd = 1 << 24;
    const std::int64_t atTop = 2147418112;  // the last step's start
    const std::vector<std::int32_t> fromBillion = WindowPrimes(1000000000, 1000100000);
    const std::int64_t billionth3000 = fromBillion[2999];
    const std::int64_t ranges[][2] = {
        {1, 46340},
        {1, 46341},
        {46340, 46341},
        {46337, 46349},
        {46000, 47000},
        {46341, 1048575},
        {46341, 1048576},
        {40000, 2000000},
        {65535, 65536},
        {65536, 131071},
        {65536, 131072},
        {131071, 196608},
        {1000000, 1048575},
        {1048573, 1048583},
        {1048575, 1048576},
        {1048576, 1100000},
        {1048577, 2100000},
        {1048577, Largest},
        // The nearest checkpoint of the end below it, at it, above it.
        {1, 300 * Fine - 1},
        {1, 300 * Fine + Fine / 2 - 1},
        {1, 300 * Fine + Fine / 2},
        {1, 300 * Fine + Fine / 2 + 1},
        {1, FineEnd - Fine / 2 - 1},
        {1, FineEnd - Fine / 2},
        {1, FineEnd - 1},
        {1, FineEnd},
        {1, FineEnd + Fine / 2},
        {1, FineEnd + Step / 2},
        {1, FineEnd + Step / 2 + 1},
        {1, 32 * Step - 1},
        {1, 32 * Step},
        {1, 32 * Step + Step / 2 - 1},
        {1, 32 * Step + Step / 2},
        {1, 32 * Step + Step / 2 + 1},
        {1, 1000 * Step + Step / 2},
        {1, 30000 * Step + Step / 2 + 1},
        // Starts just after a checkpoint, just before one and between.
        {300 * Fine + 1, 300 * Fine + 1000000},
        {300 * Fine - 1, 300 * Fine + 2000000},
        {300 * Fine + Fine / 2, FineEnd},
        {FineEnd - 10, FineEnd + 1000000},
        {FineEnd - Fine / 2, FineEnd + 3 * Step},
        {FineEnd + 1, FineEnd + 3 * Step + Step / 2},
        {100 * Step + 1, 100 * Step + 1000000},
        {100 * Step - 10, 100 * Step + 1000000},
        {100 * Step + Step / 2, 100 * Step + 2000000},
        {20000 * Step + 3, 20000 * Step + 100000000},
        {20000 * Step - 3, 20000 * Step + 100000000},
        // The 3000th prime of the range as its end, just past or short of it.
        {1000000000, billionth3000 - 1},
        {1000000000, billionth3000},
        {1000000000, billionth3000 + 1},
        {1000000000, 1000100000},
        // The top.
        {atTop - 1, Largest},
        {atTop, Largest},
        {atTop + 1, Largest - 1},
        {Largest - 70000, Largest},
        {Largest - 1000000, Largest},
        {1, Largest - 1},
    };
    for (const auto& range : ranges) ExpectRange(range[0], range[1]);
}

// Ranges whose bounds stand right beside primes, a prime just below the
// start and one just above the end, within a byte of the wheel of theirs or
// not, over every alignment of the range's bytes to 64-bit words: in the
// small primes' bits, in a window of the sieve, and at the top. The ends
// run over the primes of residue 1 modulo 30, each the first number of its
// byte, so that the end's own byte holds no number of the range.
TEST(PrimesInRange, RangesBetweenTwoPrimes) {
    for (const std::int64_t place : {500000LL, 50000000LL, 2147400000LL}) {
        const std::vector<std::int32_t> primes = WindowPrimes(place, place + 20000);
        std::vector<std::int32_t> byteStarts;
        for (const std::int32_t p : primes) {
            if (p % 30 == 1) byteStarts.push_back(p);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = i + 1; j < primes.size() && primes[j] - primes[i] < 30 * 4; ++j) {
                // Twin primes leave a single number, which is refused.
                if (primes[j] - primes[i] > 2) ExpectRange(primes[i] + 1, primes[j] - 1);
            }
            for (std::size_t j = 0, ends = 0; j < byteStarts.size() && ends < 10; ++j) {
                if (byteStarts[j] - primes[i] > 2) {
                    ExpectRange(primes[i] + 1, byteStarts[j] - 1);
                    ++ends;
                }
            }
        }
    }
}

// Ranges with both bounds at random across the domain, and ranges of
// random lengths on a logarithmic scale from random starts: counts against
// the reference, lists against a sieve.
void ExpectRandomRanges(int ranges, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> place(1, Largest);
    std::uniform_real_distribution<double> logLength(0, std::log(static_cast<double>(Largest)));
    for (int i = 0; i < ranges; ++i) {
        std::int64_t low = place(random);
        std::int64_t high = place(random);
        if (i % 2 == 1) high = low + static_cast<std::int64_t>(std::exp(logLength(random)));
        if (low > high) std::swap(low, high);
        high = std::min<std::int64_t>(high, Largest);
        if (low < high) ExpectRange(low, high);
    }
}

TEST(PrimesInRange, RandomRangesMatchTheReference) { ExpectRandomRanges(200, 14); }

// A hundred thousand more on all cores: about six minutes of processor
// time, so it runs only when asked for (see tests/README.md).
TEST(PrimesInRange, DISABLED_ManyRandomRangesMatchTheReference) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([t, threads] { ExpectRandomRanges(100000 / threads, 1000 + t); });
    for (auto& worker : workers) worker.join();
}

}  // namespace
