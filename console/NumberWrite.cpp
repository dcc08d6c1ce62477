// SPDX-License-Identifier: MIT
// The number writers: WriteInteger and WriteFixed, and the texts they print.
//
// Method (FormatFixed): the magnitude is first taken to 18 significant
// digits, rounded with ties to even from the exact binary value; the fixed
// form then rounds those digits at the last decimal place with ties away
// from zero. Magnitudes from 10^36 on (taken to 18 digits), and every value
// when decimals is negative, are written in the exponent form
// " d.dddddddddddddddddE+eeee" instead.
//
// Special cases: decimals above 18 count as 18; zero and the subnormals
// print as zero; the sign of a negative value is written even when its
// digits round to zero (negative zero too); "INF", "-INF", "NAN" for values
// that are not finite. A text longer than the width is never cut.

#include <algorithm>
#include <limits>

#include "NumberText.hpp"
#include "calculex/Console.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::console {

namespace {

using numbers::SignificantDigitCount;
using Digits = std::array<std::uint8_t, SignificantDigitCount>;

// Keeps the first count digits, rounding at the last one kept with ties away
// from zero; a carry out of the first digit makes the digits "1" and raises
// the exponent. No digit is kept when count is below 0; with count 0 only a
// first digit of 5 or more survives, as a carry.
void RoundDigits(Digits& digits, int& exponent, int count) {
    if (count >= SignificantDigitCount) return;
    if (count < 0) {
        digits.fill(0);
        return;
    }
    bool carry = digits[count] >= 5;
    for (int index = count; index < SignificantDigitCount; ++index) digits[index] = 0;
    for (int index = count - 1; carry && index >= 0; --index) {
        carry = digits[index] == 9;
        digits[index] = carry ? 0 : digits[index] + 1;
    }
    if (carry) {
        digits.fill(0);
        digits[0] = 1;
        ++exponent;
    }
}

char DigitAt(const Digits& digits, int index) {
    return static_cast<char>('0' + (index < SignificantDigitCount ? digits[index] : 0));
}

void AppendExponentForm(std::string& text, bool negative, Digits digits, int exponent, int count) {
    RoundDigits(digits, exponent, count);
    text += negative ? '-' : ' ';
    text += DigitAt(digits, 0);
    if (count > 1) {
        text += '.';
        for (int index = 1; index < count; ++index) text += DigitAt(digits, index);
    }
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    text += static_cast<char>('0' + magnitude / 1000 % 10);
    text += static_cast<char>('0' + magnitude / 100 % 10);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
}

void AppendFixedForm(std::string& text, bool negative, Digits digits, int exponent, int decimals) {
    RoundDigits(digits, exponent, decimals + exponent + 1);
    if (negative) text += '-';
    if (exponent < 0) {
        text += '0';
    } else {
        for (int index = 0; index <= exponent; ++index) text += DigitAt(digits, index);
    }
    if (decimals <= 0) return;
    text += '.';
    if (exponent < 0) {
        const int zeros = std::min(decimals, -exponent - 1);
        text.append(static_cast<std::size_t>(zeros), '0');
        for (int index = 0; index < decimals - zeros; ++index) text += DigitAt(digits, index);
    } else {
        for (int index = 1; index <= decimals; ++index) text += DigitAt(digits, exponent + index);
    }
}

void PadToWidth(std::string& text, std::int16_t width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
}

}  // namespace

std::string FormatInteger(std::int32_t value, std::int16_t width) {
    char digits[12];
    int count = 0;
    // Work on the magnitude as unsigned, so that -2147483648 needs no care.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (value < 0) text += '-';
    while (count > 0) text += digits[--count];
    PadToWidth(text, width);
    return text;
}

std::string FormatFixed(Extended value, std::int16_t width, std::int16_t decimals) {
    std::string text;
    if (IsNaN(value)) {
        text = "NAN";
    } else if (IsInfinite(value)) {
        text = SignBit(value) ? "-INF" : "INF";
    } else {
        const bool negative = SignBit(value);
        const Extended magnitude = Abs(value);
        Digits digits{};
        int exponent = 0;
        if (magnitude >= std::numeric_limits<Extended>::min()) {
            const numbers::SignificantDigits significant = numbers::SignificantDigitsOf(magnitude);
            digits = significant.Digits;
            exponent = significant.Exponent;
        }
        if (decimals < 0) {
            const int count = std::min(std::max(width - 8, 2), SignificantDigitCount);
            AppendExponentForm(text, negative, digits, exponent, count);
        } else if (exponent >= 36) {
            AppendExponentForm(text, negative, digits, exponent, SignificantDigitCount);
        } else {
            AppendFixedForm(text, negative, digits, exponent,
                            std::min<int>(decimals, SignificantDigitCount));
        }
    }
    PadToWidth(text, width);
    return text;
}

void WriteInteger(std::int32_t value, std::int16_t width) {
    WriteText(FormatInteger(value, width));
}

void WriteFixed(Extended value, std::int16_t width, std::int16_t decimals) {
    WriteText(FormatFixed(value, width, decimals));
}

}  // namespace calculex::console
