// SPDX-License-Identifier: MIT
// WriteFixed's text against an exact oracle on random Extended values over
// the whole range, subnormals, exact ties at the 18th significant digit and
// at the last decimal, and values next to powers of ten.
//
// The oracle works from the exact binary value with MPFR: its 18 correctly
// rounded (ties to even) significant digits, then the decimal rounding (ties
// away from zero) as whole-number arithmetic in GMP on D * 10^(E - 17).
//
// CALCULEX_ORACLE_COUNT sets the number of values (1000000 by default);
// CALCULEX_ORACLE_SEED the seed.

#include <limits>
#include <gmp.h>
#include <mpfr.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "NumberText.hpp"
#include "calculex/Numbers.hpp"
#include "HostLongDouble.hpp"

namespace calculex::console {
namespace {

// ---- The oracle ---------------------------------------------------------------

struct Oracle {
    mpz_t digits;  // D, the 18 significant digits as a whole number
    // The power of ten of the first digit, so the value is D * 10^(exponent - 17). For 1.5, D is
    // 150000000000000000 and the exponent is 0.
    long exponent = 0;
    bool negative = false;
    // Working numbers reused by the methods below. DivideRoundingAway leaves its result in
    // quotient, where ExponentForm and FixedForm pick it up, so a later call overwrites an earlier
    // result.
    mpz_t scratch, quotient, remainder, divisor;
    Oracle() {
        // The argument list must end with a null pointer, here and in mpz_clears. The object owns
        // the memory of these numbers, so each test uses one Oracle in place and does not copy it.
        mpz_inits(digits, scratch, quotient, remainder, divisor, nullptr);
    }
    ~Oracle() { mpz_clears(digits, scratch, quotient, remainder, divisor, nullptr); }

    // Sets the sign, digits and exponent that Format reads, so it must run before Format for each
    // new value.
    void Take(Extended value) {
        negative = host::signbit(value);
        const Extended magnitude = host::fabs(value);
        // Zero and subnormal values are taken as zero digits with exponent 0. The sign was read
        // beforehand and is kept, so a negative one still prints with a minus.
        if (magnitude < std::numeric_limits<Extended>::min()) {
            mpz_set_ui(digits, 0);
            exponent = 0;
            return;
        }
        mpfr_t exact;
        // 64 bits is the width of the Extended significand, so the conversion loses nothing and
        // the decimal digits below are rounded just once.
        mpfr_init2(exact, 64);
        mpfr_set_ld(exact, testing::Wide(magnitude), MPFR_RNDN);  // exact: same precision
        mpfr_exp_t decimalExponent = 0;
        char* text = mpfr_get_str(nullptr, &decimalExponent, 10, 18, exact, MPFR_RNDN);
        mpz_set_str(digits, text, 10);
        // MPFR places the decimal point before the first digit, so 1 comes back as 0.1 * 10^1.
        // Subtracting 1 gives the exponent of the first digit itself.
        exponent = static_cast<long>(decimalExponent) - 1;
        mpfr_free_str(text);
        mpfr_clear(exact);
    }

    // numerator / 10^power rounded half away from zero, into quotient.
    void DivideRoundingAway(const mpz_t numerator, unsigned long power) {
        mpz_ui_pow_ui(divisor, 10, power);
        mpz_tdiv_qr(quotient, remainder, numerator, divisor);
        // Doubling the remainder compares it with half the divisor without fractions. For 25 / 10
        // the remainder 5 doubles to 10, which reaches the divisor, and 2 becomes 3; for 24 / 10
        // it doubles to 8 and 2 stays. The numerator is not negative, since the sign is kept
        // apart.
        mpz_mul_2exp(remainder, remainder, 1);
        if (mpz_cmp(remainder, divisor) >= 0) mpz_add_ui(quotient, quotient, 1);
    }

    static std::string Decimal(const mpz_t whole) {
        char* text = mpz_get_str(nullptr, 10, whole);
        std::string result = text;
        void (*release)(void*, std::size_t);
        // GMP allocated the text with its own allocator, so it is released with the matching
        // function, which also takes the size including the final zero byte.
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, std::strlen(text) + 1);
        return result;
    }

