// SPDX-License-Identifier: MIT
#pragma once
// A 128-bit unsigned whole number in two 64-bit words, for the number
// writer's exact arithmetic on machines whose compiler has no unsigned
// __int128 (the 32-bit ones): the operations that arithmetic uses, with
// the results of unsigned __int128 (everything modulo 2^128, shifts by
// 0 to 127 bits, division by anything but zero).

#include <compare>
#include <cstdint>

namespace calculex::console::numbers {

struct Unsigned128 {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    constexpr Unsigned128() = default;
    // From a 64-bit word, as an unsigned __int128 takes one.
    constexpr Unsigned128(std::uint64_t low) : Low(low) {}
    constexpr Unsigned128(std::uint64_t high, std::uint64_t low) : High(high), Low(low) {}
    // The low 64 bits.
    constexpr explicit operator std::uint64_t() const { return Low; }

    friend constexpr bool operator==(Unsigned128, Unsigned128) = default;
    friend constexpr std::strong_ordering operator<=>(Unsigned128 a, Unsigned128 b) {
        return a.High != b.High ? a.High <=> b.High : a.Low <=> b.Low;
    }

    friend constexpr Unsigned128 operator+(Unsigned128 a, Unsigned128 b) {
        const std::uint64_t low = a.Low + b.Low;
        return {a.High + b.High + (low < a.Low ? 1u : 0u), low};
    }
    friend constexpr Unsigned128 operator-(Unsigned128 a, Unsigned128 b) {
        return {a.High - b.High - (a.Low < b.Low ? 1u : 0u), a.Low - b.Low};
    }
    friend constexpr Unsigned128 operator*(Unsigned128 a, Unsigned128 b) {
        Unsigned128 product = MultiplyWords(a.Low, b.Low);
        product.High += a.High * b.Low + a.Low * b.High;
        return product;
    }
    friend constexpr Unsigned128 operator<<(Unsigned128 a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return {a.Low << (bits - 64), 0};
        return {(a.High << bits) | (a.Low >> (64 - bits)), a.Low << bits};
    }
    friend constexpr Unsigned128 operator>>(Unsigned128 a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return {0, a.High >> (bits - 64)};
        return {a.High >> bits, (a.Low >> bits) | (a.High << (64 - bits))};
    }
    friend constexpr Unsigned128 operator|(Unsigned128 a, Unsigned128 b) {
        return {a.High | b.High, a.Low | b.Low};
    }
    friend constexpr Unsigned128 operator&(Unsigned128 a, Unsigned128 b) {
        return {a.High & b.High, a.Low & b.Low};
    }

    constexpr Unsigned128& operator<<=(int bits) { return *this = *this << bits; }
    constexpr Unsigned128& operator>>=(int bits) { return *this = *this >> bits; }
    constexpr Unsigned128& operator+=(Unsigned128 b) { return *this = *this + b; }
    constexpr Unsigned128& operator*=(Unsigned128 b) { return *this = *this * b; }

    // a * b in full, from 32-bit halves.
    static constexpr Unsigned128 MultiplyWords(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t highLow = aHigh * bLow;
        const std::uint64_t lowHigh = aLow * bHigh;
        const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
        return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xFFFFFFFFu)};
    }

    // The number of bits up to the highest one set (0 for zero).
    static constexpr int BitLength(Unsigned128 a) {
        return a.High != 0 ? 128 - __builtin_clzll(a.High) : (a.Low != 0 ? 64 - __builtin_clzll(a.Low) : 0);
    }
};

struct Unsigned128Division {
    Unsigned128 Quotient;
    Unsigned128 Remainder;
};

// Long division a bit at a time, from the divisor's top bit aligned with
// the dividend's; with both within 64 bits, the machine's own.
constexpr Unsigned128Division Divide(Unsigned128 a, Unsigned128 b) {
    if (a.High == 0 && b.High == 0) return {a.Low / b.Low, a.Low % b.Low};
    if (b > a) return {0, a};
    const int shift = Unsigned128::BitLength(a) - Unsigned128::BitLength(b);
    Unsigned128 divisor = b << shift;
    Unsigned128 quotient;
    for (int bit = shift; bit >= 0; --bit) {
        quotient <<= 1;
        if (a >= divisor) {
            a = a - divisor;
            quotient.Low |= 1;
        }
        divisor >>= 1;
    }
    return {quotient, a};
}

constexpr Unsigned128 operator/(Unsigned128 a, Unsigned128 b) { return Divide(a, b).Quotient; }
constexpr Unsigned128 operator%(Unsigned128 a, Unsigned128 b) { return Divide(a, b).Remainder; }

}  // namespace calculex::console::numbers
