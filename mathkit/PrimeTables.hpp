// SPDX-License-Identifier: MIT
#pragma once
// The prime kit's constant tables, all built at compile time: the primes
// up to the square root of the largest signed 32-bit number, the wheel of
// 30 on which the sieve works, the number of primes below checkpoints up
// to 2^31, and the primes below 2^20 as bits on the wheel.
//
// The wheel: the numbers coprime to 30 are 30b + r for the eight residues r
// below. The sieve keeps one byte per 30 numbers, bit i standing for
// 30b + WheelResidues[i]; 2, 3 and 5 are handled apart.

#include <array>
#include <bit>
#include <cstdint>

#include "PrimeCounts.hpp"

namespace calculex::mathkit::primes {

// Every prime up to here is needed to sieve up to 2147483647 (46341 squared
// is above it).
inline constexpr std::uint32_t SievingLimit = 46340;

inline constexpr std::array<std::uint32_t, 8> WheelResidues = {1, 7, 11, 13, 17, 19, 23, 29};

// For r in 0..29: the index in WheelResidues of r, or -1 when r shares a
// factor with 30.
inline constexpr std::array<std::int8_t, 30> WheelIndexOf = [] {
    std::array<std::int8_t, 30> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 8; ++i) table[WheelResidues[i]] = static_cast<std::int8_t>(i);
    return table;
}();

// For r in 0..29: how far r is from the next residue coprime to 30 at or
// above it (29 is the last residue, so there always is one).
inline constexpr std::array<std::uint8_t, 30> WheelAdvance = [] {
    std::array<std::uint8_t, 30> table{};
    for (int r = 0; r < 30; ++r) {
        int next = r;
        while (WheelIndexOf[next] < 0) ++next;
        table[r] = static_cast<std::uint8_t>(next - r);
    }
    return table;
}();

namespace detail {

constexpr std::size_t CountPrimesUpTo(std::uint32_t limit) {
    std::size_t count = 0;
    for (std::uint32_t n = 2; n <= limit; ++n) {
        bool prime = true;
        for (std::uint32_t d = 2; d * d <= n; ++d) {
            if (n % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime) ++count;
    }
    return count;
}

}  // namespace detail

inline constexpr std::size_t SievingPrimeCount = detail::CountPrimesUpTo(SievingLimit);
static_assert(SievingPrimeCount == 4792);

// The primes from 2 to SievingLimit, in increasing order.
inline constexpr std::array<std::uint16_t, SievingPrimeCount> SievingPrimes = [] {
    std::array<bool, SievingLimit + 1> composite{};
    std::array<std::uint16_t, SievingPrimeCount> table{};
    std::size_t count = 0;
    for (std::uint32_t n = 2; n <= SievingLimit; ++n) {
        if (composite[n]) continue;
        table[count++] = static_cast<std::uint16_t>(n);
        for (std::uint32_t multiple = n * n; multiple <= SievingLimit; multiple += n) {
            composite[multiple] = true;
        }
    }
    return table;
}();
static_assert(SievingPrimes.back() == 46337);

// ---- Checkpoints -------------------------------------------------------------

// The checkpoints are the multiples of 2^13 up to 2^24, and the multiples
// of 2^16 from there to 2^31: the count of primes below each is the sum of
// the steps' counts before it, which a base every 64 steps keeps short.
inline constexpr std::uint32_t FineLimit = 1u << PrimeCountFineLimitBits;
static_assert(static_cast<std::uint64_t>(PrimesPerStep.size()) << PrimeCountStepBits ==
              std::uint64_t{1} << 31);
static_assert(PrimesPerFineStep.size() << PrimeCountFineStepBits == FineLimit);

// The steps between checkpoints about x, as a power of two.
constexpr int CheckpointStepBits(std::uint32_t x) {
    return x < FineLimit ? PrimeCountFineStepBits : PrimeCountStepBits;
}

inline constexpr std::uint32_t StepsPerBase = 64;

template <std::size_t Steps>
constexpr std::array<std::uint32_t, Steps / StepsPerBase + 1> BasesOf(
    const std::array<std::uint16_t, Steps>& steps) {
    std::array<std::uint32_t, Steps / StepsPerBase + 1> bases{};
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < Steps; ++k) {
        if (k % StepsPerBase == 0) bases[k / StepsPerBase] = sum;
        sum += steps[k];
    }
    bases.back() = sum;
    return bases;
}
inline constexpr auto PrimesBeforeBase = BasesOf(PrimesPerStep);
inline constexpr auto PrimesBeforeFineBase = BasesOf(PrimesPerFineStep);

