// PrimesInRange: the primes of a range, listed and counted.
//
// Method: a segmented sieve of Eratosthenes on the wheel of 30 (one byte
// for every 30 numbers, one bit for each residue coprime to 30). A segment
// fits in the second-level cache. It starts as a merge of patterns that
// already have the multiples of the primes 7 to 163 crossed off; every
// larger prime up to the square root of the end then crosses off its
// multiples from its square upward, eight multiples (one turn of the
// wheel) per step, the smaller primes one first-level-cache chunk at a
// time. The bits left are the primes: the first 3000 are listed, and all
// of them are counted with a population count. A range much shorter than
// its list of sieving primes is instead tested number by number with
// CheckPrime, which is quicker than starting the sieve.
//
// Special cases: 2, 3 and 5 lie off the wheel and are taken apart; 1 is
// not a prime. Refused: a start or end that is not positive, or an end not
// above the start; then neither the list nor the count is written.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "PrimeTables.hpp"
#include "calculex/mathkit/Primes.hpp"

namespace calculex::mathkit {

namespace {

using namespace primes;

// The sieve works on segments that fit in the second-level cache, and
// within them on chunks that fit in the first-level cache.
constexpr std::uint32_t ChunkBytes = 32 * 1024;
constexpr std::uint32_t SegmentBytes = 8 * ChunkBytes;
// Primes below this cross off chunk by chunk: many turns of the wheel in
// each chunk.
constexpr std::uint32_t SmallPrimeLimit = ChunkBytes / 4;
// A small prime finishing its turn past a chunk writes fewer than p bytes
// further on, which stays inside the segment's buffer.
static_assert(SmallPrimeLimit <= ChunkBytes);

// ---- Patterns with the smallest primes crossed off --------------------------

// A byte pattern repeats with the product of its primes as period, since
// 30(b + p) + r and 30b + r leave the same remainder modulo p.
template <std::uint32_t... Primes>
struct Pattern {
    static constexpr std::uint32_t Period = (Primes * ...);
    static constexpr std::array<std::uint8_t, Period> Bytes = [] {
        std::array<std::uint8_t, Period> bytes{};
        for (auto& byte : bytes) byte = 0xFF;
        for (const std::uint32_t prime : {Primes...}) {
            // Odd multiples only: the even ones are off the wheel.
            for (std::uint32_t number = prime; number < 30 * Period; number += 2 * prime) {
                const int bit = WheelIndexOf[number % 30];
                if (bit >= 0) bytes[number / 30] &= static_cast<std::uint8_t>(~(1u << bit));
            }
        }
        return bytes;
    }();
};

// Sixteen patterns together cross off every prime from 7 to 163; their
// periods are kept below 26000 bytes so that they stay in the second-level
// cache beside the segment.
using Patterns =
    std::tuple<Pattern<7, 11, 13, 17>, Pattern<19, 23, 29>, Pattern<31, 37>, Pattern<41, 43>,
               Pattern<47, 53>, Pattern<59, 61>, Pattern<67, 71>, Pattern<73, 79>, Pattern<83, 89>,
               Pattern<97, 101>, Pattern<103, 107>, Pattern<109, 113>, Pattern<127, 131>,
               Pattern<137, 139>, Pattern<149, 151>, Pattern<157, 163>>;
constexpr std::size_t PatternCount = std::tuple_size_v<Patterns>;
constexpr std::uint32_t LargestPatternPrime = 163;
constexpr std::uint32_t PatternPrimes[] = {
    7,  11, 13, 17, 19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71, 73,
    79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163};

// Sixteen bytes at a time; the compiler's vector type keeps the loop free
// of any particular instruction set.
using Block = std::uint8_t __attribute__((vector_size(16)));

template <std::size_t... K>
void FillFromPatterns(std::uint8_t* sieve, std::uint32_t length, std::uint64_t firstByte,
                      std::index_sequence<K...>) {
    const std::uint8_t* const bytes[] = {std::tuple_element_t<K, Patterns>::Bytes.data()...};
    constexpr std::uint32_t periods[] = {std::tuple_element_t<K, Patterns>::Period...};
    std::uint32_t offsets[] = {static_cast<std::uint32_t>(firstByte % periods[K])...};
    while (length > 0) {
        // The longest run in which no pattern wraps around.
        std::uint32_t run = length;
        ((run = std::min(run, periods[K] - offsets[K])), ...);
        std::uint32_t i = 0;
        for (; i + sizeof(Block) <= run; i += sizeof(Block)) {
            Block blocks[PatternCount];
            ((std::memcpy(&blocks[K], bytes[K] + offsets[K] + i, sizeof(Block))), ...);
            Block merged = (blocks[K] & ...);
            std::memcpy(sieve + i, &merged, sizeof(Block));
        }
        for (; i < run; ++i) sieve[i] = (bytes[K][offsets[K] + i] & ...);
        ((offsets[K] = offsets[K] + run == periods[K] ? 0 : offsets[K] + run), ...);
        sieve += run;
        length -= run;
    }
}

void FillFromPatterns(std::uint8_t* sieve, std::uint32_t length, std::uint64_t firstByte) {
    FillFromPatterns(sieve, length, firstByte, std::make_index_sequence<PatternCount>());
}

// ---- Crossing off ----------------------------------------------------------

// A sieving prime p = 30 * Quotient + WheelResidues[Residue], with its next
// multiple to cross off: the byte Index of the current segment, and the
// wheel position of the multiplier (the multiple is p * m with m coprime to
// 30 and Wheel the index of m modulo 30).
struct SievingPrime {
    std::uint32_t Index;
    std::uint16_t Quotient;
    std::uint8_t Residue;
    std::uint8_t Wheel;
};

// Residues of the multiplier, with 31 closing the turn of the wheel.
constexpr std::array<std::uint32_t, 9> Multipliers = {1, 7, 11, 13, 17, 19, 23, 29, 31};

// For a prime of residue class C, crossing off p * m with m = 30k + w_j:
// that number lies in byte k*p + q*w_j + floor(r*w_j / 30) (q, r the
// quotient and residue of p by 30), at the bit of r*w_j modulo 30.
template <int C>
struct Crossing {
    static constexpr std::uint32_t R = WheelResidues[C];
    static constexpr std::array<std::uint32_t, 9> Carry = [] {
        std::array<std::uint32_t, 9> carry{};
        for (int j = 0; j < 9; ++j) carry[j] = R * Multipliers[j] / 30;
        return carry;
    }();
    static constexpr std::array<std::uint8_t, 8> Mask = [] {
        std::array<std::uint8_t, 8> mask{};
        for (int j = 0; j < 8; ++j) {
            const int bit = WheelIndexOf[R * Multipliers[j] % 30];
            mask[j] = static_cast<std::uint8_t>(~(1u << bit));
        }
        return mask;
    }();
    // Bytes from the multiple at wheel position j to the next, less q
    // times the gap of the multipliers.
    static constexpr std::array<std::uint32_t, 8> StepCarry = [] {
        std::array<std::uint32_t, 8> step{};
        for (int j = 0; j < 8; ++j) step[j] = Carry[j + 1] - Carry[j];
        return step;
    }();
    static constexpr std::array<std::uint32_t, 8> Gap = [] {
        std::array<std::uint32_t, 8> gap{};
        for (int j = 0; j < 8; ++j) gap[j] = Multipliers[j + 1] - Multipliers[j];
        return gap;
    }();

