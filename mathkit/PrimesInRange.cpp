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

// The primes found so far: all of them counted, the first ones listed
// while the list has room.
struct Tally {
    std::int32_t* Next;  // the list's next entry to write
    std::int32_t Room;   // entries left to write
    std::int32_t Count = 0;

    void Add(std::int32_t prime) {
        if (Room > 0) {
            *Next++ = prime;
            --Room;
        }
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
    for (; word < words && tally.Room > 0; ++word) {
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

// The masks and carries of every residue class, for the primes crossed
// off by one loop for all classes.
constexpr std::array<std::array<std::uint8_t, 8>, 8> Masks = {
    Crossing<0>::Mask, Crossing<1>::Mask, Crossing<2>::Mask, Crossing<3>::Mask,
    Crossing<4>::Mask, Crossing<5>::Mask, Crossing<6>::Mask, Crossing<7>::Mask};
constexpr std::array<std::array<std::uint32_t, 8>, 8> StepCarries = {
    Crossing<0>::StepCarry, Crossing<1>::StepCarry, Crossing<2>::StepCarry,
    Crossing<3>::StepCarry, Crossing<4>::StepCarry, Crossing<5>::StepCarry,
    Crossing<6>::StepCarry, Crossing<7>::StepCarry};

// The sieving primes from index from to index to, each with few multiples
// in the length bytes of sieve (the window from byte windowByte): each is
// started and crosses off its multiples in one pass, the primes being
// independent of each other so that the processor overlaps them; one loop
// for all residue classes, from tables, takes no jump per prime.
void CrossOffLarge(std::uint8_t* sieve, std::uint32_t length, std::uint32_t windowByte,
                   std::size_t from, std::size_t to) {
    const std::uint32_t windowNumber = 30 * windowByte;  // below 2^31
    for (std::size_t k = from; k < to; ++k) {
        const std::uint32_t p = SievingPrimes[k];
        std::uint32_t m = std::max(p, Divide(windowNumber + p - 1, Reciprocals[k]));
        m += WheelAdvance[m % 30];
        auto i = static_cast<std::uint32_t>(static_cast<std::uint64_t>(p) * m / 30 - windowByte);
        const std::uint32_t q = p / 30;
        const auto& masks = Masks[WheelIndexOf[p % 30]];
        const auto& carries = StepCarries[WheelIndexOf[p % 30]];
        std::uint32_t w = WheelIndexOf[m % 30];
        while (i < length) {
            sieve[i] &= masks[w];
            i += q * Crossing<0>::Gap[w] + carries[w];
            w = (w + 1) & 7;
        }
    }
}

// The sieve proper, over the numbers first to last, at most one segment,
// with the sieving primes below primesEnd in SievingPrimes. The patterns
// cross off their own primes too, so first must lie above them (the small
// primes' table lists those).
void SieveWindow(std::uint32_t first, std::uint32_t last, std::size_t primesEnd, Tally& tally) {
    const std::uint32_t firstByte = first / 30;
    const std::uint32_t length = last / 30 - firstByte + 1;
    // Primes with whole turns of the wheel in the window cross off by the
    // code built for their residue class, a chunk at a time; the larger
    // ones by one loop.
    const std::size_t patternEnd = 
        std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), LargestPatternPrime) -
        SievingPrimes.begin();
    const std::size_t smallEnd =
        std::lower_bound(SievingPrimes.begin() + patternEnd, SievingPrimes.begin() + primesEnd,
                         std::min(SmallPrimeLimit, length)) -
        SievingPrimes.begin();

    std::array<SievingPrime, SievingPrimeCount> small;
    for (std::size_t k = patternEnd; k < smallEnd; ++k) {
        small[k - patternEnd] = StartSieving(SievingPrimes[k], Reciprocals[k], firstByte);
    }
    const std::size_t smallCount = smallEnd - patternEnd;

    alignas(64) std::uint8_t sieve[SegmentBytes + 8];
    // The whole window is filled first, so that small primes may finish a
    // turn of the wheel past the end of a chunk; only in the last chunk
    // must they stop exactly.
    FillFromPatterns(sieve, length, firstByte);
    for (std::uint32_t chunk = 0; chunk < length; chunk += ChunkBytes) {
        const std::uint32_t chunkLength = std::min(ChunkBytes, length - chunk);
        if (chunk + chunkLength < length) {
            CrossOffAll<true>(sieve + chunk, chunkLength, small.data(), smallCount);
        } else {
            CrossOffAll<false>(sieve + chunk, chunkLength, small.data(), smallCount);
        }
    }
    CrossOffLarge(sieve, length, firstByte, smallEnd, primesEnd);
    std::memset(sieve + length, 0, 8);

    // Bits outside [first, last] in the end bytes of the range.
    for (int bit = 0; bit < 8; ++bit) {
        const auto clear = static_cast<std::uint8_t>(~(1u << bit));
        if (30 * firstByte + WheelResidues[bit] < first) sieve[0] &= clear;
        if (30 * (firstByte + length - 1) + WheelResidues[bit] > last) sieve[length - 1] &= clear;
    }

    ReadOff(sieve, length, firstByte, tally);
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

// The sieving primes up to the square root of last: those below this
// index of SievingPrimes.
std::size_t SievingPrimesEnd(std::uint32_t last) {
    return std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), SquareRootFloor(last)) -
           SievingPrimes.begin();
}

