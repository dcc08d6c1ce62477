// SPDX-License-Identifier: MIT
// The math kit's functions at the values that matter: exact results,
// the refusal bands and their limits, Power's rules for zero and negative
// bases, and the overflow stops.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "KitOutcome.hpp"
#include "Support.hpp"
#include "calculex/MathKit.hpp"
#include "HostLongDouble.hpp"

namespace calculex::mathkit {
namespace {

constexpr Extended Pi = 3.14159265358979323846264338327950288_X;
constexpr Extended L = 11356.5234062941439488_X;  // ln of the largest Extended, rounded down

// Distance in units of the last place of expected.
double Ulps(Extended actual, Extended expected) {
    if (actual == expected) return 0;
    int exponent = 0;
    (void)host::frexp(expected, &exponent);
    return static_cast<double>(host::fabs(actual - expected) / host::ldexp(1.0_X, exponent - 64));
}

Extended Above(Extended x) { return host::nextafter(x, std::numeric_limits<Extended>::infinity()); }
Extended Below(Extended x) { return host::nextafter(x, -std::numeric_limits<Extended>::infinity()); }

struct Known {
    Extended Argument;
    Extended Expected;
};

TEST(ArcCos, ExactValues) {
    EXPECT_EQ(ArcCos(1.0_X), 0.0_X);
    EXPECT_EQ(ArcCos(-1.0_X), Pi);
    EXPECT_LE(Ulps(ArcCos(0.0_X), Pi / 2), 1);
    EXPECT_LE(Ulps(ArcCos(0.5_X), Pi / 3), 4);
    EXPECT_LE(Ulps(ArcCos(-0.5_X), 2 * Pi / 3), 4);
}

TEST(ArcCos, RefusesTheBandInsideOneAndEverythingBeyond) {
    const Extended refused[] = {0.999999995_X,
                                Above(0.99999999_X),
                                Below(0.9999999999999_X),
                                1.5_X,
                                Above(1.0_X),
                                2.0_X,
                                1E4000_X,
                                std::numeric_limits<Extended>::max()};
    for (const Extended x : refused) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ArcCos(x), -1000.0_X);
        EXPECT_EQ(ArcCos(-x), -1000.0_X);
    }
}

TEST(ArcCos, ComputesTheBandLimitsAndWhatLiesNearerToOne) {
    const Extended computed[] = {0.99999999_X, 0.9999999999999_X,   0.99999999999995_X,
                                 Below(1.0_X), Below(0.99999999_X), Above(0.9999999999999_X)};
    for (const Extended x : computed) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_LE(Ulps(ArcCos(x), host::acos(x)), 4);
        EXPECT_LE(Ulps(ArcCos(-x), host::acos(-x)), 4);
    }
}

TEST(ArcSin, ExactValues) {
    EXPECT_EQ(ArcSin(0.0_X), 0.0_X);
    EXPECT_EQ(ArcSin(1.0_X), Pi / 2);
    EXPECT_LE(Ulps(ArcSin(0.5_X), Pi / 6), 4);
    EXPECT_LE(Ulps(ArcSin(-0.5_X), -Pi / 6), 4);
}

TEST(ArcSin, RefusesBelowMinusTheLimitAndAboveOne) {
    const Extended refused[] = {-1.0_X, Below(-0.99999998_X), -0.999999995_X, -0.99999999999995_X,
                                1.5_X,  Above(1.0_X),         -2.0_X,         1E4000_X};
    for (const Extended x : refused) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ArcSin(x), -1000.0_X);
    }
}

// The refusal is one-sided: the values next to 1 are computed, the band of
// ArcCos included, and -0.99999998 itself.
TEST(ArcSin, ComputesTheLimitAndEverythingUpToOne) {
    const Extended computed[] = {-0.99999998_X, 0.99999998_X,        0.999999995_X,
                                 0.99999999_X,  0.9999999999999_X,   0.99999999999995_X,
                                 Below(1.0_X),  Above(-0.99999998_X)};
    for (const Extended x : computed) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_LE(Ulps(ArcSin(x), host::asin(x)), 4);
    }
}