    std::string ExponentForm(int count) {
        // A local copy, because a carry may raise it while the member must stay as it is for
        // further Format calls on the same value.
        long shownExponent = exponent;
        DivideRoundingAway(digits, static_cast<unsigned long>(18 - count));
        mpz_ui_pow_ui(scratch, 10, static_cast<unsigned long>(count));
        // Rounding can carry into an extra digit. With D all nines and count 2, the quotient
        // becomes 100, so it is set back to 10 and the exponent goes up by one.
        if (mpz_cmp(quotient, scratch) >= 0) {
            mpz_ui_pow_ui(quotient, 10, static_cast<unsigned long>(count - 1));
            ++shownExponent;
        }
        std::string shown = Decimal(quotient);
        // This matters for zero, whose single digit is widened to count zeros. The carry step
        // above ensures the text is not longer than count, so the subtraction cannot wrap.
        shown.insert(0, static_cast<std::size_t>(count) - shown.size(), '0');
        std::string text = negative ? "-" : " ";
        text += shown[0];
        if (count > 1) text += "." + shown.substr(1);
        char tail[32];
        std::snprintf(tail, sizeof tail, "E%c%04ld", shownExponent < 0 ? '-' : '+',
                      std::labs(shownExponent));
        return text + tail;
    }

    std::string FixedForm(int decimals) {
        // Scaling D * 10^(exponent - 17) by 10^decimals gives units of the last decimal. For 2.5
        // with no decimals the shift is -17, and the division rounds the tie away from zero to 3.
        const long shift = exponent - 17 + decimals;
        if (shift >= 0) {
            mpz_ui_pow_ui(scratch, 10, static_cast<unsigned long>(shift));
            mpz_mul(quotient, digits, scratch);
        } else {
            DivideRoundingAway(digits, static_cast<unsigned long>(-shift));
        }
        // quotient is the value in units of the last decimal.
        std::string units = Decimal(quotient);
        // Small values need leading zeros so that a digit remains before the point: 0.05 with two
        // decimals has units 5, is padded to 005 and is shown as 0.05.
        if (units.size() < static_cast<std::size_t>(decimals) + 1) {
            units.insert(0, static_cast<std::size_t>(decimals) + 1 - units.size(), '0');
        }
        // The minus stays even if all digits round to zero, so -0.001 with two decimals is -0.00.
        // Unlike the exponent form, a positive number gets no leading blank.
        std::string text = negative ? "-" : "";
        text += units.substr(0, units.size() - static_cast<std::size_t>(decimals));
        if (decimals > 0) text += "." + units.substr(units.size() - static_cast<std::size_t>(decimals));
        return text;
    }

