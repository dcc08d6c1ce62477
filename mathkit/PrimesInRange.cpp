// SPDX-License-Identifier: MIT
// PrimesInRange: the primes of a range, listed and counted.
//
// Method. The list and the count are found apart.
// - The list, the range's first 3000 primes, comes from tables where it
//   can: the primes up to 46340 (the sieving primes) are copied, those
//   below 2^20 read off ready-made bits on the wheel of 30. Above, a
//   segmented sieve of Eratosthenes on that wheel sieves a window from the
//   range's start long enough for the primes still to list.
// - The count of the rest is pi(end) - pi(reached), reached being where
//   the list filled. pi(x) is the count of primes below the checkpoint
//   nearest to x (tables: every 2^13 numbers below 2^24, every 2^16 above)
//   corrected by the primes between the checkpoint and x: at most 4096
//   numbers below 2^24, 32768 above, read off the small primes' bits or
//   sieved. pi(reached) comes from the list's own window, which is made to
//   hold a checkpoint. A range short enough is sieved whole instead.
//
// Why. A combinatorial count (Legendre to Deleglise-Rivat) costs, in
// primecount's single-threaded implementation of the best of them, 7 us
// for pi(10^6), 19 us for 10^7, 96 us for 10^8, 0.41 ms for 10^9 and
// 0.69 ms for 2^31 on the development machine; the short sieve at a
// checkpoint costs at most about 6 us below 2^24, 11 us just above and
// 50 us at the top, so the tables win at every height. The step of 2^16 above 2^24 (a 64 KB
// table) was measured against 2^15 and 2^17: over 200 range lengths from
// 10^6 up, started between 46341 and 2^22, the worst time against
// primecount's was 0.61, 0.69 and 0.88 of it; the steps of 2^13 below
// 2^24 (4 KB more) bring 2^16 to 0.63. The ready-made bits below 2^20
// (35 KB) took the worst case of lists started just above 46340 from 0.94
// to 0.73 of primecount's time. All tables are constant data, written by
// tools/MakePrimeTables.cpp and checked by a test: nothing is computed at
// start-up.
//
// The sieve. A window starts as a merge of patterns that already have the
// multiples of the primes 7 to 163 crossed off; every larger prime up to
// the square root of the end then crosses off its multiples from its
// square upward: primes with whole turns of the wheel in the window eight
// multiples (one turn) per step, one first-level-cache chunk at a time;
// larger ones one multiple at a time, started and run in one pass. A range
// much shorter than its list of sieving primes is instead tested number by
// number with CheckPrime, which is quicker than starting the sieve.
//
// Special cases: 2, 3 and 5 lie off the wheel and come from the table of
// small primes; 1 is not a prime. Refused: a start or end that is not
// positive, or an end not above the start; then neither the list nor the
// count is written.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "PrimeTables.hpp"
#include "WideNumber.hpp"
#include "calculex/mathkit/Primes.hpp"

