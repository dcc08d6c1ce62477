// SPDX-License-Identifier: MIT
// CheckPrime: the verdict on one signed 32-bit number.
//
// Method: trial division by the primes up to 53 settles every number below
// 59 squared and nearly every composite. What is left is put to the strong
// probable-prime test to base 2, done in Montgomery arithmetic modulo n: a
// number that fails it is composite, and of those that pass, exactly the
// 1736 composites of a table are not prime, looked up by a hash. So the
// verdict is exact for every 32-bit n, in one modular exponentiation.
//
// The exponentiation is one chain of about 25 squarings, each waiting for
// the one before, and sets the time of a test of a prime near 2^31; it is
// kept short three ways:
// - the first five bits of the exponent are taken at once: 2^(32 + t)
//   modulo n, t below 32, is one division of a 64-bit number;
// - a product is reduced to (-n, n) and never corrected: a square is never
//   negative, and below n * 2^32 even when doubled, so the next reduction
//   takes it as it is;
// - a set bit of the exponent doubles the square before its reduction, a
//   shift rather than a product.
// The set-up (the inverse of n modulo 2^32 by Newton's iteration, the
// 64-bit division, and 2^32 modulo n by a 32-bit one) runs beside the
// first squarings. The table lookup reads one bucket of eight entries,
// compared at once, instead of searching: a binary search over 1736
// entries mispredicts its branches. Measured on the development machine
// (bench/primes), a prime near 2^31 takes 94 ns, where the plain
// left-to-right exponentiation with reductions corrected into [0, n), set
// up by a 64-bit division, and the binary search took 133 ns.
//
// Special cases: 1 is not prime (-2); zero gives 0; a negative n gives -1.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "PrimePseudoprimes.hpp"
#include "calculex/mathkit/Primes.hpp"