// Arguments far below the absolute tolerance of the secant steps still
// get their every bit: arcsin x is x there.
TEST(ArcSin, TinyArgumentsAreTheirOwnArcSine) {
    const Extended tiny[] = {6E-31_X, 1E-100_X, 1E-4000_X, std::numeric_limits<Extended>::min(),
                             std::numeric_limits<Extended>::denorm_min()};
    for (const Extended x : tiny) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ArcSin(x), x);
        EXPECT_EQ(ArcSin(-x), -x);
        EXPECT_EQ(ArcCos(x), Pi / 2);
    }
}

// ArcSin and Tangent are odd to the last bit.
TEST(ArcSinAndTangent, OddExactly) {
    const Extended arguments[] = {1E-30_X, 0.1207_X, 0.5_X,        0.7071_X, 0.84999_X,
                                  0.85_X,  0.97_X,   0.99999998_X, 1.57_X,   2181.77337397927693274_X,
                                  1E30_X};
    for (const Extended x : arguments) {
        SCOPED_TRACE(static_cast<double>(x));
        if (x <= 0.99999998_X) {
            EXPECT_EQ(ArcSin(-x), -ArcSin(x));
        }
        EXPECT_EQ(Tangent(-x), -Tangent(x));
    }
}

TEST(Tangent, KnownValues) {
    EXPECT_EQ(Tangent(0.0_X), 0.0_X);
    EXPECT_LE(Ulps(Tangent(Pi / 4), 1.0_X), 4);
    EXPECT_LE(Ulps(Tangent(-Pi / 4), -1.0_X), 4);
    EXPECT_LE(Ulps(Tangent(1.0_X), 1.55740772465490223050697480745836_X), 4);
}

struct PowerCase {
    Extended Base;
    Extended Exponent;
    Extended Expected;
};

TEST(Power, ZeroAndNegativeBases) {
    const PowerCase cases[] = {
        // A base below 1E-4900 in magnitude is zero, whatever the exponent.
        {0, 0, 0},
        {0, 5, 0},
        {0, -2, 0},
        {1E-4901_X, 3, 0},
        {-1E-4901_X, -3, 0},
        // Then an exponent below 1E-4900 gives 1.
        {5, 0, 1},
        {-5, 0, 1},
        {7, 1E-4901_X, 1},
        // A negative base: whole exponents only, the sign by parity.
        {-8, 1.0_X / 3, 0},
        {-2, 0.5_X, 0},
        {-1, 2147483646.0_X, 1},
        {-1, 2147483645.0_X, -1},
        {-1, -2147483645.0_X, -1},
        {-1, 2147483647.0_X, 0},
        {-1, 2147483648.0_X, 0},
        {-1, 1E300_X, 0},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<double>(c.Base) << " ^ " << static_cast<double>(c.Exponent));
        EXPECT_EQ(Power(c.Base, c.Exponent), c.Expected);
    }
}

TEST(Power, WholePowers) {
    const PowerCase cases[] = {
        {2, 10, 1024},   {10, 3, 1000},     {-2, 3, -8},   {-2, 2, 4},
        {-2, -1, -0.5_X}, {3, -2, 1.0_X / 9}, {-3, 5, -243}, {0.5_X, 20, 0x1p-20_X},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<double>(c.Base) << " ^ " << static_cast<double>(c.Exponent));
        EXPECT_LE(Ulps(Power(c.Base, c.Exponent), c.Expected), 1);
    }
}