namespace calculex::mathkit {

namespace {

using namespace primes;
using internal::MultiplyWords;

// x86 processors have a population count instruction or not: the counting
// loops are built both ways and the right one is picked at start-up.
// Elsewhere the architecture's baseline decides.
#if defined(__x86_64__) || defined(__i386__)
#define PopulationCountClones __attribute__((target_clones("popcnt", "default")))
#else
#define PopulationCountClones
#endif

// The sieve works on windows of up to 64 KB (about two million numbers),
// and within them on chunks that fit in the first-level cache.
constexpr std::uint32_t ChunkBytes = 32 * 1024;
constexpr std::uint32_t WindowBytes = 2 * ChunkBytes;
// Primes below this cross off chunk by chunk: many turns of the wheel in
// each chunk.
constexpr std::uint32_t SmallPrimeLimit = ChunkBytes / 4;
// A small prime finishing its turn past a chunk writes fewer than p bytes
// further on, which stays inside the window's buffer.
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
    return static_cast<std::uint32_t>(MultiplyWords(reciprocal, x).High);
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

// The masks and carries of every residue class, for the primes crossed
// off by one loop for all classes.
constexpr std::array<std::array<std::uint8_t, 8>, 8> Masks = {
    Crossing<0>::Mask, Crossing<1>::Mask, Crossing<2>::Mask, Crossing<3>::Mask,
    Crossing<4>::Mask, Crossing<5>::Mask, Crossing<6>::Mask, Crossing<7>::Mask};
constexpr std::array<std::array<std::uint32_t, 8>, 8> StepCarries = {
    Crossing<0>::StepCarry, Crossing<1>::StepCarry, Crossing<2>::StepCarry, Crossing<3>::StepCarry,
    Crossing<4>::StepCarry, Crossing<5>::StepCarry, Crossing<6>::StepCarry, Crossing<7>::StepCarry};

// The most numbers coprime to 30 among x consecutive numbers, for x below
// 30 (eight in every 30 beyond).
constexpr std::array<std::uint8_t, 30> MostCoprimeAmong = [] {
    std::array<std::uint8_t, 30> table{};
    for (int x = 0; x < 30; ++x) {
        for (int first = 0; first < 30; ++first) {
            int count = 0;
            for (int n = first; n < first + x; ++n) count += WheelIndexOf[n % 30] >= 0;
            if (count > table[x]) table[x] = static_cast<std::uint8_t>(count);
        }
    }
    return table;
}();

// The sieving primes from index from to index to, each with few multiples
// in the length bytes of sieve (the window from byte windowByte; the byte
// after them is scratch): each is started and crosses off its multiples in
// one pass, the primes being independent of each other so that the
// processor overlaps them, and one loop serves all residue classes, from
// tables. A prime steps as often as it may have multiples in the window,
// a number that changes seldom from one prime to the next, so that the
// loop's end is foreseen; a multiple past the window falls on the scratch
// byte rather than take a branch. (Eight scratch bytes in turn, so that
// those writes would not wait for each other, measured slower.)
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
        // The multipliers whose multiples fall in the window's numbers.
        const std::uint32_t span = Divide(30 * length - 1, Reciprocals[k]) + 1;
        const std::uint32_t steps = 8 * (span / 30) + MostCoprimeAmong[span % 30];
        for (std::uint32_t step = 0; step < steps; ++step) {
            sieve[i < length ? i : length] &= masks[w];
            i += q * Crossing<0>::Gap[w] + carries[w];
            w = (w + 1) & 7;
        }
    }
}

// ---- Bits on the wheel ---------------------------------------------------------

// Numbers on the wheel from byte FirstByte on: bit i of Bytes[j] stands for
// 30 * (FirstByte + j) + WheelResidues[i], set for a prime. Up to seven
// bytes past the last one asked about must be readable.
struct WheelBits {
    const std::uint8_t* Bytes;
    std::uint32_t FirstByte;
};

// A sieve's window: bits for up to WindowBytes bytes, and eight more.
struct Window {
    WheelBits Bits;
    alignas(64) std::uint8_t Buffer[WindowBytes + 8];
};

// The primes from 7 to 2^20 - 1, ready made.
// (A function rather than a constant: the bytes' address is not a constant
// expression, and a constant would need setting up at start-up.)
WheelBits SmallPrimeBits() { return {SmallPrimeBitmapData(), 0}; }

// For r in 0..29, the bits of a byte that stand for residues from r up,
// and those for residues up to r.
constexpr std::array<std::uint8_t, 30> BitsFrom = [] {
    std::array<std::uint8_t, 30> table{};
    for (int r = 0; r < 30; ++r) {
        for (int bit = 0; bit < 8; ++bit) {
            if (static_cast<int>(WheelResidues[bit]) >= r) table[r] |= 1 << bit;
        }
    }
    return table;
}();
constexpr std::array<std::uint8_t, 30> BitsUpTo = [] {
    std::array<std::uint8_t, 30> table{};
    for (int r = 0; r < 30; ++r)
        table[r] = r < 29 ? static_cast<std::uint8_t>(~BitsFrom[r + 1]) : 0xFF;
    return table;
}();

// For each bit of a 64-bit word of bits, how far its number lies from 30
// times the word's first byte.
constexpr std::array<std::uint16_t, 64> BitOffsets = [] {
    std::array<std::uint16_t, 64> table{};
    for (int bit = 0; bit < 64; ++bit) table[bit] = 30 * (bit / 8) + WheelResidues[bit % 8];
    return table;
}();

// The bits for the numbers from to to (from <= to), read as 64-bit words
// from from's byte: Load(k) is word k with the bits outside the range
// cleared, for k below Words.
struct WordsBetween {
    const std::uint8_t* Bytes;
    std::uint32_t Words;
    std::uint64_t FirstMask;
    std::uint64_t LastMask;
    std::uint64_t Base;  // 30 times the first word's first byte

