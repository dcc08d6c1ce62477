// SPDX-License-Identifier: MIT
// The texts of WriteFixed and WriteInteger, one table each.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "NumberText.hpp"
#include "calculex/Numbers.hpp"
#include "HostLongDouble.hpp"

namespace calculex::console {
namespace {

// Checks the exact characters that FormatFixed and FormatInteger give for a value and a field
// width, and the digits and exponent that SignificantDigitsOf finds. The real cases stand in one
// table that a single loop walks, so a new case needs only a new row, whose name labels a failure.
// The expected texts show two roundings in a row, first to 18 significant digits and then to the
// decimals asked for. From 10^36 upwards, or with negative decimals, the exponent form takes the
// place of the fixed one.
struct FixedCase {
    const char* Name;
    Extended Value;
    // A minimum, filled with blanks in front; longer text is not cut. With negative Decimals it
    // also sets the number of digits.
    std::int16_t Width;
    // Values above 18 count as 18. A negative value asks for the exponent form, and -1 and -3 both
    // give two digits at width 0.
    std::int16_t Decimals;
    const char* Text;
};

constexpr Extended Pi = 3.14159265358979323846264338327950288_X;
// About 8.16 * 10^47, so it takes the exponent form although 15 decimals are asked for.
constexpr Extended FactorialOf40 = 815915283247897734345611269596115894272000000000.0_X;

// The two roundings break ties differently: at the 18th digit to even, at the last decimal away
// from zero. Half less an ulp first becomes 0.500000000000000000 and then 1. With negative
// decimals the digits number Width - 8, held between 2 and 18: width 20 gives 12 digits, and width
// 30 gives 18 digits behind four more blanks.
const FixedCase FixedCases[] = {
    {"one third", 1.0_X / 3, 5, 15, "0.333333333333333"},
    {"pi", Pi, 5, 15, "3.141592653589793"},
    {"two thirds to two places", 2.0_X / 3, 0, 2, "0.67"},
    {"9.96 carries into a new digit", 9.96_X, 0, 1, "10.0"},
    {"0.05 rounds up from the first digit", 0.05_X, 0, 1, "0.1"},
    {"2.5 ties away from zero", 2.5_X, 0, 0, "3"},
    {"-2.5 ties away from zero", -2.5_X, 0, 0, "-3"},
    {"0.125 ties away at the last decimal", 0.125_X, 0, 2, "0.13"},
    {"-0.125 ties away at the last decimal", -0.125_X, 0, 2, "-0.13"},
    {"-0.01 keeps its sign at zero", -0.01_X, 0, 1, "-0.0"},
    {"-0.4 keeps its sign at zero", -0.4_X, 0, 0, "-0"},
    {"negative zero", -0.0_X, 0, 5, "-0.00000"},
    {"zero", 0.0_X, 5, 15, "0.000000000000000"},
    {"40! in the exponent form", FactorialOf40, 5, 15, " 8.15915283247897734E+0047"},
    {"just below 10^36 stays fixed", 999999999999999999e18_X, 0, 2,
     "999999999999999999000000000000000000.00"},
    {"rounding to 18 digits reaches 10^36", 9.9999999999999999996e35_X, 5, 15,
     " 1.00000000000000000E+0036"},
    {"10^36", 1e36_X, 0, 0, " 1.00000000000000000E+0036"},
    {"-10^36", -1e36_X, 8, 8, "-1.00000000000000000E+0036"},
    {"largest Extended", std::numeric_limits<Extended>::max(), 5, 15, " 1.18973149535723177E+4932"},
    {"digits after the 18th print as 0", 123456789012345678901234.0_X, 0, 2,
     "123456789012345679000000.00"},
    {"an 18th-digit tie goes to even (down)", 1000000000000000005.0_X, 0, 0, "1000000000000000000"},
    {"an 18th-digit tie goes to even (up)", 1000000000000000015.0_X, 0, 0, "1000000000000000020"},
    {"both roundings: 0.5 less an ulp", host::nextafter(0.5_X, 0.0_X), 0, 0, "1"},
    {"leading zeros after the point", 0.000123456_X, 0, 5, "0.00012"},
    {"a carry at the first kept digit", 0.000995_X, 0, 3, "0.001"},
    {"rounds to zero at the first digit", 0.0004_X, 0, 3, "0.000"},
    {"beyond the last decimal", 0.00004_X, 0, 3, "0.000"},
    {"a tiny value", 1e-4000_X, 0, 5, "0.00000"},
    {"a negative tiny value", -1e-4000_X, 0, 5, "-0.00000"},
    {"the smallest normal", std::numeric_limits<Extended>::min(), 0, 2, "0.00"},
    {"a subnormal prints as zero", std::numeric_limits<Extended>::denorm_min(), 0, 5, "0.00000"},
    {"width 5, 5 decimals", 123.456789_X, 5, 5, "123.45679"},
    {"width 8, 10 decimals", 1.0_X / 7, 8, 10, "0.1428571429"},
    {"width 8, 8 decimals", -1.0_X / 7, 8, 8, "-0.14285714"},
    {"decimals above 18 count as 18", 1.0_X / 3, 0, 25, "0.333333333333333333"},
    {"a wider field puts blanks in front", 2.5_X, 8, 2, "    2.50"},
    {"a narrower field cuts nothing", 12345.5_X, 3, 1, "12345.5"},
    {"negative decimals, two digits at least", 12345.678_X, 0, -1, " 1.2E+0004"},
    {"negative decimals, width less 8 digits", 12345.678_X, 20, -1, " 1.23456780000E+0004"},
    {"negative decimals, 18 digits at most", 12345.678_X, 30, -1, "     1.23456780000000000E+0004"},
    {"negative decimals round with a carry", 9.96_X, 10, -1, " 1.0E+0001"},
    {"negative decimals, small values", -0.000123456_X, 0, -3, "-1.2E-0004"},
    {"negative decimals, zero", 0.0_X, 0, -1, " 0.0E+0000"},
    {"the smallest normal in the exponent form", std::numeric_limits<Extended>::min(), 26, -1, " 3.36210314311209351E-4932"},
    {"infinity", std::numeric_limits<Extended>::infinity(), 0, 2, "INF"},
    {"minus infinity", -std::numeric_limits<Extended>::infinity(), 0, 2, "-INF"},
    {"not a number", std::numeric_limits<Extended>::quiet_NaN(), 0, 2, "NAN"},
};

TEST(FormatFixed, WritesEachCaseExactly) {
    for (const FixedCase& c : FixedCases) {
        EXPECT_EQ(FormatFixed(c.Value, c.Width, c.Decimals), c.Text) << c.Name;
    }
}

// One place for the sign or a blank, 18 digits, the point, and six for E, its sign and four
// exponent digits: 1 + 18 + 1 + 6 = 26. Width 0 does not shorten it here, as it does with negative
// decimals.
TEST(FormatFixed, TheExponentFormWithEighteenDigitsIsTwentySixCharacters) {
    EXPECT_EQ(FormatFixed(FactorialOf40, 5, 15).size(), 26u);
    EXPECT_EQ(FormatFixed(-std::numeric_limits<Extended>::max(), 0, 0).size(), 26u);
}

TEST(SignificantDigitsOf, GivesEighteenDigitsAndTheDecimalExponent) {
    const numbers::SignificantDigits pi = numbers::SignificantDigitsOf(Pi);
    std::string digits;
    // The digits are numbers from 0 to 9, not characters, so each is moved up by '0' before it
    // joins the string.
    for (const auto digit : pi.Digits) digits += static_cast<char>('0' + digit);
    // Pi goes on 3.14159265358979323846, so the 18th digit, 3, is rounded up to 4.
    EXPECT_EQ(digits, "314159265358979324");
    EXPECT_EQ(pi.Exponent, 0);
    EXPECT_EQ(numbers::SignificantDigitsOf(std::numeric_limits<Extended>::max()).Exponent, 4932);
    EXPECT_EQ(numbers::SignificantDigitsOf(std::numeric_limits<Extended>::min()).Exponent, -4932);
    // The exponent belongs to the first digit: 10^17 is a 1 with 17 zeros, just 18 digits.
    EXPECT_EQ(numbers::SignificantDigitsOf(1e17_X).Exponent, 17);
}

struct IntegerCase {
    std::int32_t Value;
    // The sign counts towards the width: -42 in 5 places gets two blanks, 42 gets three.
    std::int16_t Width;
    const char* Text;
};

// The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
// before the minus is applied.
TEST(FormatInteger, WritesEachCaseExactly) {
    const IntegerCase cases[] = {
        {0, 0, "0"},
        {7, 0, "7"},
        {-7, 0, "-7"},
        {2147483647, 0, "2147483647"},
        {-2147483647 - 1, 0, "-2147483648"},
        {42, 5, "   42"},
        {-42, 5, "  -42"},
        {12345, 2, "12345"},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(FormatInteger(c.Value, c.Width), c.Text) << c.Value << " width " << c.Width;
    }
}

}  // namespace
}  // namespace calculex::console
