// SPDX-License-Identifier: MIT
#pragma once
// Operands for the comparisons of the software Extended with the x87:
// random encodings of every kind, weighted towards the cases that are hard
// to get right (special encodings, denormal and pseudo-denormal numbers,
// ties, cancellation, results at the edges of the range).

#include <cstdint>

#include "calculex/Extended.hpp"

namespace calculex::testing {

// splitmix64: small, fast and good enough to spread the cases.
struct Random {
    std::uint64_t State;
    std::uint64_t Next() {
        std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned Below(unsigned limit) { return static_cast<unsigned>(Next() % limit); }
};

// How the second operand is chosen with respect to the first.
enum class Pairing {
    Sum,         // near in size, or apart by about the precision (ties, cancellation)
    Product,     // exponents that add up to the edges of the range
    Quotient,    // exponents whose difference reaches the edges
    Independent,
};

ExtendedBits RandomOperand(Random& random);
void RandomPair(Random& random, Pairing pairing, ExtendedBits& a, ExtendedBits& b);

// Every special encoding, and the numbers at the edges of each range.
extern const ExtendedBits SpecialOperands[];
extern const int SpecialOperandCount;

}  // namespace calculex::testing