    WordsBetween(const WheelBits& bits, std::uint32_t from, std::uint32_t to) {
        const std::uint32_t start = from / 30 - bits.FirstByte;
        const std::uint32_t span = to / 30 - from / 30;  // bytes after the first
        Bytes = bits.Bytes + start;
        Words = span / 8 + 1;
        FirstMask = ~std::uint64_t{0xFF} | BitsFrom[from % 30];
        const int lastByte = span % 8;
        LastMask = (lastByte == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * lastByte)) |
                   std::uint64_t{BitsUpTo[to % 30]} << (8 * lastByte);
        Base = 30 * static_cast<std::uint64_t>(bits.FirstByte + start);
    }
    std::uint64_t Load(std::uint32_t k) const {
        std::uint64_t word;
        std::memcpy(&word, Bytes + 8 * k, 8);
        // The first byte in the low bits on every machine.
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        if (k == 0) word &= FirstMask;
        if (k == Words - 1) word &= LastMask;
        return word;
    }
};

// ---- Listing and counting the bits -----------------------------------------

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

// Lists and counts the primes of bits from from to to (from <= to) while
// the list has room, and returns the last number so gone through: the
// prime that filled the list, or to. Built twice on x86, the processor's
// population count instruction being used where there is one.
PopulationCountClones std::uint32_t ListBits(const WheelBits& bits, std::uint32_t from,
                                             std::uint32_t to, Tally& tally) {
    if (tally.Room == 0) return from - 1;
    const WordsBetween words(bits, from, to);
    // Locals rather than the tally's fields, which the list's entries
    // might alias.
    std::int32_t* next = tally.Next;
    std::int32_t room = tally.Room;
    std::uint64_t base = words.Base;
    std::uint32_t reached = to;
    for (std::uint32_t k = 0; k < words.Words; ++k, base += 8 * 30) {
        std::uint64_t word = words.Load(k);
        const int found = std::popcount(word);
        if (found >= room) {
            for (int left = room; left > 1; --left, word &= word - 1)
                *next++ = static_cast<std::int32_t>(base + BitOffsets[std::countr_zero(word)]);
            reached = static_cast<std::uint32_t>(base + BitOffsets[std::countr_zero(word)]);
            *next++ = static_cast<std::int32_t>(reached);
            room = 0;
            break;
        }
        for (; word != 0; word &= word - 1)
            *next++ = static_cast<std::int32_t>(base + BitOffsets[std::countr_zero(word)]);
        room -= found;
    }
    tally.Count += tally.Room - room;
    tally.Next = next;
    tally.Room = room;
    return reached;
}

// The number of primes of bits from from to to, none when to is below from.
PopulationCountClones std::uint32_t CountBits(const WheelBits& bits, std::uint32_t from,
                                              std::uint32_t to) {
    if (to < from) return 0;
    const WordsBetween words(bits, from, to);
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < words.Words; ++k) count += std::popcount(words.Load(k));
    return count;
}

// ---- The sieve -----------------------------------------------------------------

// Sieves the numbers first to last, no more than a window holds, with the
// sieving primes below primesEnd in SievingPrimes. The patterns cross off
// their own primes too, so first must lie above them (the small primes'
// table lists those).
void SieveWindow(Window& window, std::uint32_t first, std::uint32_t last, std::size_t primesEnd) {
    const std::uint32_t firstByte = first / 30;
    const std::uint32_t length = last / 30 - firstByte + 1;
    std::uint8_t* const sieve = window.Buffer;
    window.Bits = {sieve, firstByte};

    // Primes with whole turns of the wheel in the window cross off by the
    // code built for their residue class, a chunk at a time; the larger
    // ones by one loop.
    constexpr std::size_t PatternEnd = [] {
        std::size_t k = 0;
        while (SievingPrimes[k] <= LargestPatternPrime) ++k;
        return k;
    }();
    constexpr std::size_t SmallEnd = [] {
        std::size_t k = 0;
        while (SievingPrimes[k] < SmallPrimeLimit) ++k;
        return k;
    }();
    const std::size_t smallEnd =
        std::lower_bound(SievingPrimes.begin() + PatternEnd, SievingPrimes.begin() + primesEnd,
                         std::min(SmallPrimeLimit, length)) -
        SievingPrimes.begin();
    std::array<SievingPrime, SmallEnd - PatternEnd> small;
    for (std::size_t k = PatternEnd; k < smallEnd; ++k) {
        small[k - PatternEnd] = StartSieving(SievingPrimes[k], Reciprocals[k], firstByte);
    }
    const std::size_t smallCount = smallEnd - PatternEnd;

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
}