    // Eight multiples at fixed distances from i, then on by p bytes, while
    // i is below stop.
    static void WholeTurns(std::uint8_t* sieve, std::uint32_t& i, std::uint32_t stop,
                           std::uint32_t q) {
        const std::uint32_t p = 30 * q + R;
        const std::uint32_t o1 = q * 6 + Carry[1];
        const std::uint32_t o2 = q * 10 + Carry[2];
        const std::uint32_t o3 = q * 12 + Carry[3];
        const std::uint32_t o4 = q * 16 + Carry[4];
        const std::uint32_t o5 = q * 18 + Carry[5];
        const std::uint32_t o6 = q * 22 + Carry[6];
        const std::uint32_t o7 = q * 28 + Carry[7];
        for (; i < stop; i += p) {
            std::uint8_t* s = sieve + i;
            s[0] &= Mask[0];
            s[o1] &= Mask[1];
            s[o2] &= Mask[2];
            s[o3] &= Mask[3];
            s[o4] &= Mask[4];
            s[o5] &= Mask[5];
            s[o6] &= Mask[6];
            s[o7] &= Mask[7];
        }
    }

    // Crosses off the multiples in the first limit bytes of sieve. With
    // Overrun, the last turn begun below limit is finished past it: the
    // bytes there must be ready for sieving, and the prime then goes on
    // from the start of a turn.
    template <bool Overrun>
    static void Run(std::uint8_t* sieve, std::uint32_t limit, SievingPrime& prime) {
        const std::uint32_t q = prime.Quotient;
        std::uint32_t i = prime.Index;
        std::uint32_t w = prime.Wheel;
        // Single multiples up to the start of a turn of the wheel.
        while (w != 0 && i < limit) {
            sieve[i] &= Mask[w];
            i += q * Gap[w] + StepCarry[w];
            w = (w + 1) & 7;
        }
        if (w == 0) {
            if constexpr (Overrun) {
                WholeTurns(sieve, i, limit, q);
            } else {
                const std::uint32_t last = q * 28 + Carry[7];
                if (limit > last) WholeTurns(sieve, i, limit - last, q);
                while (i < limit) {
                    sieve[i] &= Mask[w];
                    i += q * Gap[w] + StepCarry[w];
                    w = (w + 1) & 7;
                }
            }
        }
        prime.Index = i - limit;
        prime.Wheel = static_cast<std::uint8_t>(w);
    }
};

template <bool Overrun>
void CrossOff(std::uint8_t* sieve, std::uint32_t limit, SievingPrime& prime) {
    switch (prime.Residue) {
        case 0:
            return Crossing<0>::Run<Overrun>(sieve, limit, prime);
        case 1:
            return Crossing<1>::Run<Overrun>(sieve, limit, prime);
        case 2:
            return Crossing<2>::Run<Overrun>(sieve, limit, prime);
        case 3:
            return Crossing<3>::Run<Overrun>(sieve, limit, prime);
        case 4:
            return Crossing<4>::Run<Overrun>(sieve, limit, prime);
        case 5:
            return Crossing<5>::Run<Overrun>(sieve, limit, prime);
        case 6:
            return Crossing<6>::Run<Overrun>(sieve, limit, prime);
        default:
            return Crossing<7>::Run<Overrun>(sieve, limit, prime);
    }
}

// For each sieving prime p, 2^64 / p rounded up: the high half of its
// product with a 32-bit x is x / p, exactly, for every x below 2^32.
constexpr std::array<std::uint64_t, SievingPrimeCount> Reciprocals = [] {
    std::array<std::uint64_t, SievingPrimeCount> table{};
    for (std::size_t k = 0; k < SievingPrimeCount; ++k)
        table[k] = ~std::uint64_t{0} / SievingPrimes[k] + 1;
    return table;
}();

std::uint32_t Divide(std::uint32_t x, std::uint64_t reciprocal) {
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(reciprocal) * x) >> 64);
}