// Whenever the exact power is an Extended, Power gives it exactly: every
// power of two that does not stop, the powers of ten up to 10^27, the
// whole powers below 2^64 (of whole and of halved bases), x^1 and
// (m^2)^0.5. The cases are made in families; the first few misses are
// shown and all of them counted.
TEST(Power, ExactWheneverThePowerIsAnExtended) {
    long cases = 0, misses = 0;
    auto expect = [&](Extended base, Extended exponent, Extended exact) {
        ++cases;
        const Extended power = Power(base, exponent);
        if (power == exact && AntiLog(base, exponent) == exact) return;
        if (++misses <= 10)
            ADD_FAILURE() << std::hexfloat << base << " ^ " << exponent << " = " << power
                          << ", exactly " << exact;
    };
    for (int k = -16383; k <= 16383; ++k) {
        expect(2, k, host::ldexp(1.0_X, k));
        expect(-2, k, (k & 1) != 0 ? -host::ldexp(1.0_X, k) : host::ldexp(1.0_X, k));
    }
    for (int j = 2; j <= 14; ++j) {
        for (int k = -16383 / j; k <= 16383 / j; k += 7) expect(host::ldexp(1.0_X, j), k, host::ldexp(1.0_X, j * k));
    }
    Extended ten = 1;
    for (int k = 0; k <= 27; ++k, ten *= 10) expect(10, k, ten);
    // b^k below 2^64 for b up to 4096, also for b/2, b/4 and b/8 with b odd.
    for (std::uint64_t b = 2; b <= 4096; ++b) {
        std::uint64_t power = b;
        for (int k = 1;; ++k) {
            const Extended exact = static_cast<Extended>(power);
            const Extended base = static_cast<Extended>(b);
            expect(base, k, exact);
            expect(-base, k, (k & 1) != 0 ? -exact : exact);
            if ((b & 1) != 0 && b < 100) {
                for (int j = 1; j <= 3; ++j) expect(host::ldexp(base, -j), k, host::ldexp(exact, -j * k));
            }
            if (__builtin_mul_overflow(power, b, &power)) break;
        }
    }
    // Squares of 32-bit numbers, and their square roots back.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t m = (random() >> 32) | 1;
        const Extended square = static_cast<Extended>(m) * static_cast<Extended>(m);
        expect(static_cast<Extended>(m), 2, square);
        const int scale = static_cast<int>(random() % 16000) - 8000;
        const Extended root = host::ldexp(static_cast<Extended>(m), scale);
        expect(root * root, 0.5_X, root);
    }
    for (std::uint64_t m = 0xFFFFFFFFu; m > 0xFFFFFFFFu - 100; --m)
        expect(static_cast<Extended>(m), 2, static_cast<Extended>(m) * static_cast<Extended>(m));
    // x^1 over the whole range that Power does not take for 0.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const int exponent = static_cast<int>(random() % (16384 + 16278)) - 16278;
        const Extended x = host::ldexp(static_cast<Extended>(mantissa), exponent - 64);
        expect(x, 1, x);
        expect(-x, 1, -x);
    }
    for (const Extended x : {std::numeric_limits<Extended>::max(), 1E-4900_X, Above(1E-4900_X),
                             Below(1.0_X), Above(1.0_X), Below(2.0_X)}) {
        expect(x, 1, x);
        expect(-x, 1, -x);
    }
    EXPECT_EQ(misses, 0) << "of " << cases << " exact powers";
}

// The overflow stop comes exactly where e ln |b| leaves -L..L: with base 2
// at 16384 on either side (max is below 2^16384 by half an ulp of it), and
// the largest Extended to the power 1 and -1 lies on L itself.
TEST(Power, TheOverflowStopComesWhereTheProductLeavesTheRange) {
    struct Boundary {
        Extended Base, Exponent;
        int Stop;
    };
    constexpr Extended Largest = std::numeric_limits<Extended>::max();
    const Boundary cases[] = {
        {2, 16384, 205},
        {2, Below(16384), 0},
        {2, -16384, 205},
        {2, -Below(16384), 0},
        {-2, -16384, 205},
        {0.5_X, -16384, 205},
        {0.5_X, Below(16384), 0},
        {Largest, 1, 0},
        {-Largest, 1, 0},
        {Largest, -1, 0},
        {Largest, Above(1.0_X), 205},
        {Largest, -Above(1.0_X), 205},
        {Largest, 0.5_X, 0},
        {10, 4932, 0},
        {10, 4933, 205},
        {10, -4932, 0},
        {10, -4933, 205},
        {10, 4932.0754489586679_X, 0},
        {10, 4932.075448958668_X, 205},
    };
    for (const Boundary& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << c.Base << " ^ " << c.Exponent);
        const outcome::Outcome power = outcome::Trapped([&] { return Power(c.Base, c.Exponent); });
        EXPECT_EQ(power.Stop, c.Stop);
        EXPECT_EQ(outcome::Trapped([&] { return AntiLog(c.Base, c.Exponent); }).Stop, c.Stop);
        if (c.Stop == 0) {
            EXPECT_NE(power.Value, 0);
        }
    }
    EXPECT_EQ(Power(std::numeric_limits<Extended>::max(), 1), std::numeric_limits<Extended>::max());
    // 2^-16384 (1 + 2^-50 ln 2), a denormal with 62 bits.
    EXPECT_EQ(Power(2, -Below(16384)), 0x2.00000000000058cp-16385_X);
}

