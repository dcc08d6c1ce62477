#pragma once
// The sieve's constant tables, all built at compile time: the primes up
// to the square root of the largest signed 32-bit number, and the wheel of
// 30 on which the sieve works.
//
// The wheel: the numbers coprime to 30 are 30b + r for the eight residues r
// below. The sieve keeps one byte per 30 numbers, bit i standing for
// 30b + WheelResidues[i]; 2, 3 and 5 are handled apart.

#include <array>
#include <cstdint>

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

}  // namespace calculex::mathkit::primes
