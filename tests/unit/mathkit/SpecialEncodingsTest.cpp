// SPDX-License-Identifier: MIT
// Every kit function on the 80-bit encodings that are not ordinary
// numbers: zeros, infinities, quiet and signalling NaNs, denormals, the
// x87's pseudo-denormals, and the encodings it does not support (unnormal,
// pseudo-infinity, pseudo-NaN). Each call must return, or stop with a stop
// its header documents, with the traps on (as a program runs) and with the
// traps off; the table gives what each one gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "KitOutcome.hpp"
#include "calculex/MathKit.hpp"
#include "HostLongDouble.hpp"

namespace calculex::mathkit {
namespace {

using outcome::FromBits;
using outcome::Outcome;

// What a call must give: Stop is the stop code with the traps on (0: it
// returns); the value is what it returns, with the traps off too.
enum class Value {
    Exact,     // Expected, exactly (the sign of a zero included)
    NaN,       // a NaN
    Argument,  // the argument itself, bit for bit
};

struct Case {
    const char* Name;
    Extended Argument;
    int Stop;
    Value Kind;
    Extended Expected = 0;  // for Exact; with the traps off also what a stop gives
};

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();
constexpr Extended Largest = std::numeric_limits<Extended>::max();

const Extended QuietNaN = FromBits(0x7FFF, 0xC000000000000000u);
const Extended QuietNaNWithPayload = FromBits(0xFFFF, 0xC000000000001234u);
const Extended SignallingNaN = FromBits(0x7FFF, 0x8000000000000001u);
const Extended PseudoDenormal = FromBits(0x0000, 0x8000000000000000u);     // 2^-16382
const Extended NegativePseudoDenormal = FromBits(0x8000, 0x8000000000000001u);
const Extended Unnormal = FromBits(0x3FFF, 0x4000000000000000u);
const Extended PseudoInfinity = FromBits(0x7FFF, 0x0000000000000000u);
const Extended PseudoNaN = FromBits(0xFFFF, 0x4000000000000000u);
constexpr Extended DenormMin = std::numeric_limits<Extended>::denorm_min();
constexpr Extended LargestDenormal = std::numeric_limits<Extended>::min() - DenormMin;

bool SameBits(Extended a, Extended b) {
    return outcome::SignExponentOf(a) == outcome::SignExponentOf(b) &&
           outcome::MantissaOf(a) == outcome::MantissaOf(b);
}

bool Matches(const Case& c, Extended value, bool trapped) {
    switch (c.Kind) {
        case Value::NaN:
            return host::isnan(value);
        case Value::Argument:
            return SameBits(value, c.Argument);
        case Value::Exact:
            break;
    }
    if (!trapped && c.Stop == 207) return host::isnan(value);
    return value == c.Expected && host::signbit(value) == host::signbit(c.Expected);
}

template <class F>
void Check(const char* function, const std::vector<Case>& cases, F call) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(function) + "(" + c.Name + ")");
        const Extended x = c.Argument;
        const Outcome on = outcome::Trapped([&] { return call(x); });
        EXPECT_EQ(on.Stop, c.Stop);
        if (c.Stop == 0) {
            EXPECT_TRUE(Matches(c, on.Value, true)) << static_cast<double>(on.Value);
        }
        const Outcome off = outcome::Untrapped([&] { return call(x); });
        EXPECT_EQ(off.Stop, 0);
        EXPECT_TRUE(Matches(c, off.Value, false)) << static_cast<double>(off.Value);
    }
}

// The cases that every function of one real argument takes alike: a quiet
// NaN comes back as itself, and every operation on a signalling NaN or an
// unsupported encoding is an invalid operation (207; a NaN with the traps
// off).
std::vector<Case> NotANumber() {
    return {{"quiet NaN", QuietNaN, 0, Value::Argument},
            {"quiet NaN with payload", QuietNaNWithPayload, 0, Value::Argument},
            {"signalling NaN", SignallingNaN, 207, Value::NaN},
            {"unnormal", Unnormal, 207, Value::NaN},
            {"pseudo-infinity", PseudoInfinity, 207, Value::NaN},
            {"pseudo-NaN", PseudoNaN, 207, Value::NaN}};
}