// The prime's first multiple to cross off in the segment starting at byte
// segmentByte: the smallest p * m with m coprime to 30, m at least p (the
// smaller multiples are crossed off by smaller primes), and p * m not
// below the segment.
SievingPrime StartSieving(std::uint32_t p, std::uint64_t reciprocal, std::uint32_t segmentByte) {
    const std::uint32_t segmentNumber = 30 * segmentByte;  // below 2^31
    std::uint32_t m = std::max(p, Divide(segmentNumber + p - 1, reciprocal));
    m += WheelAdvance[m % 30];
    SievingPrime prime;
    prime.Index = static_cast<std::uint32_t>(static_cast<std::uint64_t>(p) * m / 30 - segmentByte);
    prime.Quotient = static_cast<std::uint16_t>(p / 30);
    prime.Residue = static_cast<std::uint8_t>(WheelIndexOf[p % 30]);
    prime.Wheel = static_cast<std::uint8_t>(WheelIndexOf[m % 30]);
    return prime;
}

// Crosses off the multiples of each prime that lie in the limit bytes from
// sieve, and moves each prime's next multiple on to the following bytes.
template <bool Overrun>
void CrossOffAll(std::uint8_t* sieve, std::uint32_t limit, SievingPrime* primes,
                 std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        SievingPrime& prime = primes[k];
        if (prime.Index >= limit) {
            prime.Index -= limit;  // nothing to cross off here
        } else {
            CrossOff<Overrun>(sieve, limit, prime);
        }
    }
}

