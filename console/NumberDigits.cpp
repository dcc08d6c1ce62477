// The 18 significant decimal digits of an Extended.
//
// Method: with v = m * 2^e (m the 64-bit mantissa), the digits are
// D = v * 10^(17 - E) rounded to nearest with ties to even, where E is the
// decimal exponent of v. For the magnitudes that results usually have,
// 1E-43 to 1E37, D is found exactly in whole-number arithmetic: below 10^18
// as (m * 10^k) >> -e with 10^k exact in four 64-bit words, above as
// (m << e) / 10^-k in 128 bits; the bits shifted or divided away decide the
// rounding, so a tie is seen as a tie. E is first estimated from the binary
// exponent (it is that estimate or one more). Every other magnitude goes to
// the C library's "%.17Le", which also works from the exact binary value
// and rounds with ties to even, run with the floating-point traps masked.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NumberText.hpp"
#include "calculex/FloatingPoint.hpp"

namespace calculex::console::numbers {

namespace {

using Wide = unsigned __int128;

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

SignificantDigits FromLibrary(Extended magnitude) {
    char text[48];
    fp::CallMasked([&] { std::snprintf(text, sizeof text, "%.17Le", magnitude); });
    // text is "d.ddddddddddddddddde+x...": one digit, the point, 17 digits.
    SignificantDigits result;
    result.Digits[0] = static_cast<std::uint8_t>(text[0] - '0');
    for (int index = 1; index < SignificantDigitCount; ++index) {
        result.Digits[index] = static_cast<std::uint8_t>(text[index + 1] - '0');
    }
    result.Exponent = std::atoi(text + SignificantDigitCount + 2);
    return result;
}

}  // namespace

SignificantDigits SignificantDigitsOf(Extended magnitude) {
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &magnitude, sizeof bytes);
    std::uint64_t mantissa;
    std::uint16_t biased;
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&biased, bytes + 8, 2);
    biased &= 0x7FFF;
    // magnitude = mantissa * 2^binary, and 2^twos <= magnitude < 2^(twos + 1).
    const int twos = static_cast<int>(biased) - 16383;
    const int binary = twos - 63;
    // floor(twos * log10(2)): the decimal exponent or one less.
    int exponent = (twos * 78913) >> 18;
    if (exponent < SmallestFastExponent || exponent + 1 > LargestFastExponent ||
        (mantissa >> 63) == 0) {
        return FromLibrary(magnitude);
    }
    Scaled scaled = Scale(mantissa, binary, exponent);
    if (scaled.Whole >= DigitsLimit) scaled = Scale(mantissa, binary, ++exponent);
    std::uint64_t digits = scaled.Whole;
    if (scaled.Fraction > 0 || (scaled.Fraction == 0 && (digits & 1) != 0)) ++digits;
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