    std::string Format(int width, int decimals) {
        std::string text;
        if (decimals < 0) {
            // The sign, the point and a four-digit exponent with its E and sign take 8 characters.
            // Width 26 thus leaves room for 18 digits, and a width below 10 still gives 2.
            text = ExponentForm(std::min(std::max(width - 8, 2), 18));
        } else if (exponent >= 36) {
            // From 1E36 upward the requested decimals are disregarded and the exponent form is
            // shown with all 18 digits.
            text = ExponentForm(18);
        } else {
            text = FixedForm(std::min(decimals, 18));
        }
        if (static_cast<int>(text.size()) < width) {
            // Padding goes on the left. Text longer than the width is left whole, so the width is
            // a minimum.
            text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
        }
        return text;
    }
};

// ---- The values -----------------------------------------------------------------

Extended FromBits(std::uint64_t mantissa, std::uint16_t signAndExponent) {
    // Starting from zeros gives any padding bytes beyond the ten that are used a defined value.
    unsigned char bytes[sizeof(Extended)] = {};
    // The layout is the little-endian x87 one: eight bytes of significand with an explicit leading
    // bit, then two bytes of sign and exponent.
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint64_t PowerOfFive(int power) {
    // The power must not exceed 27: 5^27 is about 7.45E18 and fits in 64 bits, while 5^28 does
    // not.
    std::uint64_t result = 1;
    while (power-- > 0) result *= 5;
    return result;
}

struct Sample {
    Extended Value;
    int TieDecimals;  // a decimals count at which Value is an exact tie, or -1
};

class Sampler {
public:
    explicit Sampler(std::uint64_t seed) : random(seed) {}

    Sample Next(std::uint64_t index) {
        // The index runs through the seven kinds in turn, so they get nearly equal shares whatever
        // the count.
        Sample sample = Draw(index % 7);
        if (random() & 1) sample.Value = -sample.Value;
        return sample;
    }

private:
    std::mt19937_64 random;

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    Sample Draw(std::uint64_t kind) {
        switch (kind) {
            case 0:  // any normal value
                // The leading significand bit must be set for a normal number. Exponent 0 is left
                // out because it marks subnormals, and 32767 because it marks infinities and NaNs.
                return {FromBits(random() | (1ULL << 63), static_cast<std::uint16_t>(Uniform(1, 32766))), -1};
            case 1:  // subnormals and the smallest normals
                if (random() & 1) return {FromBits(random() | (1ULL << 63), 1), -1};
                // Shifting by at least one clears the leading bit, as a subnormal requires. Larger
                // shifts reach the tiniest values and may give zero.
                return {FromBits(random() >> Uniform(1, 63), 0), -1};
            case 2:  // where the fixed form shows digits: about 1E-25 to 1E40
                return {FromBits(random() | (1ULL << 63), static_cast<std::uint16_t>(16383 + Uniform(-85, 133))), -1};
            case 3: {  // an exact tie at the 18th significant digit: T * 10^-p
                // with T = 5^q * r a 19-digit whole number ending in 5.
                const int q = Uniform(1, 27);
                const std::uint64_t five = PowerOfFive(q);
                // The bounds, rounded up and down, keep five * r between 10^18 and 10^19 - 1, so
                // that it has 19 digits. For q = 27 they leave just r = 1.
                const std::uint64_t low = (1000000000000000000ULL + five - 1) / five;
                const std::uint64_t high = (10000000000000000000ULL - 1) / five;
                if (low > high) return Draw(0);
                // An odd r makes T an odd multiple of 5, so it ends in 5. Setting the low bit can
                // overshoot high by one, hence the step back by 2.
                std::uint64_t r = std::uniform_int_distribution<std::uint64_t>(low, high)(random) | 1;
                if (r > high) r -= 2;
                const int p = Uniform(0, q);
                // T / 10^p equals 5^(q-p) * r / 2^p, so dividing by a power of two keeps the tie
                // exact. With q = p = 1 and r = 200000000000000001, the value is
                // 100000000000000000.5.
                const std::uint64_t odd = PowerOfFive(q - p) * r;
                return {host::ldexp(static_cast<Extended>(odd), -p), -1};
            }
            case 4: {  // an exact tie at the last decimal: odd / 2^j has
                // exactly j decimals, the last a 5.
                const int j = Uniform(1, 21);
                const std::uint64_t odd = (random() >> Uniform(0, 63)) | 1;
                // For odd = 5 and j = 1 this is 2.5, a tie at 0 decimals; for odd = 1 and j = 2 it
                // is 0.25, a tie at 1.
                return {host::ldexp(static_cast<Extended>(odd), -j), j - 1};
            }
            case 5: {  // next to a power of ten
                Extended value = host::pow(10.0_X, static_cast<Extended>(Uniform(-30, 40)));
                // Moves up to three representable values away from the power, towards zero for
                // negative steps and towards infinity for positive ones.
                for (int steps = Uniform(-3, 3); steps != 0; steps += steps < 0 ? 1 : -1) {
                    value = host::nextafter(value, steps < 0 ? 0.0_X : std::numeric_limits<Extended>::infinity());
                }
                return {value, -1};
            }
            default: {  // a short decimal, often next to a tie once in binary
                char text[40];
                // The digit 5 is appended to a random whole number: 13 with exponent -2 gives
                // 135e-2, or 1.35, which binary can only approximate and which lies just beside a
                // tie at one decimal.
                std::snprintf(text, sizeof text, "%llu5e%d",
                              static_cast<unsigned long long>(random() >> Uniform(4, 63)), Uniform(-25, 20));
                return {host::strtold(text, nullptr), -1};
            }
        }
    }
};

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    // An unset or empty variable gives the fallback. Text that does not start with a number is
    // read as 0.
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string Bits(Extended value) {
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &value, sizeof bytes);
    char text[32];
    // Printed from the highest byte down, so sign and exponent come before the significand: 1
    // appears as 3fff:8000000000000000.
    std::snprintf(text, sizeof text, "%02x%02x:%02x%02x%02x%02x%02x%02x%02x%02x", bytes[9], bytes[8],
                  bytes[7], bytes[6], bytes[5], bytes[4], bytes[3], bytes[2], bytes[1], bytes[0]);
    return text;
}

TEST(FormatFixedOracle, AgreesWithExactArithmeticOnRandomValues) {
    const std::uint64_t count = Setting("CALCULEX_ORACLE_COUNT", 1000000);
    const std::uint64_t seed = Setting("CALCULEX_ORACLE_SEED", 20261222);
    Sampler sampler(seed);
    Oracle oracle;
    // The formats have a generator of their own, so changing how they are drawn does not alter the
    // sequence of sampled values.
    std::mt19937_64 formats(seed + 1);
    std::uint64_t checked = 0;
    std::uint64_t mismatches = 0;
    for (std::uint64_t index = 0; index < count; ++index) {
        const Sample sample = sampler.Next(index);
        oracle.Take(sample.Value);
        // The same limit as in Oracle::Take, below which the oracle holds zero digits and has
        // nothing to compare with SignificantDigitsOf.
        if (host::fabs(sample.Value) >= std::numeric_limits<Extended>::min()) {
            // The 18 digits themselves, whichever way they were found.
            const numbers::SignificantDigits significant =
                numbers::SignificantDigitsOf(host::fabs(sample.Value));
            std::string digits;
            for (const auto digit : significant.Digits) digits += static_cast<char>('0' + digit);
            ++checked;
            // The count goes up for each mismatch, but details are printed for the first 20 alone,
            // so a broad failure stays readable and the total stays correct.
            if ((digits != Oracle::Decimal(oracle.digits) || significant.Exponent != oracle.exponent) &&
                ++mismatches <= 20) {
                ADD_FAILURE() << Bits(sample.Value) << ": digits " << digits << " E" << significant.Exponent
                              << ", expected " << Oracle::Decimal(oracle.digits) << " E" << oracle.exponent;
            }
        }
        std::vector<std::pair<int, int>> pairs = {{5, 15}, {5, 5}, {8, 10}, {8, 8}};
        // Widths run from 0 to 30 and decimals from 0 to 20, which goes past the limit of 18
        // decimals. The next pair asks for the exponent form with a random width.
        pairs.emplace_back(static_cast<int>(formats() % 31), static_cast<int>(formats() % 21));
        pairs.emplace_back(static_cast<int>(formats() % 31), -1);
        // Asks for the number of decimals at which this value is a tie, which the random pairs
        // would seldom hit.
        if (sample.TieDecimals >= 0) pairs.emplace_back(0, sample.TieDecimals);
        for (const auto& [width, decimals] : pairs) {
            const std::string text = FormatFixed(sample.Value, static_cast<std::int16_t>(width),
                                                 static_cast<std::int16_t>(decimals));
            const std::string expected = oracle.Format(width, decimals);
            ++checked;
            if (text != expected && ++mismatches <= 20) {
                ADD_FAILURE() << Bits(sample.Value) << " width " << width << " decimals " << decimals
                              << ": \"" << text << "\", expected \"" << expected << '"';
            }
        }
    }
    std::printf("%llu values, %llu texts and digit strings checked, %llu mismatches\n",
                static_cast<unsigned long long>(count), static_cast<unsigned long long>(checked),
                static_cast<unsigned long long>(mismatches));
    EXPECT_EQ(mismatches, 0u);
}

TEST(FormatFixedOracle, AgreesNextToEveryPowerOfTen) {
    // Every decimal exponent of the range, so every power of ten that the
    // digits are scaled with; two units either side, and halfway values.
    Oracle oracle;
    std::uint64_t mismatches = 0;
    // The ends are chosen so that both texts stay in the normal range: 5.55E-4932 is above the
    // smallest normal value and 1E4932 is below the largest finite one.
    for (int exponent = -4931; exponent <= 4932; ++exponent) {
        const std::string power = "1e" + std::to_string(exponent);
        const std::string middle = "5.55555555555555555e" + std::to_string(exponent - 1);
        for (const std::string& text : {power, middle}) {
            Extended value = host::strtold(text.c_str(), nullptr);
            for (int step = 0; step < 2; ++step) value = host::nextafter(value, 0.0_X);
            // After the two steps down, the five passes cover the value itself and two neighbours
            // on either side. The step upward sits in the loop header, so it follows the checks.
            for (int step = 0; step < 5; ++step, value = host::nextafter(value, std::numeric_limits<Extended>::infinity())) {
                oracle.Take(value);
                // Width 26 with -1 shows all 18 digits in exponent form. Width 5 with 15 decimals
                // takes the fixed form, until exponent 36 switches it over.
                for (const auto& [width, decimals] : {std::pair{26, -1}, std::pair{5, 15}}) {
                    const std::string got = FormatFixed(value, static_cast<std::int16_t>(width),
                                                        static_cast<std::int16_t>(decimals));
                    const std::string expected = oracle.Format(width, decimals);
                    if (got != expected && ++mismatches <= 20) {
                        ADD_FAILURE() << Bits(value) << " width " << width << " decimals " << decimals
                                      << ": \"" << got << "\", expected \"" << expected << '"';
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace calculex::console
