// SPDX-License-Identifier: MIT
// Every math kit function over the software Extended gives what it gives
// over the x87, bit for bit and flag for flag, and stops where it stops;
// the console's number reading and writing give the same values and texts.
// The same sources built twice in one program (KitsOnSoftware.cpp).
// CALCULEX_KIT_ARGUMENTS arguments per function (10^5 unless set;
// tests/README.md gives the long run). Only where the x87 is there.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtendedOperands.hpp"
#include "KitOutcome.hpp"
#include "KitsOnSoftware.hpp"
#include "NumberText.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/MathKit.hpp"
#include "calculex/Numbers.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && !CALCULEX_SOFT_EXTENDED

namespace {

using calculex::Extended;
using calculex::ExtendedBits;
using calculex::testing::Random;

// Calls the math kit and the number conversions over the x87 and over the software Extended with
// the same input and fails where the two differ. Values cross between the two builds as plain bits
// in SoftwareBits, so neither side handles the other's number type. For a kit function, Arguments
// draws the input, the test turns it into bits, and CallOnHardware and CallOnSoftware each return
// a value, flags and a stop code to compare. Reading and writing numbers are checked by two
// further tests that make their own texts and values.
SoftwareBits Of(Extended x) { return {calculex::BitsOf(x).Mantissa, calculex::BitsOf(x).SignExponent}; }
Extended Of(SoftwareBits bits) { return calculex::FromBits(bits.Mantissa, bits.SignExponent); }
Extended Of(ExtendedBits bits) { return calculex::FromBits(bits.Mantissa, bits.SignExponent); }
// Compares encodings rather than numbers, so a NaN matches itself and +0 does not match -0.
bool Same(SoftwareBits a, SoftwareBits b) {
    return a.Mantissa == b.Mantissa && a.SignExponent == b.SignExponent;
}
std::string Show(SoftwareBits bits) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, bits.SignExponent, bits.Mantissa);
    return text;
}

// Counts the draws per kit function, and also those of the reading and the writing test. Text that
// does not begin with a number reads as 0, and the loops then do not run.
std::uint64_t ArgumentCount() {
    const char* text = std::getenv("CALCULEX_KIT_ARGUMENTS");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 100000;
}

// Only Power, AntiLog and Hypotenuse look at b, and only Factorial at whole; the rest of the
// arguments are ignored. A new KitFunction needs a case here, ranges in Arguments and an entry in
// Functions.
Extended Call(KitFunction function, Extended a, Extended b, std::int32_t whole) {
    using namespace calculex::mathkit;
    switch (function) {
        case KitFunction::ArcCos: return ArcCos(a);
        case KitFunction::ArcSin: return ArcSin(a);
        case KitFunction::Tangent: return Tangent(a);
        case KitFunction::Power: return Power(a, b);
        case KitFunction::AntiLog: return AntiLog(a, b);
        case KitFunction::CommonLog: return CommonLog(a);
        case KitFunction::HypSin: return HypSin(a);
        case KitFunction::HypCos: return HypCos(a);
        case KitFunction::HypTan: return HypTan(a);
        case KitFunction::Hypotenuse: return Hypotenuse(a, b);
        case KitFunction::Factorial: return Factorial(whole);
    }
    // Reached only with a value outside the enumerators.
    return 0;
}

SoftwareOutcome CallOnHardware(KitFunction function, SoftwareBits a, SoftwareBits b, bool trapped) {
    // Factorial's argument travels in the low 32 bits of the significand; the other functions
    // ignore this number.
    const auto whole = static_cast<std::int32_t>(a.Mantissa);
    const Extended x = Of(a), y = Of(b);
    if (trapped) {
        // With the traps on, the outcome is a value and a stop code. The flags are given as 0, so
        // they say nothing about such a call.
        const calculex::mathkit::outcome::Outcome o =
            calculex::mathkit::outcome::Trapped([&] { return Call(function, x, y, whole); });
        return {Of(o.Value), 0, o.Stop};
    }
    namespace fp = calculex::fp;
    const std::uint16_t saved = fp::ControlWord();
    // 0x037F masks all six exceptions and sets 64-bit precision and rounding to nearest, so the
    // result does not depend on the control word the caller had.
    fp::SetControlWord(0x037F);
    fp::ClearFlags();
    const Extended value = Call(function, x, y, whole);
    // Read straight after the call, before the value is converted or the control word restored, so
    // that only the function's own flags are counted.
    const unsigned flags = fp::Flags();
    // Must come before the control word is restored: if that unmasks an exception whose flag is
    // still set, the next waiting x87 instruction traps.
    fp::ClearFlags();
    fp::SetControlWord(saved);
    return {Of(value), flags, 0};
}

