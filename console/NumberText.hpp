// SPDX-License-Identifier: MIT
#pragma once
// The pure halves of the number readers and writers: the grammar and
// conversion of a typed number, and the significant decimal digits of an
// Extended. The console-bound readers and writers are thin layers over
// these, and the tests and fuzz targets drive them directly.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calculex/Extended.hpp"

namespace calculex::console::numbers {

// The characters of one typed number that the readers keep; further
// characters of the same number are read and dropped.
inline constexpr std::size_t RealTextLimit = 64;
inline constexpr std::size_t IntegerTextLimit = 32;

// The exponent after "E" in a typed real lies in this range.
inline constexpr int LargestTypedExponent = 4998;

// Significant digits of a printed real.
inline constexpr int SignificantDigitCount = 18;

struct RealReading {
    bool Valid = false;
    Extended Value = 0;
};

struct IntegerReading {
    bool Valid = false;
    std::int32_t Value = 0;
};

// A typed real, using all of text: an optional sign, digits with an optional
// point (at least one digit or the point), and an optional "E" or "e" with an
// exponent written as a whole number (ParseInteger) within -4998..4998. The
// value is the decimal number correctly rounded to Extended; a value too large
// for Extended is not valid, one too small becomes a tiny Extended or zero.
// The readers hand over at most 64 characters; more than 64 digits are refused.
RealReading ParseReal(std::string_view text);

// A typed whole number, using all of text: an optional sign, then decimal
// digits (magnitude at most 2147483647) or "$" and hexadecimal digits (a
// 32-bit two's-complement pattern, which the sign then negates).
IntegerReading ParseInteger(std::string_view text);

// The 18 significant digits of a positive, finite, normal Extended: the
// value scaled to a whole number D with 10^17 <= D < 10^18, rounded to
// nearest with ties to even from the exact binary value, and its decimal
// exponent (magnitude = D * 10^(Exponent - 17)).
struct SignificantDigits {
    std::array<std::uint8_t, SignificantDigitCount> Digits{};  // 0..9, most significant first
    int Exponent = 0;
};
SignificantDigits SignificantDigitsOf(Extended magnitude);

// Gathers one number from a line as the readers do: characters of code 32
// or below in front are skipped (peeking past the end of a line fetches the
// next one), then the run of characters above 32 is taken, of which the
// first limit are kept.
template <class Peek, class Take>
std::string TakeNumberText(std::size_t limit, Peek peek, Take take) {
    while (static_cast<unsigned char>(peek()) <= 32) take();
    std::string text;
    while (static_cast<unsigned char>(peek()) > 32) {
        const char character = take();
        if (text.size() < limit) text.push_back(character);
    }
    return text;
}

}  // namespace calculex::console::numbers