// The number of primes below checkpoint c.
constexpr std::uint32_t PrimesBelowCheckpoint(std::uint32_t c) {
    const bool fine = c < FineLimit;
    const std::uint32_t k = c >> (fine ? PrimeCountFineStepBits : PrimeCountStepBits);
    const auto& steps = fine ? PrimesPerFineStep.data() : PrimesPerStep.data();
    std::uint32_t sum =
        fine ? PrimesBeforeFineBase[k / StepsPerBase] : PrimesBeforeBase[k / StepsPerBase];
    for (std::uint32_t j = k - k % StepsPerBase; j < k; ++j) sum += steps[j];
    return sum;
}

// The fine steps add up to the coarse ones.
static_assert([] {
    constexpr std::uint32_t perStep = 1u << (PrimeCountStepBits - PrimeCountFineStepBits);
    for (std::uint32_t k = 0; k < (FineLimit >> PrimeCountStepBits); ++k) {
        std::uint32_t sum = 0;
        for (std::uint32_t j = 0; j < perStep; ++j) sum += PrimesPerFineStep[k * perStep + j];
        if (sum != PrimesPerStep[k]) return false;
    }
    return true;
}());

// The primes below 2^20 one bit each, as bytes: see SmallPrimeBitmap.
inline constexpr std::uint32_t SmallPrimeBitmapLimit = 1u << SmallPrimeBitmapBits;
inline constexpr std::uint32_t SmallPrimeBitmapBytes = (SmallPrimeBitmapLimit + 29) / 30;
// The bitmap's bytes, each word's from its low end: on a little-endian
// machine the words themselves, on a big-endian one (s390x) a copy in
// that order made at compile time.
inline const std::uint8_t* SmallPrimeBitmapData() {
    if constexpr (std::endian::native == std::endian::little) {
        return reinterpret_cast<const std::uint8_t*>(SmallPrimeBitmap.data());
    } else {
        static constexpr auto bytes = [] {
            std::array<std::uint8_t, sizeof SmallPrimeBitmap> table{};
            for (std::size_t i = 0; i < table.size(); ++i)
                table[i] = static_cast<std::uint8_t>(SmallPrimeBitmap[i / 8] >> (8 * (i % 8)));
            return table;
        }();
        return bytes.data();
    }
}

// The published values of pi(2^k) check the tables as they are compiled.
static_assert(PrimesBelowCheckpoint(1u << 16) == 6542);
static_assert(PrimesBelowCheckpoint(1u << 20) == 82025);
static_assert(PrimesBelowCheckpoint(1u << 24) == 1077871);
static_assert(PrimesBelowCheckpoint(1u << 28) == 14630843);
static_assert(PrimesBelowCheckpoint(1u << 29) == 28192750);
static_assert(PrimesBelowCheckpoint(1u << 30) == 54400028);
static_assert(PrimesBelowCheckpoint(1u << 31) == 105097565);
static_assert([] {
    int bits = 0;
    for (const std::uint64_t word : SmallPrimeBitmap) bits += std::popcount(word);
    return bits;
}() == 82025 - 3);  // all but 2, 3 and 5

}  // namespace calculex::mathkit::primes
