// SPDX-License-Identifier: MIT
// The two-word 128-bit whole number of machines without unsigned __int128,
// against the compiler's own where there is one: every operation on
// operands at the edges of the words and at random.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Unsigned128.hpp"

namespace calculex::console::numbers {
namespace {

#if defined(__SIZEOF_INT128__)

using Native = unsigned __int128;

// The shift brings the upper word down, and the second cast keeps the lower 64 bits. The order
// must be High, then Low.
Unsigned128 Portable(Native x) {
    return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}

::testing::AssertionResult Same(Unsigned128 portable, Native native) {
    const Unsigned128 expected = Portable(native);
    if (portable == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "got " << portable.High << ":" << portable.Low
                                         << ", expected " << expected.High << ":" << expected.Low;
}

TEST(Unsigned128, EveryOperationAsTheCompilersOwn) {
    // With a word of all ones, adding 1 carries out of it, and taking 1 from a zero word borrows.
    const std::uint64_t ones = ~std::uint64_t{0};
    std::vector<Native> operands;
    for (const std::uint64_t high : {std::uint64_t{0}, std::uint64_t{1}, ones >> 1, ones}) {
        for (const std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{10}, ones >> 1, ones})
            operands.push_back((static_cast<Native>(high) << 64) | low);
    }
    // The fixed seed gives the same sequence of random numbers on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(128);
    for (int i = 0; i < 2000; ++i) {
        // Random lengths, so that quotients of every size come up.
        const Native value = (static_cast<Native>(random()) << 64) | random();
        // The shift stays from 0 to 127, because shifting a 128-bit number by 128 is undefined.
        operands.push_back(value >> (random() % 128));
    }
    for (const Native a : operands) {
        // Starts at 0, the shift that a two-word version can easily get wrong, and goes on in
        // random steps of 1 to 9, below 128.
        for (int bits = 0; bits < 128; bits += 1 + static_cast<int>(random() % 9)) {
            ASSERT_TRUE(Same(Portable(a) << bits, a << bits)) << bits;
            ASSERT_TRUE(Same(Portable(a) >> bits, a >> bits)) << bits;
        }
        // Forty random partners for each of the 2020 operands, about 80000 pairs instead of four
        // million.
        for (int i = 0; i < 40; ++i) {
            const Native b = operands[random() % operands.size()];
            const Unsigned128 x = Portable(a), y = Portable(b);
            ASSERT_TRUE(Same(x + y, a + b));
            // Results wrap modulo 2^128 on both sides: 0 - 1 must give two words of all ones.
            ASSERT_TRUE(Same(x - y, a - b));
            ASSERT_TRUE(Same(x * y, a * b));
            ASSERT_TRUE(Same(x | y, a | b));
            ASSERT_TRUE(Same(x & y, a & b));
            ASSERT_EQ(x < y, a < b);
            ASSERT_EQ(x == y, a == b);
            ASSERT_EQ(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(a));
            // Zero is among the edge operands, and dividing by it is undefined for the compiler's
            // type.
            if (b != 0) {
                ASSERT_TRUE(Same(x / y, a / b));
                ASSERT_TRUE(Same(x % y, a % b));
            }
        }
    }
}

#endif

}  // namespace
}  // namespace calculex::console::numbers
