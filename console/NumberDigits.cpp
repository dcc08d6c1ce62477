// SPDX-License-Identifier: MIT
// The 18 significant decimal digits of an Extended.
//
// Method: with v = m * 2^e (m the 64-bit mantissa), the digits are
// D = v * 10^(17 - E) rounded to nearest with ties to even, where E is the
// decimal exponent of v, first estimated from the binary exponent (that
// estimate or one more).
// - For 1E-43 to 1E37, where results usually lie, D is found exactly in
//   whole-number arithmetic: below 10^18 as (m * 10^k) >> -e with 10^k exact
//   in four 64-bit words, above as (m << e) / 10^-k in 128 bits. The bits
//   shifted or divided away decide the rounding, so a tie is seen as a tie.
// - Elsewhere 10^k is taken to 128 bits from below, within three units of
//   its last place: m * 10^k is then known to within 2^66 units of a
//   192-bit product, and the rounding is certain unless the dropped
//   fraction lies within 2^-58 of one half (an exact tie would; no value
//   this far from 1 is one).
// Those few, and subnormal arguments, are scaled exactly in long
// whole-number arithmetic (exact::ScaleByPowers in calculex/Extended.hpp).

#include "NumberText.hpp"
#include "Unsigned128.hpp"
#include "calculex/Extended.hpp"