std::vector<Case> With(std::vector<Case> cases) {
    for (const Case& c : NotANumber()) cases.push_back(c);
    return cases;
}

// The cases the inverse functions and the tangent take alike: every NaN,
// quiet or signalling, and every unsupported encoding is an invalid
// operation (207; a NaN with the traps off).
std::vector<Case> AnyNaNStops(std::vector<Case> cases) {
    for (Case c : NotANumber()) {
        c.Stop = 207;
        c.Kind = Value::NaN;
        cases.push_back(c);
    }
    return cases;
}

TEST(SpecialEncodings, ArcCosAndArcSin) {
    const Extended halfPi = 0xc.90fdaa22168c235p-3_X;
    for (const bool sine : {false, true}) {
        Check(sine ? "ArcSin" : "ArcCos",
              AnyNaNStops({{"+inf", Infinity, 0, Value::Exact, -1000},
                           {"-inf", -Infinity, 0, Value::Exact, -1000},
                           {"largest", Largest, 0, Value::Exact, -1000},
                           {"-0", -0.0_X, 0, sine ? Value::Argument : Value::Exact, halfPi},
                           {"smallest denormal", DenormMin, 0,
                            sine ? Value::Argument : Value::Exact, halfPi},
                           // Taken as the number it stands for, 2^-16382.
                           {"pseudo-denormal", PseudoDenormal, 0, Value::Exact,
                            sine ? 0x1p-16382_X : halfPi}}),
              [sine](const Extended& x) { return sine ? ArcSin(x) : ArcCos(x); });
    }
}

TEST(SpecialEncodings, Tangent) {
    Check("Tangent",
          AnyNaNStops({{"+inf", Infinity, 207, Value::NaN},
                       {"-inf", -Infinity, 207, Value::NaN},
                       {"-0", -0.0_X, 0, Value::Argument},
                       {"denormal", -LargestDenormal, 0, Value::Argument},
                       {"pseudo-denormal", PseudoDenormal, 0, Value::Exact, 0x1p-16382_X}}),
          [](const Extended& x) { return Tangent(x); });
}

// Hypotenuse: each encoding as one side, with 3 as the other.
TEST(SpecialEncodings, Hypotenuse) {
    Check("Hypotenuse",
          AnyNaNStops({{"+inf", Infinity, 0, Value::Exact, Infinity},
                       {"-inf", -Infinity, 0, Value::Exact, Infinity},
                       {"-0", -0.0_X, 0, Value::Exact, 3},
                       {"denormal", LargestDenormal, 0, Value::Exact, 3},
                       {"pseudo-denormal", NegativePseudoDenormal, 0, Value::Exact, 3},
                       {"largest", Largest, 205, Value::Exact, Infinity}}),
          [](const Extended& x) { return Hypotenuse(x, 3); });
    // Beside an infinite side, every number gives infinity: the largest
    // too, whose square alone would stop the program.
    Check("Hypotenuse with +inf",
          AnyNaNStops({{"largest", Largest, 0, Value::Exact, Infinity},
                       {"-largest", -Largest, 0, Value::Exact, Infinity},
                       {"+inf", Infinity, 0, Value::Exact, Infinity},
                       {"denormal", LargestDenormal, 0, Value::Exact, Infinity}}),
          [](const Extended& x) { return Hypotenuse(x, Infinity); });
    // Beside the largest, whose square overflows: a side that is no number
    // stops with 207 all the same, before any square; a number, with 205.
    Check("Hypotenuse with the largest",
          AnyNaNStops({{"3", 3, 205, Value::Exact, Infinity},
                       {"-inf", -Infinity, 0, Value::Exact, Infinity}}),
          [](const Extended& x) { return Hypotenuse(Largest, x); });
}