// Within -L..L every result is representable, the smallest as denormals.
TEST(Power, TinyResultsNearTheBottomOfTheRange) {
    const Extended tiny = Power(10, -4931.5_X);
    EXPECT_GT(tiny, 0);
    EXPECT_LT(tiny, std::numeric_limits<Extended>::min());
    EXPECT_GT(Power(10, -4900), 0);
}

TEST(AntiLog, TheFirstArgumentIsTheBase) {
    EXPECT_EQ(AntiLog(2, 3), 8);
    EXPECT_EQ(AntiLog(3, 2), 9);
    EXPECT_LE(Ulps(AntiLog(10, -2), 0.01_X), 1);
    EXPECT_EQ(AntiLog(0, -2), 0);
}

TEST(CommonLog, KnownValues) {
    const Known cases[] = {
        {1, 0},
        {10, 1},
        {100, 2},
        {1000, 3},
        {1E20_X, 20},
        {1E27_X, 27},
        {1E-27_X, -27},
        {0.1_X, -1},
        {0.001_X, -3},
        {1E-30_X, -30},
        {2, 0.30102999566398119521373889472449302677_X},
        {5E7_X, 7.69897000433601880478626110527550697323_X},
        {1E4000_X, 4000},
        {1E-4000_X, -4000},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.Argument));
        EXPECT_LE(Ulps(CommonLog(c.Argument), c.Expected), 1);
    }
}

// Arguments on which the secant iteration with the original guesses
// cycled, divided by zero, or settled on a wrong value.
TEST(CommonLog, ArgumentsThatOnceFailed) {
    const Extended arguments[] = {0xc.abf216e818ade0ep-1_X,  // cycled through four iterates
                                  3436.90498800767622911_X,  // equal residuals
                                  9758118.988_X,             // settled on 6
                                  7.93E6_X,
                                  Below(1E7_X),
                                  Below(5E7_X),
                                  5E7_X,
                                  1E8_X,
                                  1E-26_X,
                                  std::numeric_limits<Extended>::max(),
                                  std::numeric_limits<Extended>::denorm_min()};
    for (const Extended x : arguments) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_LE(Ulps(CommonLog(x), host::log10(x)), 2);
    }
}

TEST(CommonLog, RefusesZeroAndNegativeNumbers) {
    const Extended refused[] = {0.0_X, -0.0_X, -1E-4950_X,
                                -1,   -1000, -std::numeric_limits<Extended>::max()};
    for (const Extended x : refused) EXPECT_EQ(CommonLog(x), -1000.0_X);
}

TEST(CommonLog, NearOneKeepsItsRelativePrecision) {
    EXPECT_EQ(CommonLog(1.0_X), 0.0_X);
    const Extended nearOne[] = {Above(1.0_X), Below(1.0_X), 1.0000001_X, 0.9999999_X};
    for (const Extended x : nearOne) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_LE(Ulps(CommonLog(x), host::log10(x)), 2);
    }
}

TEST(Hyperbolic, ExactValuesAtZero) {
    EXPECT_EQ(HypCos(0.0_X), 1.0_X);
    EXPECT_EQ(HypSin(0.0_X), 0.0_X);
    EXPECT_EQ(HypTan(0.0_X), 0.0_X);
}

TEST(Hyperbolic, KnownValues) {
    EXPECT_LE(Ulps(HypCos(1.0_X), 1.54308063481524377847790562075706168_X), 1);
    EXPECT_LE(Ulps(HypSin(1.0_X), 1.17520119364380145688238185059560082_X), 1);
    EXPECT_LE(Ulps(HypTan(1.0_X), 0.76159415595576488811945828260479359_X), 1);
    EXPECT_EQ(HypTan(100.0_X), 1.0_X);
    EXPECT_EQ(HypTan(-100.0_X), -1.0_X);
    // Just below L the cosine is near the top of the range.
    EXPECT_GT(HypCos(L), 5E4931_X);
    EXPECT_GT(HypCos(-L), 5E4931_X);
}

// Tiny arguments: sinh x and tanh x are x there, not 0.
TEST(Hyperbolic, TinyArgumentsKeepTheirValue) {
    const Extended tiny[] = {1E-10_X, 0x1p-66_X, 1E-300_X,
                             std::numeric_limits<Extended>::denorm_min()};
    for (const Extended x : tiny) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(HypSin(x), x);
        EXPECT_EQ(HypTan(x), x);
        EXPECT_EQ(HypCos(x), 1.0_X);
    }
}