namespace calculex::mathkit {

namespace {

// The primes below 64, one bit each.
constexpr std::uint64_t PrimesBelow64 = [] {
    std::uint64_t bits = 0;
    for (int n = 2; n < 64; ++n) {
        bool prime = true;
        for (int d = 2; d * d <= n; ++d) prime = prime && n % d != 0;
        if (prime) bits |= std::uint64_t{1} << n;
    }
    return bits;
}();

// The odd primes tried by division. An odd d divides n exactly when n
// times the inverse of d modulo 2^32 is at most (2^32 - 1) / d: one
// multiplication and one comparison each, written out because the compiler
// turns some of them into divisions.
template <std::uint32_t... Divisors>
struct OddDivisors {
    static constexpr std::uint32_t InverseOf(std::uint32_t d) {
        std::uint32_t inverse = d;  // right modulo 8; Newton's iteration doubles that
        for (int step = 0; step < 4; ++step) inverse *= 2 - d * inverse;
        return inverse;
    }
    static constexpr bool AnyDivides(std::uint32_t n) {
        return ((n * InverseOf(Divisors) <= ~std::uint32_t{0} / Divisors) || ...);
    }
};
using TrialDivisors = OddDivisors<3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53>;
// The next prime, 59, bounds the numbers that trial division settles alone.
constexpr std::uint32_t TrialSquareBound = 59 * 59;

// ---- The pseudoprime table, hashed -----------------------------------------

// A bucket of the table: eight entries, zero where unused (zero is never
// looked up), compared four at a time.
using Quarter = std::uint32_t __attribute__((vector_size(16)));
constexpr int BucketBits = 9;
constexpr int BucketEntries = 8;
// The hash is the top bits of n times this multiplier modulo 2^32: the
// first odd number from 2^32 divided by the golden ratio (2654435769)
// upward that puts no more than eight pseudoprimes in any bucket. The
// table's construction below checks that as it is compiled.
constexpr std::uint32_t HashMultiplier = 2654435957u;

constexpr std::uint32_t BucketOf(std::uint32_t n) {
    return (n * HashMultiplier) >> (32 - BucketBits);
}

struct HashedTable {
    alignas(32) std::uint32_t Entries[1 << BucketBits][BucketEntries];
};

constexpr HashedTable PseudoprimeBuckets = [] {
    HashedTable table{};
    for (const std::uint32_t n : primes::BaseTwoPseudoprimes) {
        auto& bucket = table.Entries[BucketOf(n)];
        int free = 0;
        while (free < BucketEntries && bucket[free] != 0) ++free;
        // A full bucket stops the compilation here: a call that is not
        // constant in a constant expression.
        if (free == BucketEntries) throw "a bucket of the pseudoprime table is full";
        bucket[free] = n;
    }
    return table;
}();

bool IsBaseTwoPseudoprime(std::uint32_t n) {
    const std::uint32_t* const bucket = PseudoprimeBuckets.Entries[BucketOf(n)];
    Quarter low, high;
    std::memcpy(&low, bucket, sizeof low);
    std::memcpy(&high, bucket + 4, sizeof high);
    const Quarter same = (low == n) | (high == n);  // all ones where equal
    std::uint64_t halves[2];
    std::memcpy(halves, &same, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// ---- The strong test to base 2 ---------------------------------------------

// Arithmetic modulo an odd n below 2^31 on numbers held as x * 2^32
// modulo n, each in (-n, n), kept in 64 bits so that a product needs no
// widening first.
struct Montgomery {
    std::uint32_t Modulus;
    std::uint32_t Inverse;  // Modulus * Inverse = 1 modulo 2^32

    explicit Montgomery(std::uint32_t modulus) : Modulus(modulus) {
        // 3n xor 2 is the inverse modulo 2^5; each step of Newton's
        // iteration doubles the correct bits: 10, 20, 40.
        Inverse = (3 * modulus) ^ 2;
        for (int step = 0; step < 3; ++step) Inverse *= 2 - modulus * Inverse;
    }

    // t - m * Modulus for the m below 2^32 that makes it a multiple of
    // 2^32, for t from 0 to below Modulus * 2^32: then it lies in
    // (-Modulus * 2^32, Modulus * 2^32), and its high half, shifted down
    // arithmetically, is t / 2^32 modulo Modulus, in (-Modulus, Modulus).
    // Shifted down by one bit less it is that number doubled, just as
    // exactly, the low half being zero.
    std::int64_t Reduced(std::uint64_t t) const {
        const std::uint32_t m = static_cast<std::uint32_t>(t) * Inverse;
        return static_cast<std::int64_t>(t - static_cast<std::uint64_t>(m) * Modulus);
    }
};

// Strong probable prime to base 2, for odd n from 59^2 to 2^31 - 1.
bool PassesBaseTwo(std::uint32_t n) {
    const Montgomery field(n);
    const int twos = std::countr_zero(n - 1);
    const std::uint32_t odd = (n - 1) >> twos;

    // 2^odd, starting from its first five bits (32 + top is at most 63),
    // on left to right over the rest. Each step squares x, doubled when the
    // step's bit is set: the product of x and y, where y is x or 2x, which
    // the reduction before gives at once (below n * 2^32 either way, since
    // n is below 2^31).
    const int rest = std::max(0, static_cast<int>(std::bit_width(odd)) - 5);
    const std::uint32_t top = odd >> rest;
    auto x = static_cast<std::int64_t>((std::uint64_t{1} << (32 + top)) % n);
    std::int64_t y = x;
    if (rest > 0) y <<= (odd >> (rest - 1)) & 1;
    for (int bit = rest - 1; bit >= 0; --bit) {
        const std::int64_t reduced = field.Reduced(static_cast<std::uint64_t>(x * y));
        x = reduced >> 32;
        // The next step's bit, or none after the last.
        const int doubled = bit > 0 ? (odd >> (bit - 1)) & 1 : 0;
        y = reduced >> (32 - doubled);
    }

    // 1 and -1, each held two ways in (-n, n).
    const std::int64_t one = (0u - n) % n;  // 2^32 modulo n
    const std::int64_t modulus = n;
    auto isOne = [&](std::int64_t z) { return z == one || z == one - modulus; };
    auto isMinusOne = [&](std::int64_t z) { return z == -one || z == modulus - one; };
    if (isOne(x) || isMinusOne(x)) return true;
    // Otherwise x must reach -1 within twos - 1 squarings.
    for (int step = 1; step < twos; ++step) {
        x = field.Reduced(static_cast<std::uint64_t>(x * x)) >> 32;
        if (isMinusOne(x)) return true;
        if (isOne(x)) return false;
    }
    return false;
}

}  // namespace

std::int32_t CheckPrime(const std::int32_t& n) {
    if (n < 0) return CheckPrimeNegative;
    if (n == 0) return CheckPrimeZero;
    const auto value = static_cast<std::uint32_t>(n);
    if (value < 64) return (PrimesBelow64 >> value) & 1 ? n : CheckPrimeNotPrime;
    if (value % 2 == 0 || TrialDivisors::AnyDivides(value)) return CheckPrimeNotPrime;
    if (value < TrialSquareBound) return n;
    if (!PassesBaseTwo(value)) return CheckPrimeNotPrime;
    return IsBaseTwoPseudoprime(value) ? CheckPrimeNotPrime : n;
}

}  // namespace calculex::mathkit
