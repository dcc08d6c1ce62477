// SPDX-License-Identifier: MIT
// The conversion kit: known values, the rounded factors, the order of the
// temperature steps, and the overflow stop near the top of the range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Support.hpp"
#include "calculex/ConvKit.hpp"
#include "HostLongDouble.hpp"

namespace calculex::convkit {
namespace {

using Conversion = Extended (*)(const Extended&);

// Kept out of the compiler's reach, so that every product is computed by the
// kit at run time and not folded away.
Extended Opaque(Extended value) {
    volatile Extended kept = value;
    return kept;
}

struct KnownValue {
    const char* Name;
    Conversion Convert;
    Extended Argument;
    Extended Expected;
};

TEST(ConvKit, KnownValuesAreExact) {
    const KnownValue cases[] = {
        {"miles 1", MilesToFeet, 1, 5280},
        {"miles 0.5", MilesToFeet, 0.5_X, 2640},
        {"miles -1", MilesToFeet, -1, -5280},
        {"miles 0", MilesToFeet, 0, 0},
        {"dynes 100000", DynesToNewtons, 100000, 1},
        {"dynes 0", DynesToNewtons, 0, 0},
        {"atmospheres 0", AtmospheresToPsia, 0, 0},
        {"fahrenheit 212", FahrenheitToCelsius, 212, 100},
        {"fahrenheit 32", FahrenheitToCelsius, 32, 0},
        {"fahrenheit -40", FahrenheitToCelsius, -40, -40},
        {"fahrenheit 98.6", FahrenheitToCelsius, 98.6_X, 37},
    };
    for (const KnownValue& known : cases) {
        EXPECT_EQ(known.Convert(Opaque(known.Argument)), known.Expected) << known.Name;
    }
}

// Each decimal factor is the Extended nearest to it: a correctly rounded
// division of two exact whole numbers gives that nearest value independently
// of how the compiler reads the literal.
TEST(ConvKit, FactorsAreTheExtendedNearestToTheirDecimals) {
    const Extended one = Opaque(1);
    EXPECT_EQ(CubicInchesToCubicCentimeters(one), Opaque(16387) / Opaque(1000));
    EXPECT_EQ(DynesToNewtons(one), Opaque(1) / Opaque(100000));
    EXPECT_EQ(AtmospheresToPsia(one), Opaque(14696) / Opaque(1000));
    EXPECT_EQ(HorsepowerToWatts(one), Opaque(7457) / Opaque(10));
    // The rounded factors, not more precise ones: 16.387, not 16.387064.
    EXPECT_NE(CubicInchesToCubicCentimeters(one), Opaque(16387064) / Opaque(1000000));
}

// 3 dynes is one of the arguments where multiplying by 0.00001 and dividing
// by 100000 give different last bits; the kit's answer is the product.
TEST(ConvKit, DynesAreMultipliedNotDivided) {
    const Extended three = Opaque(3);
    const Extended factor = Opaque(1) / Opaque(100000);
    ASSERT_NE(three * factor, three / Opaque(100000));
    EXPECT_EQ(DynesToNewtons(three), three * factor);
}

// 100 and 0 give 340/9 and -160/9, each one rounding of an exact quotient.
// 6 degrees is one of the arguments where multiplying by a rounded five
// ninths, or dividing before multiplying, would change the last bit.
TEST(ConvKit, FahrenheitSubtractsThenMultipliesThenDivides) {
    EXPECT_EQ(FahrenheitToCelsius(Opaque(100)), Opaque(340) / Opaque(9));
    EXPECT_EQ(FahrenheitToCelsius(Opaque(0)), Opaque(-160) / Opaque(9));
    const Extended six = Opaque(6);
    const Extended stepwise = ((six - 32) * 5) / 9;
    ASSERT_NE(stepwise, (six - 32) * (Opaque(5) / Opaque(9)));
    ASSERT_NE(stepwise, ((six - 32) / 9) * 5);
    EXPECT_EQ(FahrenheitToCelsius(six), stepwise);
}

// 98.6 is not exact in Extended, so 37 is not a foregone answer. Check it
// against an independent computation in 113-bit arithmetic: the difference
// and the product are exact there, the product is rounded once to Extended,
// and the quotient must be the Extended nearest to product / 9 (nine times
// a 64-bit number is exact in 113 bits, so the comparison is exact too).
TEST(ConvKit, NinetyEightPointSixIsThirtySevenWhenComputedIndependently) {
#if !CALCULEX_HAVE_QUAD
    GTEST_SKIP() << "no 113-bit floating-point type on this machine";
#else
    const Extended fahrenheit = Opaque(986) / Opaque(10);
    const Extended celsius = FahrenheitToCelsius(fahrenheit);

    using calculex::testing::Narrow;
    using calculex::testing::Quad;
    using calculex::testing::Wide;
    const Quad product = static_cast<Quad>(
        Wide(Narrow(static_cast<long double>((static_cast<Quad>(Wide(fahrenheit)) - 32) * 5))));
    auto distance = [&](Extended candidate) {
        const calculex::testing::Quad difference = static_cast<calculex::testing::Quad>(calculex::testing::Wide(candidate)) * 9 - product;
        return difference < 0 ? -difference : difference;
    };
    const Extended below = host::nextafter(celsius, Extended{0});
    const Extended above = host::nextafter(celsius, Extended{100});
    EXPECT_LT(distance(celsius), distance(below));
    EXPECT_LT(distance(celsius), distance(above));
    EXPECT_EQ(celsius, 37);
#endif
}

TEST(ConvKit, ArgumentIsLeftUnchanged) {
    const Conversion all[] = {MilesToFeet,       CubicInchesToCubicCentimeters,
                              DynesToNewtons,    AtmospheresToPsia,
                              HorsepowerToWatts, FahrenheitToCelsius};
    for (Conversion convert : all) {
        Extended argument = 98.6_X;
        (void)convert(argument);
        EXPECT_EQ(argument, 98.6_X);
    }
}

// The largest arguments that still fit, and the stop just above them: a
// result beyond the range of Extended is an overflow, run-time error 205.
TEST(ConvKit, ResultsUpToTheTopOfTheRangeAreFinite) {
    const Extended largest = std::numeric_limits<Extended>::max();
    EXPECT_TRUE(host::isfinite(MilesToFeet(Opaque(largest / 5281))));
    EXPECT_TRUE(host::isfinite(FahrenheitToCelsius(Opaque(largest / 6))));
    EXPECT_TRUE(host::isfinite(FahrenheitToCelsius(Opaque(-largest / 6))));
    // Dividing by 100000 in effect, so it never overflows.
    EXPECT_TRUE(host::isfinite(DynesToNewtons(Opaque(largest))));
    EXPECT_TRUE(host::isfinite(DynesToNewtons(Opaque(-largest))));
}

// The result is stored, as a program would store it, so that the pending
// overflow is raised.
TEST(ConvKitDeathTest, OverflowNearTheTopOfTheRangeStopsWith205) {
    const Extended largest = std::numeric_limits<Extended>::max();
    EXPECT_RUNTIME_STOP(Opaque(MilesToFeet(Opaque(largest / 5000))), 205);
    EXPECT_RUNTIME_STOP(Opaque(CubicInchesToCubicCentimeters(Opaque(largest / 16))), 205);
    EXPECT_RUNTIME_STOP(Opaque(AtmospheresToPsia(Opaque(largest / 14))), 205);
    EXPECT_RUNTIME_STOP(Opaque(HorsepowerToWatts(Opaque(largest / 745))), 205);
    EXPECT_RUNTIME_STOP(Opaque(FahrenheitToCelsius(Opaque(largest / 4))), 205);
    EXPECT_RUNTIME_STOP(Opaque(FahrenheitToCelsius(Opaque(-largest))), 205);
}

}  // namespace
}  // namespace calculex::convkit