// Arguments: most from where the function is used, the rest of every kind
// (special encodings, both ends of the range).
Extended Uniform(Random& random, long double low, long double high) {
    // The shift leaves 63 bits, which a long double holds exactly, and the scale makes them a
    // fraction from 0 to just under 1. A draw of 2^63 becomes 2^62 and then 0.5, so between -200
    // and 200 it gives 0.
    return low + (high - low) * static_cast<long double>(random.Next() >> 1) * 0x1p-63L;
}
// Picks the exponent evenly, both ends included, so small and large magnitudes come up equally
// often, which Uniform would not do. Spread(random, -64, -10) gives magnitudes from 2^-64 to just
// under 2^-9, with either sign.
Extended Spread(Random& random, int low, int high) {
    const int exponent = low + static_cast<int>(random.Below(static_cast<unsigned>(high - low + 1)));
    // Setting the top bit makes the significand that of a normal number, between 1 and 2.
    const Extended magnitude = calculex::FromBits(random.Next() | (1ull << 63),
                                                  static_cast<std::uint16_t>(16383 + exponent));
    return random.Below(2) ? -magnitude : magnitude;
}
Extended AnyOperand(Random& random) { return Of(calculex::testing::RandomOperand(random)); }

// Fills all three arguments with operands of every kind first, and one draw in eight (kind 0)
// keeps them. Otherwise the switch replaces those the function uses with values from ranges that
// suit it, by kind 1 to 7; the unused ones keep their random content.
void Arguments(KitFunction function, Random& random, Extended& a, Extended& b, std::int32_t& whole) {
    const unsigned kind = random.Below(8);
    a = AnyOperand(random);
    b = AnyOperand(random);
    whole = static_cast<std::int32_t>(random.Next());
    if (kind == 0) return;
    switch (function) {
        case KitFunction::ArcCos:
        case KitFunction::ArcSin:
            // Kinds 1 to 4 lie between -1 and 1. Kinds 5 to 7 lie within 2^-9 of 1 or -1, on
            // either side, so the edge of the domain is met from within and from without.
            if (kind < 5) a = Uniform(random, -1, 1);
            else a = (random.Below(2) ? 1 : -1) * (1 - Spread(random, -64, -10) * (random.Below(2) ? 1 : -1));
            break;
        case KitFunction::Tangent:
            // Kinds 1 to 3 are ordinary angles. Kinds 4 and 5 are multiples of half pi, off by a
            // relative 2^-66 to 2^-39, where a tangent is close to zero or to a pole and the
            // reduction of the angle loses the most digits. The others take magnitudes up to the
            // top of the range.
            if (kind < 4) a = Uniform(random, -10, 10);
            else if (kind < 6) a = static_cast<long double>(random.Below(100000)) * 1.57079632679489661923L *
                                       (1 + Spread(random, -66, -40));
            else a = Spread(random, -80, 16383);
            break;
        case KitFunction::Power:
        case KitFunction::AntiLog:
            if (kind < 3) {
                a = Spread(random, -100, 100);
                b = Uniform(random, -200, 200);
            } else if (kind < 5) {
                a = Spread(random, -16000, 16000);
                // Whole numbers from -32 to 31, zero among them.
                b = static_cast<long double>(static_cast<int>(random.Below(64)) - 32);
            } else if (kind < 7) {
                a = Uniform(random, 0, 20);
                b = Uniform(random, -5000, 5000);
            } else {
                // A number close to 1 paired with a large one: 1 + 2^-30 raised to 2^30 is about
                // e, so tiny errors in the logarithm show up in the result.
                a = 1 + Spread(random, -64, -20);
                b = Spread(random, 0, 80);
            }
            // From kind 5 on, AntiLog gets the two ranges the other way round, so in kind 7 it is
            // b that lies close to 1. Kinds 1 to 4 are the same for both functions.
            if (function == KitFunction::AntiLog && kind >= 5) std::swap(a, b);
            break;
        case KitFunction::CommonLog:
            // Kinds 4 and 5 stay between 0 and 2 and crowd around 1, where a logarithm passes
            // through zero and its relative error is hardest to keep small.
            if (kind < 4) a = Spread(random, -16400, 16383);
            else if (kind < 6) a = 1 + Spread(random, -64, -1);
            else a = Uniform(random, 0, 1000);
            break;
        case KitFunction::HypSin:
        case KitFunction::HypCos:
        case KitFunction::HypTan:
            // The exponential overflows the 80-bit format a little above 11356, so the range to
            // 11400 crosses that limit in both directions. Kinds 6 and 7 run from 2^-80 to just
            // under 32 in magnitude.
            if (kind < 4) a = Uniform(random, -50, 50);
            else if (kind < 6) a = Uniform(random, -11400, 11400);
            else a = Spread(random, -80, 4);
            break;
        case KitFunction::Hypotenuse:
            a = Spread(random, -16440, 16383);
            // Kinds 1 to 3 derive b from a by a factor between 2^-40 and 2^41, so that neither
            // square need vanish beside the other; in the rest the two sizes are unrelated.
            b = kind < 4 ? a * Spread(random, -40, 40) : Spread(random, -16440, 16383);
            break;
        case KitFunction::Factorial:
            // Kinds 1 to 4 give -5 to 1754, the last being the largest whole number whose
            // factorial fits the 80-bit format. Kinds 5 to 7 give -5 to 34. Larger arguments come
            // only from kind 0.
            whole = static_cast<std::int32_t>(random.Below(kind < 5 ? 1760 : 40)) - 5;
            break;
    }
}

