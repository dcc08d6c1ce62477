// SPDX-License-Identifier: MIT
#include "ExtendedOperands.hpp"

namespace calculex::testing {

namespace {

constexpr std::uint64_t Top = std::uint64_t{1} << 63;
constexpr int Bias = 16383;

// A 64-bit significand: random, a short one (few bits on top), runs of
// ones or zeros, or a power of two and its neighbours.
std::uint64_t RandomSignificand(Random& random) {
    switch (random.Below(8)) {
        case 0: {
            const unsigned bits = 1 + random.Below(40);
            return random.Next() >> (64 - bits) << (64 - bits);
        }
        case 1: {
            const unsigned from = random.Below(64), length = random.Below(64);
            const std::uint64_t run = length >= 64 ? ~0ull : ((1ull << length) - 1) << from;
            return random.Below(2) ? random.Next() | run : random.Next() & ~run;
        }
        case 2:
            return Top + random.Below(3);
        case 3:
            return ~0ull - random.Below(3);
        default:
            return random.Next();
    }
}

std::uint16_t Sign(Random& random) { return random.Below(2) ? 0x8000 : 0; }

ExtendedBits Normal(Random& random, int exponent) {
    if (exponent < 1) exponent = 1;
    if (exponent > 0x7FFE) exponent = 0x7FFE;
    return {RandomSignificand(random) | Top,
            static_cast<std::uint16_t>(Sign(random) | exponent)};
}

}  // namespace

const ExtendedBits SpecialOperands[] = {
    {0, 0},                                    // +0
    {0, 0x8000},                               // -0
    {1, 0},                                    // smallest denormal
    {Top - 1, 0},                              // largest denormal
    {Top >> 1, 0x8000},                        // a denormal
    {Top, 0},                                  // pseudo-denormal
    {~0ull, 0x8000},                           // pseudo-denormal
    {Top, 1},                                  // smallest normal
    {~0ull, 0x7FFE},                           // largest
    {~0ull, 0xFFFE},                           // lowest
    {Top, 0x7FFF},                             // +infinity
    {Top, 0xFFFF},                             // -infinity
    {0xC000000000000000ull, 0xFFFF},           // the default NaN
    {0xC000000000000000ull, 0x7FFF},           // quiet NaN
    {0xC000000000000001ull, 0x7FFF},           // quiet NaN with a payload
    {0xFFFFFFFFFFFFFFFFull, 0xFFFF},           // quiet NaN, largest payload
    {0x8000000000000001ull, 0x7FFF},           // signalling NaN
    {0xBFFFFFFFFFFFFFFFull, 0xFFFF},           // signalling NaN, largest payload
    {0, 0x7FFF},                               // pseudo-infinity
    {0x4000000000000000ull, 0x7FFF},           // pseudo-NaN
    {0x4000000000000000ull, 0x3FFF},           // unnormal
    {0, 0x3FFF},                               // unnormal zero
    {Top, Bias},                               // 1
    {Top, Bias | 0x8000},                      // -1
    {Top, Bias + 63},                          // 2^63
    {~0ull, Bias + 63},                        // 2^64 - 1
    {Top, Bias + 31},                          // 2^31
    {Top, Bias + 15},                          // 2^15
    {Top | (1ull << 62), Bias - 1},            // 0.75
    {Top, Bias - 1},                           // 0.5
};
const int SpecialOperandCount = sizeof SpecialOperands / sizeof SpecialOperands[0];

ExtendedBits RandomOperand(Random& random) {
    switch (random.Below(16)) {
        case 0:
            return {random.Next(), static_cast<std::uint16_t>(random.Next())};
        case 1:
        case 2:
            return SpecialOperands[random.Below(SpecialOperandCount)];
        case 3:  // denormal or pseudo-denormal
            return {RandomSignificand(random) >> random.Below(64), Sign(random)};
        case 4:
            return Normal(random, 0x7FFE - static_cast<int>(random.Below(80)));
        case 5:
            return Normal(random, 1 + static_cast<int>(random.Below(80)));
        case 6:  // whole numbers of every width
            return Normal(random, Bias + static_cast<int>(random.Below(66)) - 1);
        default:
            return Normal(random, Bias - 40 + static_cast<int>(random.Below(80)));
    }
}

void RandomPair(Random& random, Pairing pairing, ExtendedBits& a, ExtendedBits& b) {
    a = RandomOperand(random);
    b = RandomOperand(random);
    if (random.Below(2) == 0) return;
    const int aExponent = a.SignExponent & 0x7FFF;
    switch (pairing) {
        case Pairing::Sum: {
            if (random.Below(2)) {
                // Close: cancellation, or a sum on the edge of a carry.
                b = {a.Mantissa ^ (random.Next() >> random.Below(64)),
                     static_cast<std::uint16_t>(Sign(random) |
                                                (aExponent + static_cast<int>(random.Below(5)) - 2))};
                if ((b.SignExponent & 0x7FFF) != 0) b.Mantissa |= Top;
            } else {
                // Apart by about the precision: the rounding of a tie.
                const int exponent = aExponent - 62 - static_cast<int>(random.Below(6));
                if (exponent >= 1) {
                    b = {random.Below(2) ? Top : RandomSignificand(random) | Top,
                         static_cast<std::uint16_t>(Sign(random) | exponent)};
                }
            }
            break;
        }
        case Pairing::Product: {
            // The product's exponent near the bottom or the top of the range.
            const int target = random.Below(2) ? static_cast<int>(random.Below(80)) - 70
                                               : 0x7FFF - static_cast<int>(random.Below(6));
            b = Normal(random, target - aExponent + Bias);
            break;
        }
        case Pairing::Quotient: {
            const int target = random.Below(2) ? static_cast<int>(random.Below(80)) - 70
                                               : 0x7FFF - static_cast<int>(random.Below(6));
            b = Normal(random, aExponent - target + Bias);
            break;
        }
        case Pairing::Independent:
            break;
    }
}

}  // namespace calculex::testing