// The primes from first to last (first above the patterns' primes, first
// <= last), into tally.
void SieveOrTest(std::uint32_t first, std::uint32_t last, Tally& tally) {
    const std::size_t primesEnd = SievingPrimesEnd(last);
    // A test costs about as much as starting four sieving primes.
    if (last - first < primesEnd / 4) {
        TestEach(first, last, tally);
        return;
    }
    // One segment at a time, each started anew: a segment is long enough
    // that the start costs little beside the sieving.
    while (last / 30 - first / 30 >= SegmentBytes) {
        const std::uint32_t stop = (first / 30 + SegmentBytes) * 30 - 1;
        SieveWindow(first, stop, primesEnd, tally);
        first = stop + 1;
    }
    SieveWindow(first, last, primesEnd, tally);
}

// The number of primes from first to last, none when last is below first;
// first lies above the patterns' primes.
std::uint32_t CountBetween(std::uint32_t first, std::uint32_t last) {
    if (last < first) return 0;
    Tally counted{nullptr, 0};
    SieveOrTest(first, last, counted);
    return static_cast<std::uint32_t>(counted.Count);
}

// The checkpoint nearest to x, and the distance between them.
std::uint32_t NearestCheckpoint(std::uint32_t x) {
    return (x + PrimeCountStep / 2) >> PrimeCountStepBits;
}
std::uint32_t DistanceToCheckpoint(std::uint32_t x) {
    const std::uint32_t checkpoint = NearestCheckpoint(x) << PrimeCountStepBits;
    return checkpoint > x ? checkpoint - x : x - checkpoint;
}

// The number of primes up to x, for x below 2^31: from the small primes'
// table up to its end, else from the nearest checkpoint and a sieve of at
// most half a step between it and x.
std::uint32_t PrimesUpTo(std::uint32_t x) {
    if (x <= SievingLimit) {
        return static_cast<std::uint32_t>(
            std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), x) -
            SievingPrimes.begin());
    }
    const std::uint32_t k = NearestCheckpoint(x);
    const std::uint32_t checkpoint = k << PrimeCountStepBits;  // 2^16 to 2^31
    const std::uint32_t below = PrimesBeforeCheckpoint(k);
    return checkpoint <= x ? below + CountBetween(checkpoint, x)
                           : below - CountBetween(x + 1, checkpoint - 1);
}

}  // namespace

void PrimesInRange(const std::int32_t& start, const std::int32_t& end, PrimeList& list,
                   std::int32_t& count) {
    // Copies, so that the count written at the end cannot change the bounds.
    const std::int32_t low = start;
    const std::int32_t high = end;
    if (low <= 0 || high <= 0 || high <= low) return;

    const auto last = static_cast<std::uint32_t>(high);
    Tally tally{list.Entries, PrimeListLength};
    // The primes below next are listed and counted.
    auto next = static_cast<std::uint32_t>(low);

    // From the table of small primes, up to its end.
    if (next <= SievingLimit) {
        const std::uint32_t stop = std::min(last, SievingLimit);
        const auto* const from = std::lower_bound(SievingPrimes.begin(), SievingPrimes.end(), next);
        const auto* const to = std::upper_bound(from, SievingPrimes.end(), stop);
        const auto found = static_cast<std::int32_t>(to - from);
        const std::int32_t listed = std::min(found, tally.Room);
        tally.Next = std::copy(from, from + listed, tally.Next);
        tally.Room -= listed;
        tally.Count = found;
        next = stop + 1;
    }

    // Then by sieving while the list has room: up to a checkpoint, so that
    // the count can go on from the table. The span holds the primes still
    // to list with a tenth to spare, there being about ln(next) numbers
    // per prime; should it fall short, the sieve goes on to the next one.
    while (tally.Room > 0 && next <= last) {
        const double numbersPerPrime = 0.7 * std::bit_width(next);  // ln 2 is 0.693
        const auto span = static_cast<std::uint64_t>(1.1 * tally.Room * numbersPerPrime);
        const std::uint64_t checkpoint = (((next + span) >> PrimeCountStepBits) + 1)
                                         << PrimeCountStepBits;
        auto stop = static_cast<std::uint32_t>(std::min<std::uint64_t>(last, checkpoint - 1));
        // Stopping short of last, the count goes on from the table and a
        // sieve of up to half a step at last. That pays only when sieving
        // on to last would cost more, a sieving prime's start costing about
        // as much as sieving 64 numbers.
        if (last - stop <= 64 * SievingPrimesEnd(last) + DistanceToCheckpoint(last)) stop = last;
        SieveOrTest(next, stop, tally);
        next = stop + 1;
    }

    // The rest is only counted.
    if (next <= last) tally.Count += static_cast<std::int32_t>(PrimesUpTo(last) - PrimesUpTo(next - 1));
    count = tally.Count;
}

}  // namespace calculex::mathkit