// ---- Reading the primes off ------------------------------------------------

struct Tally {
    PrimeList& List;
    std::int32_t Listed = 0;
    std::int32_t Count = 0;

    void Add(std::int32_t prime) {
        if (Listed < PrimeListLength) Entry(List, ++Listed) = prime;
        ++Count;
    }
};

// Counts the bits of a segment padded with zero bytes to whole 64-bit
// words, listing their numbers while the list has room. Built twice, the
// processor's population count instruction being used where there is one.
__attribute__((target_clones("popcnt", "default"))) void ReadOff(const std::uint8_t* sieve,
                                                                 std::uint32_t length,
                                                                 std::uint64_t segmentByte,
                                                                 Tally& tally) {
    const std::uint32_t words = (length + 7) / 8;
    std::uint32_t word = 0;
    for (; word < words && tally.Listed < PrimeListLength; ++word) {
        std::uint64_t bits;
        std::memcpy(&bits, sieve + 8 * word, 8);
        while (bits != 0) {
            const int bit = std::countr_zero(bits);
            bits &= bits - 1;
            const std::uint64_t byte = segmentByte + 8 * word + bit / 8;
            tally.Add(static_cast<std::int32_t>(30 * byte + WheelResidues[bit % 8]));
        }
    }
    std::int32_t count = 0;
    for (; word < words; ++word) {
        std::uint64_t bits;
        std::memcpy(&bits, sieve + 8 * word, 8);
        count += std::popcount(bits);
    }
    tally.Count += count;
}

std::uint32_t SquareRootFloor(std::uint32_t n) {
    std::uint32_t root = 0;
    for (std::uint32_t bit = 1u << 15; bit != 0; bit >>= 1) {
        const std::uint32_t trial = root | bit;
        if (trial * trial <= n) root = trial;
    }
    return root;
}