TEST(SpecialEncodings, CommonLog) {
    // log10 of the smallest denormal, of 2^-16382 and of the largest
    // Extended, each rounded to Extended.
    const Extended logDenormMin = -0x9.ab38198428ff9d1p+9_X;
    const Extended logPseudoDenormal = -0x9.a1bc98027a81919p+9_X;
    const Extended logLargest = 0x9.a209a84fbcff799p+9_X;
    Check("CommonLog",
          With({{"+0", 0.0_X, 0, Value::Exact, -1000},
                {"-0", -0.0_X, 0, Value::Exact, -1000},
                {"+inf", Infinity, 0, Value::Exact, Infinity},
                {"-inf", -Infinity, 0, Value::Exact, -1000},
                {"smallest denormal", DenormMin, 0, Value::Exact, logDenormMin},
                {"negative denormal", -LargestDenormal, 0, Value::Exact, -1000},
                {"pseudo-denormal", PseudoDenormal, 0, Value::Exact, logPseudoDenormal},
                {"negative pseudo-denormal", NegativePseudoDenormal, 0, Value::Exact, -1000},
                {"largest", Largest, 0, Value::Exact, logLargest}}),
          [](const Extended& x) { return CommonLog(x); });
}

TEST(SpecialEncodings, HypCos) {
    Check("HypCos",
          With({{"-0", -0.0_X, 0, Value::Exact, 1},
                {"+inf", Infinity, 205, Value::Exact, Infinity},
                {"-inf", -Infinity, 205, Value::Exact, Infinity},
                {"denormal", -LargestDenormal, 0, Value::Exact, 1},
                {"pseudo-denormal", NegativePseudoDenormal, 0, Value::Exact, 1},
                {"largest", Largest, 205, Value::Exact, Infinity}}),
          [](const Extended& x) { return HypCos(x); });
}

TEST(SpecialEncodings, HypSin) {
    Check("HypSin",
          With({{"-0", -0.0_X, 0, Value::Argument},
                {"+inf", Infinity, 205, Value::Exact, Infinity},
                {"-inf", -Infinity, 205, Value::Exact, -Infinity},
                {"denormal", -LargestDenormal, 0, Value::Argument},
                {"smallest denormal", DenormMin, 0, Value::Argument},
                {"pseudo-denormal", PseudoDenormal, 0, Value::Exact, 0x1p-16382_X},
                {"-largest", -Largest, 205, Value::Exact, -Infinity}}),
          [](const Extended& x) { return HypSin(x); });
}

TEST(SpecialEncodings, HypTan) {
    // Beyond L the overflow stop fires; with the traps off tanh is +-1.
    Check("HypTan",
          With({{"-0", -0.0_X, 0, Value::Argument},
                {"+inf", Infinity, 205, Value::Exact, 1},
                {"-inf", -Infinity, 205, Value::Exact, -1},
                {"denormal", LargestDenormal, 0, Value::Argument},
                {"pseudo-denormal", NegativePseudoDenormal, 0, Value::Exact,
                 -(0x1p-16382_X + 0x1p-16445_X)},
                {"largest", Largest, 205, Value::Exact, 1}}),
          [](const Extended& x) { return HypTan(x); });
}

// A pseudo-denormal comes back from HypSin and HypTan as the normal number
// it stands for, in that number's own encoding (exponent field 1).
TEST(SpecialEncodings, PseudoDenormalsComeBackCanonical) {
    for (const Extended x : {PseudoDenormal, NegativePseudoDenormal}) {
        const Extended canonical =
            FromBits(outcome::SignExponentOf(x) | 1, outcome::MantissaOf(x));
        EXPECT_EQ(canonical, x);
        EXPECT_TRUE(SameBits(HypSin(x), canonical));
        EXPECT_TRUE(SameBits(HypTan(x), canonical));
    }
}

// Power and AntiLog: each encoding as the base with the exponents 2, 0.5
// and 0, and as the exponent with the bases 2, 0.5, 1, -2 and 0.
struct PowerCase {
    const char* Name;
    Extended Base, Exponent;
    int Stop;
    Value Kind;
    Extended Expected = 0;
};