TEST(Hyperbolic, Symmetry) {
    const Extended arguments[] = {1E-20_X, 0.001_X, 0.5_X, 0.999_X, 1, 1.5_X, 7, 100, 5000, L};
    for (const Extended x : arguments) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(HypSin(-x), -HypSin(x));
        EXPECT_EQ(HypCos(-x), HypCos(x));
        EXPECT_EQ(HypTan(-x), -HypTan(x));
    }
}

TEST(Hypotenuse, KnownValues) {
    EXPECT_EQ(Hypotenuse(3, 4), 5);
    EXPECT_EQ(Hypotenuse(-3, 4), 5);
    EXPECT_EQ(Hypotenuse(3, -4), 5);
    EXPECT_EQ(Hypotenuse(0, 0), 0);
    EXPECT_EQ(Hypotenuse(5, 12), 13);
    EXPECT_EQ(Hypotenuse(1E2000_X, 0), 1E2000_X);
    EXPECT_LE(Ulps(Hypotenuse(1, 1), 1.41421356237309504880168872420969808_X), 4);
}

// Whole legs m^2 - n^2 and 2mn below 2^64 whose hypotenuse m^2 + n^2 is an
// odd number of 65 bits: exactly half way between two Extended numbers,
// it rounds to the even one, at every scale down to the bottom of the
// normal numbers.
TEST(Hypotenuse, HalfWayResultsRoundToEven) {
    struct Case {
        Extended A, B, Expected;  // Expected: the even neighbour of the exact m^2 + n^2
    };
    const Case cases[] = {
        {0xec9050f80afd48fdp0_X, 0xf84145caff49eb94p0_X, 0x156eb12f4f8b360c4p0_X},
        {0xfa55e7853f8f7a1fp0_X, 0xff4f7bdfcef9c020p0_X, 0x1659024535ae2c7e0p0_X},
        {0xe3be64075d76231fp0_X, 0xb64827f7d01bad48p0_X, 0x123b5633fceff7100p0_X},
        {0xef6ea24593b0f5a3p0_X, 0xef02b08dd65c1924p0_X, 0x1524f6877be2657e4p0_X},
        {0xf7f0653d73755f1dp0_X, 0x7c744ea459d960e4p0_X, 0x1156be2bb873891a4p0_X},
        {0xf262e2ff66a15253p0_X, 0xaf14317c3896239cp0_X, 0x12b012a36aa4cabb4p0_X},
    };
    for (const Case& c : cases) {
        for (const int scale : {0, -5000, 4000, -16445}) {
            SCOPED_TRACE(scale);
            const Extended a = host::ldexp(c.A, scale), b = host::ldexp(c.B, scale);
            EXPECT_EQ(Hypotenuse(a, b), host::ldexp(c.Expected, scale));
            EXPECT_EQ(Hypotenuse(-b, a), host::ldexp(c.Expected, scale));
        }
    }
}

