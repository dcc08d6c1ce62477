// SPDX-License-Identifier: MIT
// The grammar and conversion of typed numbers, one table for each reader.

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "NumberText.hpp"
#include "HostLongDouble.hpp"

namespace calculex::console::numbers {
namespace {

// Checks which texts ParseReal and ParseInteger accept and the exact value each accepted text
// gives. Both return a reading with a Valid flag and a Value, and the tests look at the value only
// once the flag is as expected. Tables cover the grammar and the limits. Separate tests cover what
// plain equality with a table entry cannot show, such as the sign of zero, and values for which
// the host's strtold serves as the reference.
struct RealCase {
    const char* Text;
    bool Valid;
    // Compared exactly, without a tolerance. For refused texts the 0 is only a filler that no test
    // reads.
    Extended Value;
};

// The written exponent may run from -4998 to 4998, and the result must also fit: 0E4998 is 0, but
// 1E4998 is refused as too large. It is the result that counts, so 0.000001E4937 passes as
// 10^4931, while 1.2E4932 lies just above the largest value, about 1.1897E4932. A lone point reads
// as 0, but a lone sign is refused.
const RealCase RealCases[] = {
    {"12", true, 12},
    {"+12", true, 12},
    {"-12", true, -12},
    {"007", true, 7},
    {"5.", true, 5},
    {".5", true, 0.5_X},
    {"-.5", true, -0.5_X},
    {".", true, 0},
    {"+.", true, 0},
    {".E7", true, 0},
    {"1e3", true, 1000},
    {"1E+3", true, 1000},
    {"2.5e-1", true, 0.25_X},
    {"1E$10", true, 1e16_X},  // the exponent is written as a whole number is
    {"0.1", true, 0.1_X},
    {"3.14159265358979323846", true, 3.14159265358979323846_X},
    {"123456789012345678901234567890", true, 123456789012345678901234567890.0_X},
    {"1E4932", true, 1e4932_X},
    {"1.18973149535723176502e4932", true, std::numeric_limits<Extended>::max()},
    {"0E4998", true, 0},
    {"0.000001E4937", true, 1e4931_X},
    {"1E-4998", true, 0},
    {"", false, 0},
    {"12abc", false, 0},
    {"1.2.3", false, 0},
    {"1,5", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"+-1", false, 0},
    {"--1", false, 0},
    {"E5", false, 0},
    {"1E", false, 0},
    {"1E+", false, 0},
    {"1E$", false, 0},
    {"1e1.5", false, 0},
    {"1E4999", false, 0},
    {"1E-4999", false, 0},
    {"1E5000", false, 0},
    {"1E4998", false, 0},
    {"5E4933", false, 0},
    {"1.2E4932", false, 0},
    {"1E2147483648", false, 0},
    {"$10", false, 0},
    {"0x10", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"\xB0", false, 0},
};

TEST(ParseReal, ReadsOrRefusesEachCase) {
    for (const RealCase& c : RealCases) {
        const RealReading reading = ParseReal(c.Text);
        EXPECT_EQ(reading.Valid, c.Valid) << '"' << c.Text << '"';
        // A wrong verdict is reported once, by the check above, without a second failure about a
        // value that means nothing.
        if (reading.Valid && c.Valid) {
            EXPECT_EQ(reading.Value, c.Value) << '"' << c.Text << '"';
        }
    }
}

// Negative zero compares equal to 0, so the table cannot tell the two apart and the sign bit is
// examined here. -1E-4990 is not written as zero but is too small for any subnormal, and keeps its
// sign as well.
TEST(ParseReal, AMinusSignGivesNegativeZero) {
    for (const char* text : {"-0", "-0.000", "-.", "-0E5", "-1E-4990"}) {
        const RealReading reading = ParseReal(text);
        ASSERT_TRUE(reading.Valid) << text;
        EXPECT_EQ(reading.Value, 0) << text;
        EXPECT_TRUE(host::signbit(reading.Value)) << text;
    }
    EXPECT_FALSE(host::signbit(ParseReal("0").Value));
}

// The smallest normal value is about 3.4E-4932 and the smallest subnormal about 3.6E-4951. 1E-4940
// falls between them; 1E-4960 falls below both and becomes 0, yet stays valid because its exponent
// is within 4998.
TEST(ParseReal, TinyValuesBecomeSubnormalsOrZero) {
    const RealReading tiny = ParseReal("1E-4940");
    ASSERT_TRUE(tiny.Valid);
    EXPECT_EQ(tiny.Value, host::strtold("1e-4940", nullptr));
    EXPECT_GT(tiny.Value, 0);
    EXPECT_LT(tiny.Value, std::numeric_limits<Extended>::min());
    const RealReading belowEverything = ParseReal("1E-4960");
    ASSERT_TRUE(belowEverything.Valid);
    EXPECT_EQ(belowEverything.Value, 0);
}

// 10^27 is the largest power of ten that a 64-bit significand holds exactly, so 7e27 and 7e28, and
// the pair ending in e-27 and e-28, stand on either side of the limit. 18446744073709551615 is
// 2^64 - 1, which fills the significand but has 20 digits, one too many for the quick path.
TEST(ParseReal, RoundsCorrectlyOnBothSidesOfTheQuickConversion) {
    // Within 19 digits and 10^27 the quick path converts; beyond it the
    // C library does. Both must give the correctly rounded value.
    for (const char* text : {"9999999999999999999", "18446744073709551615", "0.3", "7e27",
                             "7e28", "123456789e-27", "123456789e-28", "1.7976931348623157e308",
                             "2.2250738585072014e-308", "4.9406564584124654e-324"}) {
        const RealReading reading = ParseReal(text);
        ASSERT_TRUE(reading.Valid) << text;
        EXPECT_EQ(reading.Value, host::strtold(text, nullptr)) << text;
    }
}

struct IntegerCase {
    const char* Text;
    bool Valid;
    std::int32_t Value;
};

// Decimal texts reach 2147483647 either way, so -2147483648 is refused. Hexadecimal texts may fill
// all 32 bits and are taken as a signed pattern: $ffffffff is -1, and a minus in front negates
// that to 1. -$80000000 stays the lowest value, since its negation wraps to itself. Leading zeros
// do not count towards overflow, and the minus must come before the $.
TEST(ParseInteger, ReadsOrRefusesEachCase) {
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"007", true, 7},
        {"+5", true, 5},
        {"-5", true, -5},
        {"2147483647", true, 2147483647},
        {"-2147483647", true, -2147483647},
        {"0000000000002147483647", true, 2147483647},
        {"$10", true, 16},
        {"$ffffffff", true, -1},
        {"$FFFFFFFF", true, -1},
        {"$7fffffff", true, 2147483647},
        {"$80000000", true, -2147483647 - 1},
        {"-$10", true, -16},
        {"-$80000000", true, -2147483647 - 1},
        {"-$ffffffff", true, 1},
        {"$0000000000ffffffff", true, -1},
        {"2147483648", false, 0},
        {"-2147483648", false, 0},
        {"99999999999", false, 0},
        {"7.0", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"12abc", false, 0},
        {"$", false, 0},
        {"-$", false, 0},
        {"$-1", false, 0},
        {"$G", false, 0},
        {"$100000000", false, 0},
        {"$$1", false, 0},
    };
    for (const IntegerCase& c : cases) {
        const IntegerReading reading = ParseInteger(c.Text);
        EXPECT_EQ(reading.Valid, c.Valid) << '"' << c.Text << '"';
        if (reading.Valid && c.Valid) {
            EXPECT_EQ(reading.Value, c.Value) << '"' << c.Text << '"';
        }
    }
}

}  // namespace
}  // namespace calculex::console::numbers