// ---- Counting ------------------------------------------------------------------

std::uint32_t SquareRootFloor(std::uint32_t n) {
    std::uint32_t root = 0;
    for (std::uint32_t bit = 1u << 15; bit != 0; bit >>= 1) {
        const std::uint32_t trial = root | bit;
        if (trial * trial <= n) root = trial;
    }
    return root;
}

// The sieving primes up to the square root of last: those below this
// index of SievingPrimes.
std::size_t SievingPrimesEnd(std::uint32_t last) {
    return std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), SquareRootFloor(last)) -
           SievingPrimes.begin();
}

// Whether testing each number from first to last with CheckPrime is
// quicker than starting the sieve: for a range much shorter than the list
// of its sieving primes, a number costing about as much as starting three
// of them (measured from 2 * 10^7 to the top: a number 10 to 15 ns, a
// sieving prime 4.5 ns).
bool TestingPays(std::uint32_t first, std::uint32_t last, std::size_t primesEnd) {
    return last - first < primesEnd / 3;
}

// Each number coprime to 30 from first to last put to CheckPrime.
void TestEach(std::uint32_t first, std::uint32_t last, Tally& tally) {
    for (std::uint64_t n = first; n <= last; ++n) {
        if (WheelIndexOf[n % 30] >= 0 && CheckPrime(static_cast<std::int32_t>(n)) > 0) {
            tally.Add(static_cast<std::int32_t>(n));
        }
    }
}

// The number of primes from first to last, none when last is below first:
// from the small primes' bits below 2^20, else by a sieve. first is 7 at
// least; the range is at most half a step long.
std::uint32_t CountBetween(std::uint32_t first, std::uint32_t last) {
    if (last < first) return 0;
    if (last < SmallPrimeBitmapLimit) return CountBits(SmallPrimeBits(), first, last);
    Tally counted{nullptr, 0};
    const std::size_t primesEnd = SievingPrimesEnd(last);
    if (TestingPays(first, last, primesEnd)) {
        TestEach(first, last, counted);
        return static_cast<std::uint32_t>(counted.Count);
    }
    Window window;
    SieveWindow(window, first, last, primesEnd);
    return CountBits(window.Bits, first, last);
}

// The checkpoint nearest to x (up to 2^31), and the distance between them.
std::uint32_t NearestCheckpoint(std::uint32_t x) {
    const int bits = CheckpointStepBits(x);
    return static_cast<std::uint32_t>(((std::uint64_t{x} + (1u << (bits - 1))) >> bits) << bits);
}
std::uint32_t DistanceToCheckpoint(std::uint32_t x) {
    const std::uint32_t checkpoint = NearestCheckpoint(x);
    return checkpoint > x ? checkpoint - x : x - checkpoint;
}

// The number of primes up to x, for x below 2^31: from the small primes'
// table up to its end, else from the nearest checkpoint and the primes
// between it and x, at most half a step.
std::uint32_t PrimesUpTo(std::uint32_t x) {
    if (x <= SievingLimit) {
        return static_cast<std::uint32_t>(
            std::upper_bound(SievingPrimes.begin(), SievingPrimes.end(), x) -
            SievingPrimes.begin());
    }
    const std::uint32_t checkpoint = NearestCheckpoint(x);  // above 46340
    const std::uint32_t below = PrimesBelowCheckpoint(checkpoint);
    return checkpoint <= x ? below + CountBetween(checkpoint, x)
                           : below - CountBetween(x + 1, checkpoint - 1);
}

// ---- Listing beyond the tables ---------------------------------------------------