TEST(Factorial, KnownValues) {
    struct Case {
        std::int32_t N;
        Extended Expected;
    };
    const Case cases[] = {
        {0, 1},
        {1, 1},
        {-5, 1},
        {std::numeric_limits<std::int32_t>::min(), 1},
        {2, 2},
        {5, 120},
        {20, 2432902008176640000.0_X},
        // 25! = 15511210043330985984000000, exact in Extended.
        {25, 15511210043330985984000000.0_X},
        {1701, -1000},
        {std::numeric_limits<std::int32_t>::max(), -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        EXPECT_EQ(Factorial(c.N), c.Expected);
    }
    // 1700! = 2.9989...E4755 lies well inside Extended.
    EXPECT_GT(Factorial(1700), 2.99E4755_X);
    EXPECT_LT(Factorial(1700), 3.00E4755_X);
}

// The overflow stops: the exponential beyond L on either side, and a
// square beyond the largest Extended.
TEST(MathKitDeathTest, OverflowStopsWith205) {
    EXPECT_RUNTIME_STOP(HypCos(12000.0_X), 205);
    EXPECT_RUNTIME_STOP(HypCos(-12000.0_X), 205);
    EXPECT_RUNTIME_STOP(HypSin(12000.0_X), 205);
    EXPECT_RUNTIME_STOP(HypSin(-12000.0_X), 205);
    EXPECT_RUNTIME_STOP(HypTan(12000.0_X), 205);
    EXPECT_RUNTIME_STOP(HypTan(-12000.0_X), 205);
    EXPECT_RUNTIME_STOP(HypCos(Above(L)), 205);
    EXPECT_RUNTIME_STOP(HypSin(-Above(L)), 205);
    EXPECT_RUNTIME_STOP(HypTan(Above(L)), 205);
    EXPECT_RUNTIME_STOP(Power(10, 5000), 205);
    EXPECT_RUNTIME_STOP(Power(10, -5000), 205);
    EXPECT_RUNTIME_STOP(Power(-10, 5001), 205);
    EXPECT_RUNTIME_STOP(AntiLog(10, 5000), 205);
    EXPECT_RUNTIME_STOP(Power(1E-4000_X, 3), 205);
    EXPECT_RUNTIME_STOP(Hypotenuse(1E2467_X, 0), 205);
    EXPECT_RUNTIME_STOP(Hypotenuse(0, -1E2467_X), 205);
    EXPECT_RUNTIME_STOP(Hypotenuse(8E2465_X, 8E2465_X), 205);
}

// An argument that is not a number has no inverse cosine, sine, tangent
// or hypotenuse: the invalid-operation stop, also for the x87's encodings
// that are no numbers (here an unnormal: exponent set, integer bit clear).
// An infinity has no tangent either.
TEST(MathKitDeathTest, NotANumberStopsWith207) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended infinity = std::numeric_limits<Extended>::infinity();
    const Extended unnormal = calculex::FromBits(0x4000000000000000ull, 0x3fff);
    for (const Extended x : {nan, unnormal}) {
        EXPECT_RUNTIME_STOP(ArcCos(x), 207);
        EXPECT_RUNTIME_STOP(ArcSin(x), 207);
        EXPECT_RUNTIME_STOP(Tangent(x), 207);
        EXPECT_RUNTIME_STOP(Hypotenuse(x, 1), 207);
        EXPECT_RUNTIME_STOP(Hypotenuse(0, x), 207);
    }
    EXPECT_RUNTIME_STOP(Tangent(infinity), 207);
    EXPECT_RUNTIME_STOP(Tangent(-infinity), 207);
}

// Everything that is not a stop runs with the traps on and stops nothing:
// the largest arguments that are accepted, squares that underflow, and
// the refusals.
TEST(MathKitDeathTest, AcceptedExtremesDoNotStop) {
    EXPECT_EXIT(
        {
            testing::EnableFaultStops();
            volatile Extended sink = 0;
            sink = HypCos(L) + HypSin(-L) + HypTan(L);
            sink = Power(10, -4931.5_X) + Power(10, 4932);
            sink = Hypotenuse(1E-2500_X, 0) + Hypotenuse(1E2465_X, 1E2465_X);
            sink = ArcCos(2) + ArcSin(-1) + CommonLog(0) + Factorial(1701) + Factorial(1700);
            sink = CommonLog(std::numeric_limits<Extended>::denorm_min());
            sink = Tangent(1E4000_X) + Tangent(Pi / 2);
            sink = Tangent(std::numeric_limits<Extended>::max()) +
                   Tangent(std::numeric_limits<Extended>::denorm_min());
            const Extended infinity = std::numeric_limits<Extended>::infinity();
            if (ArcCos(infinity) != -1000 || ArcSin(-infinity) != -1000) std::exit(1);
            if (Hypotenuse(infinity, 1) != infinity || Hypotenuse(3, -infinity) != infinity)
                std::exit(1);
            // An infinite side gives infinity whatever the other, even one
            // whose square would overflow.
            if (Hypotenuse(std::numeric_limits<Extended>::max(), infinity) != infinity ||
                Hypotenuse(-infinity, -std::numeric_limits<Extended>::max()) != infinity)
                std::exit(1);
            sink = Hypotenuse(0xf.fffffffffffffffp+8188_X, 1) +
                   Hypotenuse(0xb.504f333f9de6483p+8188_X, 0xb.504f333f9de6483p+8188_X);
            (void)sink;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace calculex::mathkit
