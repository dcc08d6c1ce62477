// SPDX-License-Identifier: MIT
// The long numbers of the accurate paths against MPFR: every operation
// within its stated bound of the exact result, and the rounding to
// Extended exact, denormals, ties and the top of the range included.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "HostLongDouble.hpp"
#include "WideNumber.hpp"

namespace calculex::mathkit::internal {
namespace {

constexpr int Limbs = 4;
using Wide = WideNumber<Limbs>;

// An MPFR number exactly equal to a wide number.
struct Exact {
    mpfr_t Value;
    explicit Exact(const Wide& x) {
        mpfr_init2(Value, 64 * Limbs + 64);
        mpfr_set_ui(Value, 0, MPFR_RNDN);
        mpfr_t limb;
        mpfr_init2(limb, 64);
        for (int i = 0; i < Limbs; ++i) {
            mpfr_mul_2ui(Value, Value, 64, MPFR_RNDN);
            mpfr_set_uj(limb, x.Limbs[i], MPFR_RNDN);
            mpfr_add(Value, Value, limb, MPFR_RNDN);
        }
        mpfr_clear(limb);
        mpfr_mul_2si(Value, Value, x.Exponent - 64 * Limbs, MPFR_RNDN);
        if (x.Negative) mpfr_neg(Value, Value, MPFR_RNDN);
    }
    Exact(const Exact&) = delete;
    ~Exact() { mpfr_clear(Value); }
};

Wide Draw(std::mt19937_64& random, int exponentSpread) {
    Wide x;
    for (auto& limb : x.Limbs) limb = random();
    // Runs of ones and zeros, where carries and cancellations happen.
    if (random() % 4 == 0) x.Limbs[1] = x.Limbs[2] = ~std::uint64_t{0};
    if (random() % 4 == 0) x.Limbs[2] = x.Limbs[3] = 0;
    x.Limbs[0] |= std::uint64_t{1} << 63;
    x.Negative = random() % 2 != 0;
    x.Exponent = static_cast<int>(random() % (2 * exponentSpread + 1)) - exponentSpread;
    return x;
}

// |computed - exact| < bound ulps of computed, and computed normalized.
void ExpectWithin(const Wide& computed, mpfr_t exact, double bound) {
    if (IsZero(computed)) {
        EXPECT_TRUE(mpfr_zero_p(exact));
        return;
    }
    EXPECT_NE(computed.Limbs[0] >> 63, 0u);
    Exact value(computed);
    mpfr_t difference;
    mpfr_init2(difference, 1024);
    mpfr_sub(difference, value.Value, exact, MPFR_RNDN);
    mpfr_mul_2si(difference, difference, 64 * Limbs - computed.Exponent, MPFR_RNDN);
    EXPECT_LT(mpfr_get_d(difference, MPFR_RNDN) * (mpfr_sgn(difference) < 0 ? -1 : 1), bound);
    mpfr_clear(difference);
}

TEST(WideNumber, OperationsStayWithinTheirBound) {
    std::mt19937_64 random(2027);
    mpfr_t exact;
    mpfr_init2(exact, 4096);
    for (int i = 0; i < 20000; ++i) {
        const Wide a = Draw(random, 300);
        // Close exponents too, where subtraction cancels.
        Wide b = Draw(random, 300);
        if (i % 3 == 0) b.Exponent = a.Exponent + static_cast<int>(random() % 3) - 1;
        if (i % 7 == 0) {
            b = a;
            b.Negative = !a.Negative;
            b.Limbs[Limbs - 1] ^= random() & 0xFF;
        }
        const Exact x(a), y(b);
        mpfr_add(exact, x.Value, y.Value, MPFR_RNDN);
        ExpectWithin(Add(a, b), exact, 2);
        mpfr_sub(exact, x.Value, y.Value, MPFR_RNDN);
        ExpectWithin(Subtract(a, b), exact, 2);
        mpfr_mul(exact, x.Value, y.Value, MPFR_RNDN);
        ExpectWithin(Multiply(a, b), exact, 1);
        mpfr_div(exact, x.Value, y.Value, MPFR_RNDN);
        ExpectWithin(Divide(a, b), exact, 1);
        const std::uint64_t m = random() >> (random() % 64);
        if (m != 0) {
            mpfr_t factor;
            mpfr_init2(factor, 64);
            mpfr_set_uj(factor, m, MPFR_RNDN);
            mpfr_mul(exact, x.Value, factor, MPFR_RNDN);
            ExpectWithin(MultiplySmall(a, m), exact, 1);
            mpfr_div(exact, x.Value, factor, MPFR_RNDN);
            mpfr_clear(factor);
            ExpectWithin(DivideSmall(a, m), exact, 1);
        }
        if (HasFailure()) {
            ADD_FAILURE() << "at draw " << i;
            break;
        }
    }
    mpfr_clear(exact);
}

// MPFR's rounding to the bits that Extended keeps at the value's
// magnitude: 64, fewer among the denormals (whose last place is 2^-16445).
Extended Rounded(mpfr_srcptr value) {
    if (mpfr_zero_p(value)) return mpfr_signbit(value) ? -0.0_X : 0.0_X;
    const long exponent = mpfr_get_exp(value);  // value = 0.1... 2^exponent
    const long bits = std::min(64L, exponent + 16445);
    const bool negative = mpfr_signbit(value) != 0;
    if (bits < 0) return negative ? -0.0_X : 0.0_X;
    if (bits == 0) {  // between half the smallest denormal and the smallest
        const bool half = mpfr_cmp_si_2exp(value, negative ? -1 : 1, -16446) == 0;
        const Extended magnitude = half ? 0 : 0x1p-16445_X;
        return negative ? -magnitude : magnitude;
    }
    mpfr_t rounded;
    mpfr_init2(rounded, bits);
    mpfr_set(rounded, value, MPFR_RNDN);
    const Extended result = testing::Narrow(mpfr_get_exp(rounded) > 16384
                                                ? (negative ? -1 : 1) * __builtin_infl()
                                                : mpfr_get_ld(rounded, MPFR_RNDN));
    mpfr_clear(rounded);
    return result;
}

bool SameBits(Extended a, Extended b) {
    const ExtendedBits x = BitsOf(a), y = BitsOf(b);
    return x.Mantissa == y.Mantissa && x.SignExponent == y.SignExponent;
}

TEST(WideNumber, RoundsToTheNearestExtended) {
    std::mt19937_64 random(1701);
    // Exponents about the top of the range, the normal range and the
    // denormals down to below half the smallest.
    const int centres[] = {0, 16384, -16381, -16400, -16444, -16445, -16446};
    for (const int centre : centres) {
        for (int i = 0; i < 4000; ++i) {
            Wide x = Draw(random, 0);
            x.Exponent = centre + static_cast<int>(random() % 5) - 2;
            // Ties and near ties at the rounding bit of a normal result.
            if (i % 5 == 0) {
                x.Limbs[1] = std::uint64_t{1} << 63;
                x.Limbs[2] = x.Limbs[3] = 0;
            }
            if (i % 5 == 1) x.Limbs[1] = ~std::uint64_t{0};
            const Exact value(x);
            const Extended expected = Rounded(value.Value);
            const Extended actual = RoundNearest(x);
            ASSERT_TRUE(SameBits(actual, expected))
                << "exponent " << x.Exponent << " draw " << i << ": " << static_cast<double>(actual)
                << " against " << static_cast<double>(expected);
        }
    }
}

TEST(WideNumber, RoundsOnlyWhatTheErrorCannotChange) {
    // 1 + 2^-64 is the midpoint between 1 and its successor: within any
    // error the rounding is undecided; 1 + 2^-64 + 2^-70 with an error
    // below 2^-70 is decided upward.
    Wide x = WideFromInteger<Limbs>(1);
    Extended result = 0;
    Wide midpoint = x;
    midpoint.Limbs[1] = std::uint64_t{1} << 63;  // 0.1000...0 1 * 2^1: 1 + 2^-64
    EXPECT_FALSE(RoundIfDecided(midpoint, 1, result));
    Wide above = midpoint;
    above.Limbs[1] |= std::uint64_t{1} << 57;  // + 2^-70
    ASSERT_TRUE(RoundIfDecided(above, 1000, result));
    EXPECT_TRUE(SameBits(result, 1 + 0x1p-63_X));
    // An exact Extended stays itself while the error stays short of the
    // midpoints; just below a power of two the midpoint lies half as far.
    ASSERT_TRUE(RoundIfDecided(WideFromExtended<Limbs>(2), std::uint64_t{1} << 60, result));
    EXPECT_TRUE(SameBits(result, 2));
    Wide belowTwo;  // 2 - 2^-64 + 2^-230: 65 ones, then a one at bit 231
    belowTwo.Exponent = 1;
    belowTwo.Limbs[0] = ~std::uint64_t{0};
    belowTwo.Limbs[1] = std::uint64_t{1} << 63;
    belowTwo.Limbs[3] = std::uint64_t{1} << 25;
    // A unit of the last place is 2^-255: 2^-230 is 2^25 of them.
    EXPECT_FALSE(RoundIfDecided(belowTwo, std::uint64_t{1} << 26, result));
    ASSERT_TRUE(RoundIfDecided(belowTwo, std::uint64_t{1} << 23, result));
    EXPECT_TRUE(SameBits(result, 2));
    // The smallest denormal and its negative, there and back.
    EXPECT_TRUE(SameBits(RoundNearest(WideFromExtended<Limbs>(-0x1p-16445_X)), -0x1p-16445_X));
    EXPECT_TRUE(SameBits(RoundNearest(WideFromExtended<Limbs>(0x1p-16445_X)), 0x1p-16445_X));
}

}  // namespace
}  // namespace calculex::mathkit::internal