// Lists and counts the primes from next (2^20 at least) while the list has
// room, up to last, and returns the last number so gone through. When that
// is not last, sets primesUpToReached to the number of primes up to it.
//
// The window sieved holds the primes still to list, a twelfth to spare, at
// about ln(next) numbers per prime; should it fall short, another follows.
// For the count to go on from the table, the window must reach a
// checkpoint: from the checkpoint's count and the window's bits follows the
// number of primes up to where the list filled. A window that holds none is
// stretched to the nearer one, backward or forward. It is stretched to last
// instead when sieving on to there costs less than a sieve at last would,
// a sieving prime's start costing about as much as sieving 64 numbers (32
// did as well over ranges stopping 20000 to 600000 numbers past the list
// from 2 * 10^6 to the top; 16 and 128 took 2 and 6% longer).
std::uint32_t ListFrom(std::uint32_t next, std::uint32_t last, Tally& tally,
                       std::uint32_t& primesUpToReached) {
    Window window;
    std::uint32_t reached = next - 1;
    while (tally.Room > 0 && reached < last) {
        next = reached + 1;
        const std::size_t primesEnd = SievingPrimesEnd(last);
        if (TestingPays(next, last, primesEnd)) {
            TestEach(next, last, tally);
            return last;
        }
        const double numbersPerPrime = std::log(static_cast<double>(next)) + 0.6;
        const auto span = static_cast<std::uint64_t>(1.08 * tally.Room * numbersPerPrime);
        auto stop = static_cast<std::uint32_t>(std::min<std::uint64_t>(last, next + span));
        std::uint32_t first = next;
        std::uint32_t checkpoint = 0;  // none: the window reaches last
        if (stop < last) {
            const int bits = CheckpointStepBits(next);
            const std::uint32_t below = (next >> bits) << bits;
            const std::uint32_t above = below + (1u << bits);  // up to 2^31
            if (above <= stop + 1) {
                checkpoint = above;
            } else if (above > last) {
                stop = last;
            } else if (above - 1 - stop <= next - below) {
                stop = above - 1;
                checkpoint = above;
            } else {
                first = below;
                checkpoint = below;
            }
            if (stop < last && last - stop <= 64 * primesEnd + DistanceToCheckpoint(last) &&
                last / 30 - first / 30 < WindowBytes) {
                stop = last;
                checkpoint = 0;
            }
        }
        SieveWindow(window, first, stop, primesEnd);
        reached = ListBits(window.Bits, next, stop, tally);
        if (checkpoint == 0) {
            // The count to last from the window.
            tally.Count += static_cast<std::int32_t>(CountBits(window.Bits, reached + 1, last));
            return last;
        }
        const std::uint32_t before = PrimesBelowCheckpoint(checkpoint);
        primesUpToReached = checkpoint <= reached
                                ? before + CountBits(window.Bits, checkpoint, reached)
                                : before - CountBits(window.Bits, reached + 1, checkpoint - 1);
    }
    return reached;
}

}  // namespace

void PrimesInRange(const std::int32_t& start, const std::int32_t& end, PrimeList& list,
                   std::int32_t& count) {
    // Copies, so that the count written at the end cannot change the bounds.
    const std::int32_t low = start;
    const std::int32_t high = end;
    if (low <= 0 || high <= 0 || high <= low) return;

    const auto first = static_cast<std::uint32_t>(low);
    const auto last = static_cast<std::uint32_t>(high);
    Tally tally{list.Entries, PrimeListLength};
    // The numbers up to reached are listed and counted.
    std::uint32_t reached = first - 1;
    std::uint32_t primesUpToReached = 0;
    bool primesUpToReachedKnown = false;

    // From the table of small primes: a copy, up to its end.
    if (first <= SievingLimit) {
        const std::uint32_t stop = std::min(last, SievingLimit);
        const auto* const from =
            std::lower_bound(SievingPrimes.begin(), SievingPrimes.end(), first);
        const auto* const to = std::upper_bound(from, SievingPrimes.end(), stop);
        const auto found = static_cast<std::int32_t>(to - from);
        const std::int32_t listed = std::min(found, tally.Room);
        tally.Next = std::copy(from, from + listed, tally.Next);
        tally.Room -= listed;
        tally.Count = listed;
        reached = listed < found ? from[listed - 1] : stop;
    }
    // From the small primes' bits, up to their end.
    if (tally.Room > 0 && reached < last && reached + 1 < SmallPrimeBitmapLimit) {
        reached = ListBits(SmallPrimeBits(), reached + 1, std::min(last, SmallPrimeBitmapLimit - 1),
                           tally);
    }
    // Beyond them by sieving.
    if (tally.Room > 0 && reached < last) {
        reached = ListFrom(reached + 1, last, tally, primesUpToReached);
        primesUpToReachedKnown = true;
    }
    // The rest is only counted.
    if (reached < last) {
        if (!primesUpToReachedKnown) primesUpToReached = PrimesUpTo(reached);
        tally.Count += static_cast<std::int32_t>(PrimesUpTo(last) - primesUpToReached);
    }
    count = tally.Count;
}

}  // namespace calculex::mathkit
