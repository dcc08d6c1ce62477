// The 18 significant decimal digits of an Extended.
//
// Method: the C library's "%.17Le" conversion, which works from the exact
// binary value and rounds to nearest with ties to even, gives d1.d2...d18
// and the decimal exponent. It runs with the floating-point traps masked,
// since the conversion's own arithmetic may raise flags on the way.

#include <cstdio>
#include <cstdlib>

#include "NumberText.hpp"
#include "calculex/FloatingPoint.hpp"

namespace calculex::console::numbers {

SignificantDigits SignificantDigitsOf(Extended magnitude) {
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

}  // namespace calculex::console::numbers
