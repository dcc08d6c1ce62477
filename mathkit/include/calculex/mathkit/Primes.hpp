// SPDX-License-Identifier: MIT
#pragma once
// Prime numbers: a verdict for one whole number, and the primes of a range
// listed into a caller's list and counted.

#include <cstdint>

namespace calculex::mathkit {

// How many entries a PrimeList holds.
inline constexpr int PrimeListLength = 3000;

// The list that PrimesInRange fills: entries numbered 1 to 3000. The caller
// owns it; use Entry for 1-based access.
struct PrimeList {
    std::int32_t Entries[PrimeListLength] = {};  // entry k is Entries[k - 1]
};

// Entry number 1..3000 of the list.
inline std::int32_t& Entry(PrimeList& list, int number) { return list.Entries[number - 1]; }
inline std::int32_t Entry(const PrimeList& list, int number) { return list.Entries[number - 1]; }

// CheckPrime's codes besides the number itself, which means "prime".
inline constexpr std::int32_t CheckPrimeNotPrime = -2;  // 1, or a number with a divisor
inline constexpr std::int32_t CheckPrimeNegative = -1;
inline constexpr std::int32_t CheckPrimeZero = 0;

// n itself when n is prime, -2 for 1 and for composites, -1 for negative n,
// 0 for zero. Every signed 32-bit n is tested in full.
std::int32_t CheckPrime(const std::int32_t& n);

// Writes the primes from start to end, both included, in increasing order
// into entries 1, 2, 3 ... of list, at most 3000 of them, and sets count to
// the number of primes in the range, which may be more than 3000. Entries
// after the last one written keep what they held. When start or end is not
// positive, or end is not above start, neither list nor count is written.
// The sieve lives on the stack: about 75 KB.
void PrimesInRange(const std::int32_t& start, const std::int32_t& end, PrimeList& list,
                   std::int32_t& count);

}  // namespace calculex::mathkit
