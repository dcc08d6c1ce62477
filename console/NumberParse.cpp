// SPDX-License-Identifier: MIT
// The grammar and conversion of typed numbers.
//
// Method: the text is checked character by character against the grammar;
// a real's digits are then converted with a single rounding. When the
// significant digits fit a 64-bit whole number exactly (at most 19 of them)
// and the power of ten is itself exact in Extended (10^0 to 10^27), one
// multiplication or division gives the correctly rounded value. Every other
// real is converted exactly in whole-number arithmetic (exact::DecimalToBits
// in calculex/Extended.hpp), subnormals included, without a floating-point
// operation, so that an overflowing text is refused instead of stopping the
// program with 205.
//
// Special cases: a lone point (with or without sign and exponent) is zero; a
// minus sign gives negative zero for a zero value; "-$..." negates the 32-bit
// pattern modulo 2^32, so "-$80000000" is -2147483648.
// Refused (Valid false): anything outside the grammar, an exponent beyond
// -4998..4998, a real too large for Extended, a decimal whole number beyond
// 2147483647, a hexadecimal one needing more than 32 bits.

#include "NumberText.hpp"
#include "calculex/Extended.hpp"

namespace calculex::console::numbers {

namespace {

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

int HexDigitValue(char character) {
    if (IsDigit(character)) return character - '0';
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return -1;
}

// 10^0 to 10^27: every one is exact in Extended (5^27 < 2^64).
constexpr int LargestExactPower = 27;
constexpr Extended ExactPowers[LargestExactPower + 1] = {
    1e0_X,  1e1_X,  1e2_X,  1e3_X,  1e4_X,  1e5_X,  1e6_X,  1e7_X,  1e8_X,  1e9_X,
    1e10_X, 1e11_X, 1e12_X, 1e13_X, 1e14_X, 1e15_X, 1e16_X, 1e17_X, 1e18_X, 1e19_X,
    1e20_X, 1e21_X, 1e22_X, 1e23_X, 1e24_X, 1e25_X, 1e26_X, 1e27_X};

constexpr std::size_t LargestExactDigitCount = 19;  // 10^19 - 1 < 2^64

// The magnitude digits * 10^scale correctly rounded; infinity when too large.
Extended ConvertDecimal(std::string_view digits, int scale) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++scale;
    }
    if (digits.empty()) return 0;
    if (digits.size() <= LargestExactDigitCount && scale >= -LargestExactPower &&
        scale <= LargestExactPower) {
        std::uint64_t whole = 0;
        for (const char digit : digits)
            whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
        const Extended exact = static_cast<Extended>(whole);
        return scale >= 0 ? exact * ExactPowers[scale] : exact / ExactPowers[-scale];
    }
    unsigned flags = 0;
    const ExtendedBits bits = exact::DecimalToBits(digits.data(), static_cast<int>(digits.size()),
                                                   scale, false, flags);
    return FromBits(bits.Mantissa, bits.SignExponent);
}

}  // namespace

IntegerReading ParseInteger(std::string_view text) {
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    if (position < text.size() && text[position] == '$') {
        ++position;
        if (position == text.size()) return {};
        std::uint32_t pattern = 0;
        for (; position < text.size(); ++position) {
            const int digit = HexDigitValue(text[position]);
            if (digit < 0 || pattern > 0x0FFFFFFFu) return {};
            pattern = pattern * 16 + static_cast<std::uint32_t>(digit);
        }
        if (negative) pattern = 0u - pattern;
        return {true, static_cast<std::int32_t>(pattern)};
    }
    if (position == text.size()) return {};
    std::uint32_t magnitude = 0;
    for (; position < text.size(); ++position) {
        if (!IsDigit(text[position])) return {};
        const auto digit = static_cast<std::uint32_t>(text[position] - '0');
        if (magnitude > (2147483647u - digit) / 10) return {};
        magnitude = magnitude * 10 + digit;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    return {true, negative ? -value : value};
}

RealReading ParseReal(std::string_view text) {
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // The digits before and after the point, side by side.
    char digits[RealTextLimit];
    std::size_t digitCount = 0;
    std::size_t fractionCount = 0;
    bool point = false;
    for (; position < text.size(); ++position) {
        const char character = text[position];
        if (IsDigit(character)) {
            if (digitCount == sizeof digits) return {};
            digits[digitCount++] = character;
            if (point) ++fractionCount;
        } else if (character == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digitCount == 0 && !point) return {};
    int exponent = 0;
    if (position < text.size()) {
        if (text[position] != 'E' && text[position] != 'e') return {};
        const IntegerReading written = ParseInteger(text.substr(position + 1));
        if (!written.Valid || written.Value < -LargestTypedExponent ||
            written.Value > LargestTypedExponent) {
            return {};
        }
        exponent = written.Value;
    }
    const Extended magnitude = ConvertDecimal(std::string_view(digits, digitCount),
                                              exponent - static_cast<int>(fractionCount));
    if (IsInfinite(magnitude)) return {};
    return {true, negative ? -magnitude : magnitude};
}

}  // namespace calculex::console::numbers