TEST(SpecialEncodings, PowerAndAntiLog) {
    std::vector<PowerCase> cases = {
        // The zero-base rule and the zero-exponent rule come first.
        {"0 ^ +inf", 0, Infinity, 0, Value::Exact, 0},
        {"0 ^ NaN", 0, QuietNaN, 0, Value::Exact, 0},
        {"denormal ^ -2", LargestDenormal, -2, 0, Value::Exact, 0},
        {"pseudo-denormal ^ 2", PseudoDenormal, 2, 0, Value::Exact, 0},
        {"-0 ^ -1", -0.0_X, -1, 0, Value::Exact, 0},
        {"NaN ^ 0", QuietNaN, 0, 0, Value::Exact, 1},
        {"+inf ^ denormal", Infinity, DenormMin, 0, Value::Exact, 1},
        {"2 ^ pseudo-denormal", 2, NegativePseudoDenormal, 0, Value::Exact, 1},
        // Then a quiet NaN gives itself.
        {"NaN ^ 2", QuietNaN, 2, 0, Value::Argument},
        {"2 ^ NaN", 2, QuietNaNWithPayload, 0, Value::NaN},
        // Infinities make e ln |b| infinite: the overflow stop, on either
        // side; with the traps off the power itself (0 below -L).
        {"+inf ^ 2", Infinity, 2, 205, Value::Exact, Infinity},
        {"+inf ^ -1", Infinity, -1, 205, Value::Exact, 0},
        {"-inf ^ 3", -Infinity, 3, 205, Value::Exact, -Infinity},
        {"2 ^ +inf", 2, Infinity, 205, Value::Exact, Infinity},
        {"2 ^ -inf", 2, -Infinity, 205, Value::Exact, 0},
        {"0.5 ^ +inf", 0.5_X, Infinity, 205, Value::Exact, 0},
        // Below -L the stop as well; with the traps off the rounded power.
        {"0.5 ^ largest", 0.5_X, Largest, 205, Value::Exact, 0},
        {"2 ^ -16445", 2, -16445, 205, Value::Exact, DenormMin},
        {"2 ^ -16446", 2, -16446, 205, Value::Exact, 0},
        {"2 ^ -16445.5", 2, -16445.5_X, 205, Value::Exact, DenormMin},
        {"10 ^ -4940", 10, -4940, 205, Value::Exact, 0x663278e62p-16445_X},
        {"largest ^ 2", Largest, 2, 205, Value::Exact, Infinity},
        {"2 ^ largest", 2, Largest, 205, Value::Exact, Infinity},
        // ... except for the base 1, whose power is 1 for every exponent.
        {"1 ^ +inf", 1, Infinity, 0, Value::Exact, 1},
        {"1 ^ -largest", 1, -Largest, 0, Value::Exact, 1},
        // A negative base with an exponent that is not a whole number below
        // 2147483647 in size: 0.
        {"-inf ^ 0.5", -Infinity, 0.5_X, 0, Value::Exact, 0},
        {"-2 ^ +inf", -2, Infinity, 0, Value::Exact, 0},
        {"-2 ^ -largest", -2, -Largest, 0, Value::Exact, 0},
        // Invalid encodings in either place.
        {"signalling NaN ^ 2", SignallingNaN, 2, 207, Value::NaN},
        {"0 ^ signalling NaN", 0, SignallingNaN, 207, Value::NaN},
        {"unnormal ^ 0", Unnormal, 0, 207, Value::NaN},
        {"2 ^ pseudo-infinity", 2, PseudoInfinity, 207, Value::NaN},
        {"pseudo-NaN ^ 1", PseudoNaN, 1, 207, Value::NaN},
    };
    for (const PowerCase& c : cases) {
        for (const bool anti : {false, true}) {
            SCOPED_TRACE(std::string(anti ? "AntiLog " : "Power ") + c.Name);
            const Extended base = c.Base, exponent = c.Exponent;
            auto call = [&] { return anti ? AntiLog(base, exponent) : Power(base, exponent); };
            const Case expected{c.Name, c.Kind == Value::Argument ? base : 0, c.Stop, c.Kind,
                                c.Expected};
            const Outcome on = outcome::Trapped(call);
            EXPECT_EQ(on.Stop, c.Stop);
            if (c.Stop == 0) {
                EXPECT_TRUE(Matches(expected, on.Value, true));
            }
            const Outcome off = outcome::Untrapped(call);
            EXPECT_TRUE(Matches(expected, off.Value, false)) << static_cast<double>(off.Value);
        }
    }
}

// Factorial takes a 32-bit integer: every one returns.
TEST(SpecialEncodings, Factorial) {
    const std::int32_t arguments[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1700, 1701,
                                      std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t n : arguments) {
        SCOPED_TRACE(n);
        EXPECT_EQ(outcome::Trapped([n] { return Factorial(n); }).Stop, 0);
    }
}

}  // namespace
}  // namespace calculex::mathkit