struct Named {
    const char* Name;
    KitFunction Function;
};
// Each entry becomes a test of its own. Name also ends up in the test's name, so it may hold only
// letters, digits and underscores and must be unique.
const Named Functions[] = {
    {"ArcCos", KitFunction::ArcCos},       {"ArcSin", KitFunction::ArcSin},
    {"Tangent", KitFunction::Tangent},     {"Power", KitFunction::Power},
    {"AntiLog", KitFunction::AntiLog},     {"CommonLog", KitFunction::CommonLog},
    {"HypSin", KitFunction::HypSin},       {"HypCos", KitFunction::HypCos},
    {"HypTan", KitFunction::HypTan},       {"Hypotenuse", KitFunction::Hypotenuse},
    {"Factorial", KitFunction::Factorial},
};

class KitsOnBoth : public ::testing::TestWithParam<Named> {};

TEST_P(KitsOnBoth, SameBitsFlagsAndStops) {
    const Named& named = GetParam();
    // A fixed seed per function, so a failure returns on the next run and adding draws for one
    // function leaves the others' arguments alone.
    Random random{0x6B175EEDu + static_cast<std::uint64_t>(named.Function) * 7919};
    const std::uint64_t count = ArgumentCount();
    int failures = 0;
    for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
        Extended a, b;
        std::int32_t whole;
        Arguments(named.Function, random, a, b, whole);
        SoftwareBits x = Of(a), y = Of(b);
        // Packs the whole number the way CallOnHardware unpacks it: -5 becomes 0xFFFFFFFB in the
        // significand and is -5 again after the cast back to 32 bits.
        if (named.Function == KitFunction::Factorial) x = {static_cast<std::uint32_t>(whole), 0};
        // Every argument masked; one in sixteen also with the traps on.
        for (const bool trapped : {false, n % 16 == 0}) {
            const SoftwareOutcome hardware = CallOnHardware(named.Function, x, y, trapped);
            const SoftwareOutcome software = CallOnSoftware(named.Function, x, y, trapped);
            // Stop codes and flags must agree in any case; the value counts only where the call
            // did not stop.
            const bool same = hardware.Stop == software.Stop && hardware.Flags == software.Flags &&
                              (hardware.Stop != 0 || Same(hardware.Value, software.Value));
            if (!same) {
                ++failures;
                ADD_FAILURE() << named.Name << "(" << Show(x) << ", " << Show(y) << ")"
                              << (trapped ? " with the traps on" : "") << ": x87 "
                              << Show(hardware.Value) << " flags " << hardware.Flags << " stop "
                              << hardware.Stop << ", software " << Show(software.Value)
                              << " flags " << software.Flags << " stop " << software.Stop;
            }
            if (!trapped) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, KitsOnBoth, ::testing::ValuesIn(Functions),
                         [](const ::testing::TestParamInfo<Named>& info) {
                             return std::string(info.param.Name);
                         });

// Typed numbers: digits, points, exponents up to the limits, with the
// value each conversion gives; and every written form of random values.
TEST(NumbersOnBoth, ReadingGivesTheSameValues) {
    Random random{0x7E47u};
    const std::uint64_t count = ArgumentCount();
    int failures = 0;
    for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
        std::string text;
        if (random.Below(4) == 0) text += random.Below(2) ? "-" : "+";
        // One text in three may have up to 63 digits, far more than the 19 or so that a 64-bit
        // significand can hold, so rounding is put to work; the others have at most 21.
        const unsigned digits = random.Below(random.Below(3) == 0 ? 64 : 22);
        // May fall on digits or digits + 1, which the loop never reaches, and the text then has no
        // point. With 5 digits, 0 puts the point in front, while 5 and 6 leave it out.
        const unsigned point = random.Below(digits + 2);
        for (unsigned i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            text += static_cast<char>('0' + random.Below(10));
        }
        // No digits were drawn, so one is added to make a number of it.
        if (text.empty() || text == "-" || text == "+") text += "1";
        if (random.Below(2)) {
            const int exponent = static_cast<int>(random.Below(10000)) - 5000;
            // One exponent in eight is used in full, from -5000 to 4999, which goes past the
            // format's limits near 10^4932. The others are folded into -59 to 59: 4999 / 3 % 60 is
            // 46.
            text += "E" + std::to_string(random.Below(8) == 0 ? exponent : exponent / 3 % 60);
        }
        const calculex::console::numbers::RealReading hardware =
            calculex::fp::CallMasked([&] { return calculex::console::numbers::ParseReal(text); });
        SoftwareBits software{};
        const bool valid = ParseOnSoftware(text, software);
        // Both sides refusing the text counts as agreement; values are compared only when both
        // accept it.
        if (valid != hardware.Valid || (valid && !Same(Of(hardware.Value), software))) {
            ++failures;
            ADD_FAILURE() << text << ": x87 " << Show(Of(hardware.Value)) << ", software "
                          << Show(software);
        }
    }
}