namespace calculex::console::numbers {

namespace {

#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;
#else
using Wide = Unsigned128;
#endif

constexpr std::uint64_t SmallestDigits = 100000000000000000ULL;  // 10^17
constexpr std::uint64_t DigitsLimit = 1000000000000000000ULL;    // 10^18

// 10^0 to 10^60 exactly, four 64-bit words each, least significant first.
constexpr int LargestPower = 60;
constexpr int PowerWords = 4;
struct PowerTable {
    std::uint64_t Words[LargestPower + 1][PowerWords];
};
constexpr PowerTable MakePowers() {
    PowerTable table{};
    std::uint64_t value[PowerWords] = {1, 0, 0, 0};
    for (int power = 0; power <= LargestPower; ++power) {
        for (int word = 0; word < PowerWords; ++word) table.Words[power][word] = value[word];
        Wide carry = 0;
        for (int word = 0; word < PowerWords; ++word) {
            const Wide product = static_cast<Wide>(value[word]) * 10 + carry;
            value[word] = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
    }
    return table;
}
constexpr PowerTable Powers = MakePowers();

constexpr std::uint64_t PowerOfTen(int power) {
    std::uint64_t value = 1;
    while (power-- > 0) value *= 10;
    return value;
}

// The whole part of v * 10^(17 - exponent), and how the fraction dropped
// compares with one half (-1 below, 0 equal, 1 above).
struct Scaled {
    std::uint64_t Whole;
    int Fraction;
};

// m * 2^binary * 10^power for 0 <= power <= 60 and binary < 0.
Scaled ScaleUp(std::uint64_t mantissa, int binary, int power) {
    std::uint64_t product[PowerWords + 2] = {};
    Wide carry = 0;
    for (int word = 0; word < PowerWords; ++word) {
        const Wide part = static_cast<Wide>(mantissa) * Powers.Words[power][word] + carry;
        product[word] = static_cast<std::uint64_t>(part);
        carry = part >> 64;
    }
    product[PowerWords] = static_cast<std::uint64_t>(carry);
    const int shift = -binary;
    const int word = shift / 64;
    const int bit = shift % 64;
    const std::uint64_t whole =
        bit == 0 ? product[word] : (product[word] >> bit) | (product[word + 1] << (64 - bit));
    // The bit worth one half, then whether anything lies below it.
    const int halfBit = shift - 1;
    const bool half = (product[halfBit / 64] >> (halfBit % 64)) & 1;
    bool below = (product[halfBit / 64] & ((std::uint64_t{1} << (halfBit % 64)) - 1)) != 0;
    for (int index = 0; index < halfBit / 64 && !below; ++index) below = product[index] != 0;
    return {whole, !half ? -1 : (below ? 1 : 0)};
}

// m * 2^binary / 10^power for 1 <= power <= 19 and binary <= 63.
Scaled ScaleDown(std::uint64_t mantissa, int binary, int power) {
    Wide numerator = mantissa;
    Wide divisor = PowerOfTen(power);
    if (binary >= 0) {
        numerator <<= binary;
    } else {
        divisor <<= -binary;
    }
    const Wide remainder = numerator % divisor;
    const Wide twice = remainder * 2;
    return {static_cast<std::uint64_t>(numerator / divisor),
            twice < divisor ? -1 : (twice == divisor ? 0 : 1)};
}

// The fast range: decimal exponents whose scaling the words above hold.
constexpr int SmallestFastExponent = 17 - LargestPower;  // -43
constexpr int LargestFastExponent = 17 + 19;             // 36

Scaled Scale(std::uint64_t mantissa, int binary, int exponent) {
    const int power = 17 - exponent;
    return power >= 0 ? ScaleUp(mantissa, binary, power) : ScaleDown(mantissa, binary, -power);
}

// ---- Far from 1: 10^power to 128 bits ---------------------------------------

// 10^power is at most Mantissa * 2^Twos plus three units of Mantissa's last
// place, and not below it; Mantissa has its top bit set.
struct Approximation {
    Wide Mantissa;
    int Twos;
};

int BitLength(std::uint64_t word) { return word == 0 ? 0 : 64 - __builtin_clzll(word); }

// Every eighth power of ten over the range Extended needs, found once by
// multiplying and dividing a 256-bit value by ten (each step truncates by at
// most one unit of 2^-255, some ten thousand steps in all).
constexpr int TableStep = 8;
constexpr int SmallestTablePower = -4928;
constexpr int LargestTablePower = 4952;
constexpr int TableSize = (LargestTablePower - SmallestTablePower) / TableStep + 1;

struct FarPowers {
    Approximation Entries[TableSize];

    FarPowers() {
        Walk(true);
        Walk(false);
    }

    void Store(int power, const std::uint64_t (&words)[4], int twos) {
        if (power % TableStep != 0) return;
        Entries[(power - SmallestTablePower) / TableStep] = {
            (static_cast<Wide>(words[3]) << 64) | words[2], twos + 128};
    }

    // From 10^0 upwards (times ten) or downwards (divided by ten).
    void Walk(bool upwards) {
        std::uint64_t words[4] = {0, 0, 0, std::uint64_t{1} << 63};
        int twos = -255;  // the value is words * 2^twos
        Store(0, words, twos);
        const int last = upwards ? LargestTablePower : SmallestTablePower;
        for (int power = 0; power != last;) {
            std::uint64_t wide[5];
            if (upwards) {
                Wide carry = 0;
                for (int index = 0; index < 4; ++index) {
                    const Wide part = static_cast<Wide>(words[index]) * 10 + carry;
                    wide[index] = static_cast<std::uint64_t>(part);
                    carry = part >> 64;
                }
                wide[4] = static_cast<std::uint64_t>(carry);
                ++power;
            } else {
                // (words * 2^64) / 10, from the top word down.
                const std::uint64_t dividend[5] = {0, words[0], words[1], words[2], words[3]};
                Wide remainder = 0;
                for (int index = 4; index >= 0; --index) {
                    const Wide part = (remainder << 64) | dividend[index];
                    wide[index] = static_cast<std::uint64_t>(part / 10);
                    remainder = part % 10;
                }
                twos -= 64;
                --power;
            }
            // Back to 256 bits with the top bit set.
            const int shift = BitLength(wide[4]);
            for (int index = 0; index < 4; ++index) {
                words[index] = (wide[index] >> shift) | (wide[index + 1] << (64 - shift));
            }
            twos += shift;
            Store(power, words, twos);
        }
    }
};

const FarPowers& Far() {
    static const FarPowers powers;
    return powers;
}

Approximation ApproximatePower(int power) {
    const int base = power - ((power % TableStep) + TableStep) % TableStep;
    const Approximation entry = Far().Entries[(base - SmallestTablePower) / TableStep];
    const int rest = power - base;
    if (rest == 0) return entry;
    // Times 10^rest (below 2^24): 152 bits, truncated back to 128.
    const std::uint64_t factor = PowerOfTen(rest);
    const Wide low = static_cast<Wide>(static_cast<std::uint64_t>(entry.Mantissa)) * factor;
    const Wide high =
        static_cast<Wide>(static_cast<std::uint64_t>(entry.Mantissa >> 64)) * factor + (low >> 64);
    const int shift = BitLength(static_cast<std::uint64_t>(high >> 64));
    const Wide mantissa = (high << (64 - shift)) | (static_cast<std::uint64_t>(low) >> shift);
    return {mantissa, entry.Twos + shift};
}

// Whether the far scaling decided; Whole and Fraction as for Scale.
bool ScaleFar(std::uint64_t mantissa, int binary, int exponent, Scaled& scaled) {
    const int power = 17 - exponent;
    if (power < SmallestTablePower || power > LargestTablePower + TableStep - 1) return false;
    const Approximation ten = ApproximatePower(power);
    const Wide low = static_cast<Wide>(mantissa) * static_cast<std::uint64_t>(ten.Mantissa);
    const Wide high = static_cast<Wide>(mantissa) * static_cast<std::uint64_t>(ten.Mantissa >> 64);
    const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
    const std::uint64_t product[4] = {static_cast<std::uint64_t>(low),
                                      static_cast<std::uint64_t>(middle),
                                      static_cast<std::uint64_t>((high >> 64) + (middle >> 64)), 0};
    // The product is below the true m * 10^power by less than 2^66 units.
    const int shift = -(binary + ten.Twos);
    if (shift < 126 || shift > 190) return false;
    const auto Bits = [&](int from) {
        const int word = from / 64;
        const int bit = from % 64;
        return bit == 0 ? product[word]
                        : (product[word] >> bit) | (product[word + 1] << (64 - bit));
    };
    // The top 64 bits of the dropped fraction: within 64 of one half, the
    // error could decide the rounding.
    const std::uint64_t fraction = Bits(shift - 64);
    const std::uint64_t half = std::uint64_t{1} << 63;
    if (fraction - (half - 64) <= 128) return false;
    scaled = {Bits(shift), fraction > half ? 1 : -1};
    return true;
}

// Exactly, in long whole-number arithmetic: for the subnormals and the
// few that the far scaling cannot decide.
SignificantDigits Exactly(std::uint64_t mantissa, int binary) {
    // 2^twos <= magnitude < 2^(twos + 1), and the decimal exponent is
    // floor(twos log10 2) or one more.
    const int twos = BitLength(mantissa) - 1 + binary;
    int exponent = static_cast<int>((static_cast<std::int64_t>(twos) * 1292913986) >> 32);
    exact::Scaled scaled = exact::ScaleByPowers(mantissa, binary, 17 - exponent);
    std::uint64_t digits = scaled.Whole;
    if (scaled.Fraction > 0 || (scaled.Fraction == 0 && (digits & 1) != 0)) ++digits;
    if (digits >= DigitsLimit) {
        scaled = exact::ScaleByPowers(mantissa, binary, 17 - ++exponent);
        digits = scaled.Whole;
        if (scaled.Fraction > 0 || (scaled.Fraction == 0 && (digits & 1) != 0)) ++digits;
    }
    if (digits == DigitsLimit) {
        digits = SmallestDigits;
        ++exponent;
    }
    SignificantDigits result;
    result.Exponent = exponent;
    for (int index = SignificantDigitCount - 1; index >= 0; --index) {
        result.Digits[index] = static_cast<std::uint8_t>(digits % 10);
        digits /= 10;
    }
    return result;
}

}  // namespace

SignificantDigits SignificantDigitsOf(Extended magnitude) {
    const ExtendedBits bits = BitsOf(magnitude);
    const std::uint64_t mantissa = bits.Mantissa;
    const std::uint16_t biased = bits.SignExponent & 0x7FFF;
    // magnitude = mantissa * 2^binary, and 2^twos <= magnitude < 2^(twos + 1).
    const int twos = static_cast<int>(biased) - 16383;
    const int binary = twos - 63;
    // floor(twos * log10(2)): the decimal exponent or one less.
    int exponent = static_cast<int>((static_cast<std::int64_t>(twos) * 1292913986) >> 32);
    if (biased == 0) return Exactly(mantissa, 1 - 16383 - 63);
    if ((mantissa >> 63) == 0) return Exactly(mantissa, binary);
    Scaled scaled;
    if (exponent >= SmallestFastExponent && exponent + 1 <= LargestFastExponent) {
        scaled = Scale(mantissa, binary, exponent);
        if (scaled.Whole >= DigitsLimit) scaled = Scale(mantissa, binary, ++exponent);
    } else {
        if (!ScaleFar(mantissa, binary, exponent, scaled)) return Exactly(mantissa, binary);
        // The estimate may be one low; the truncated product may fall just
        // short of 10^17, and rounding then brings it back.
        if (scaled.Whole >= DigitsLimit && !ScaleFar(mantissa, binary, ++exponent, scaled)) {
            return Exactly(mantissa, binary);
        }
        if (scaled.Whole >= DigitsLimit) return Exactly(mantissa, binary);
    }
    std::uint64_t digits = scaled.Whole;
    if (scaled.Fraction > 0 || (scaled.Fraction == 0 && (digits & 1) != 0)) ++digits;
    // Only an estimate one too high leaves fewer than 18 digits.
    if (digits < SmallestDigits) return Exactly(mantissa, binary);
    if (digits == DigitsLimit) {
        digits = SmallestDigits;
        ++exponent;
    }
    SignificantDigits result;
    result.Exponent = exponent;
    for (int index = SignificantDigitCount - 1; index >= 0; --index) {
        result.Digits[index] = static_cast<std::uint8_t>(digits % 10);
        digits /= 10;
    }
    return result;
}

}  // namespace calculex::console::numbers