// The sieve proper, over the numbers first to last (7 at least), with the
// sieving primes below primesEnd in SievingPrimes.
void Sieve(std::uint32_t first, std::uint32_t last, std::size_t primesEnd, Tally& tally) {
    const std::uint32_t firstByte = first / 30;
    const std::uint32_t lastByte = last / 30;
    // Sieving primes: those above the patterns' primes, each taken on when
    // the sieve reaches its square.
    std::size_t nextPrime =
        std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), LargestPatternPrime) -
        SievingPrimes.begin();
    std::array<SievingPrime, SievingPrimeCount> sieving;
    std::size_t active = 0;
    std::size_t activeSmall = 0;  // the first ones, below SmallPrimeLimit

    alignas(64) std::uint8_t sieve[SegmentBytes + 8];
    for (std::uint32_t segmentByte = firstByte; segmentByte <= lastByte;
         segmentByte += SegmentBytes) {
        const std::uint32_t length = std::min(SegmentBytes, lastByte - segmentByte + 1);
        const std::uint64_t segmentEnd = 30 * static_cast<std::uint64_t>(segmentByte + length);

        while (nextPrime < primesEnd) {
            const std::uint32_t p = SievingPrimes[nextPrime];
            if (static_cast<std::uint64_t>(p) * p >= segmentEnd) break;
            sieving[active++] = StartSieving(p, Reciprocals[nextPrime], segmentByte);
            if (p < SmallPrimeLimit) activeSmall = active;
            ++nextPrime;
        }
        // Small primes a chunk at a time, in the first-level cache; the
        // rest over the whole segment. The whole segment is filled first,
        // so that small primes may finish a turn of the wheel past the end
        // of a chunk; only in the last chunk must they stop exactly.
        FillFromPatterns(sieve, length, segmentByte);
        for (std::uint32_t chunk = 0; chunk < length; chunk += ChunkBytes) {
            const std::uint32_t chunkLength = std::min(ChunkBytes, length - chunk);
            if (chunk + chunkLength < length) {
                CrossOffAll<true>(sieve + chunk, chunkLength, sieving.data(), activeSmall);
            } else {
                CrossOffAll<false>(sieve + chunk, chunkLength, sieving.data(), activeSmall);
            }
        }
        CrossOffAll<false>(sieve, length, sieving.data() + activeSmall, active - activeSmall);
        std::memset(sieve + length, 0, 8);

        // The patterns crossed off their own primes too.
        if (segmentByte <= LargestPatternPrime / 30) {
            for (const std::uint32_t prime : PatternPrimes) {
                if (prime >= first && prime <= last && prime / 30 < segmentByte + length) {
                    sieve[prime / 30 - segmentByte] |=
                        static_cast<std::uint8_t>(1u << WheelIndexOf[prime % 30]);
                }
            }
        }
        // Bits outside [first, last] in the end bytes of the range.
        for (int bit = 0; bit < 8; ++bit) {
            const auto clear = static_cast<std::uint8_t>(~(1u << bit));
            if (segmentByte == firstByte && 30 * firstByte + WheelResidues[bit] < first) {
                sieve[0] &= clear;
            }
            if (segmentByte + length - 1 == lastByte && 30 * lastByte + WheelResidues[bit] > last) {
                sieve[length - 1] &= clear;
            }
        }

        ReadOff(sieve, length, segmentByte, tally);
    }
}

// Each number coprime to 30 from first to last put to CheckPrime: quicker
// than the sieve's start for a range much shorter than the list of its
// sieving primes.
void TestEach(std::uint32_t first, std::uint32_t last, Tally& tally) {
    for (std::uint64_t n = first; n <= last; ++n) {
        if (WheelIndexOf[n % 30] >= 0 && CheckPrime(static_cast<std::int32_t>(n)) > 0) {
            tally.Add(static_cast<std::int32_t>(n));
        }
    }
}

}  // namespace

void PrimesInRange(const std::int32_t& start, const std::int32_t& end, PrimeList& list,
                   std::int32_t& count) {
    // Copies, so that the count written at the end cannot change the bounds.
    const std::int32_t low = start;
    const std::int32_t high = end;
    if (low <= 0 || high <= 0 || high <= low) return;

    Tally tally{list};
    for (const std::int32_t small : {2, 3, 5}) {
        if (low <= small && small <= high) tally.Add(small);
    }

    if (high >= 7) {
        const auto first = static_cast<std::uint32_t>(std::max(low, 7));
        const auto last = static_cast<std::uint32_t>(high);
        const std::size_t primesEnd =
            std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), SquareRootFloor(last)) -
            SievingPrimes.begin();
        // A test costs about as much as starting four sieving primes.
        if (last - first < primesEnd / 4) {
            TestEach(first, last, tally);
        } else {
            Sieve(first, last, primesEnd, tally);
        }
    }
    count = tally.Count;
}

}  // namespace calculex::mathkit