TEST(NumbersOnBoth, WritingGivesTheSameTexts) {
    Random random{0x3817Eu};
    const std::uint64_t count = ArgumentCount();
    const int forms[][2] = {{5, 15}, {5, 5}, {8, 10}, {8, 8}, {0, 0}, {0, 18}, {26, -1}};
    int failures = 0;
    for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
        Extended x = AnyOperand(random);
        // Half of the values are redrawn between 2^-140 and 2^141 in magnitude, where the digits
        // written depend on the width and decimals asked for.
        if (random.Below(2)) x = Spread(random, -140, 140);
        // Values that are not arithmetic are passed over but still count towards n, so fewer texts
        // than count are compared.
        if (!calculex::mathkit::outcome::IsArithmetic(x)) continue;
        // The 7 is the number of rows in forms and has to change with it.
        const int* form = forms[random.Below(7)];
        const std::string hardware = calculex::fp::CallMasked(
            [&] { return calculex::console::FormatFixed(x, static_cast<std::int16_t>(form[0]),
                                                        static_cast<std::int16_t>(form[1])); });
        const std::string software = FormatOnSoftware(Of(x), form[0], form[1]);
        if (hardware != software) {
            ++failures;
            ADD_FAILURE() << Show(Of(x)) << " width " << form[0] << " decimals " << form[1]
                          << ": x87 \"" << hardware << "\", software \"" << software << "\"";
        }
    }
}

}  // namespace

#endif
