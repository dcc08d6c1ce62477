// SPDX-License-Identifier: MIT
// The software Extended gives the x87's bits and flags: every operation
// the toolkit uses, on every special operand against every other, and on
// random pairs (CALCULEX_IDENTITY_PAIRS of them per operation, 10^6 unless
// set; tests/README.md gives the long run). Only where the x87 is there to
// compare with.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "ExtendedOperands.hpp"
#include "calculex/Extended.hpp"

#if defined(__x86_64__) || defined(__i386__)

namespace {

using calculex::ExtendedBits;
using calculex::testing::Pairing;
using calculex::testing::Random;
using Soft = calculex::soft::Extended;
namespace soft = calculex::soft;

// Runs the same operation on the same 80-bit operands twice, once on the x87 and once in software,
// and fails where the two outcomes differ in bits or flags. A table pairs the two forms of an
// operation; Same turns one pair of encodings into both number types, calls both forms and reports
// a difference. The first two tests walk that table with fixed and with random operands, while the
// last two build their cases themselves. Flags live in state shared by all operations, the x87
// status word and soft::State, so they must be cleared just before an operation and read just
// after it.
long double Hardware(ExtendedBits bits) {
    long double x;
    // A long double takes 12 or 16 bytes but holds only 10 of value, so the padding is given a
    // fixed content first.
    std::memset(&x, 0, sizeof x);
    std::memcpy(&x, &bits.Mantissa, 8);
    // In memory the significand fills bytes 0 to 7 and the sign with the exponent bytes 8 and 9.
    // Copying bytes brings in any encoding as it is, unnormals and signalling NaNs included.
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.SignExponent, 2);
    return x;
}
ExtendedBits BitsOfHardware(long double x) {
    ExtendedBits bits;
    std::memcpy(&bits.Mantissa, &x, 8);
    // Only the ten bytes of value are taken, so the padding never takes part in a comparison.
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return bits;
}
Soft Software(ExtendedBits bits) { return Soft::FromFields(bits.Mantissa, bits.SignExponent); }

// The x87's exception flags are sticky: they stay set until cleared, so one left by an earlier
// operation would be counted for the next.
void ClearHardwareFlags() { asm volatile("fnclex"); }
unsigned HardwareFlags() {
    std::uint16_t word;
    asm volatile("fnstsw %0" : "=m"(word));
    // Bits 0 to 5 are the six exceptions: invalid, denormal, zero divide, overflow, underflow and
    // precision. The stack fault, the condition codes and the stack top above them are dropped, as
    // they say nothing about the result.
    return word & 0x3F;
}

// One outcome: 80-bit result (or a whole number, a double's bits) and flags.
struct Outcome {
    std::uint64_t Value;
    // Sign and exponent of an 80-bit result; it stays 0 for the results that OfWhole packs into
    // Value.
    std::uint16_t High;
    unsigned Flags;
    // Equality is by bits, not by number: +0 and -0 differ (High 0000 against 8000), and a NaN
    // equals another only with the same sign and payload.
    bool operator==(const Outcome&) const = default;
};

std::string Show(ExtendedBits bits) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, bits.SignExponent, bits.Mantissa);
    return text;
}
std::string Show(const Outcome& o) {
    char text[60];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64 " flags %02x", o.High, o.Value, o.Flags);
    return text;
}

// An operation on two operands (the second ignored by those on one), on
// the x87 and in software.
struct Operation {
    // Besides naming the operation in messages, its characters 0 and 2 seed the random test, so it
    // needs at least two characters; for "-a" character 2 is the terminating zero.
    const char* Name;
    Pairing Pairs;
    // Plain function pointers, so the lambdas in the table may capture nothing and get their
    // operands as parameters.
    Outcome (*Hardware)(long double, long double);
    Outcome (*Software)(Soft, Soft);
};

// Runs f between a clear and a read of the x87 flags. f has to finish the operation itself,
// storing its result, since whatever is computed after it returns is not counted.
template <class F>
Outcome OnHardware(F f) {
    ClearHardwareFlags();
    Outcome o = f();
    o.Flags = HardwareFlags();
    return o;
}
template <class F>
Outcome OnSoftware(F f) {
    // The whole state is replaced, not just the flags, so nothing an earlier operation left there
    // reaches this one.
    soft::State = {};
    Outcome o = f();
    o.Flags = soft::State.Flags;
    return o;
}

// The flags are 0 only until OnHardware fills them in. Moving an 80-bit value to or from memory
// raises no exception, so packing the result here adds none of its own.
Outcome Of(long double x) {
    const ExtendedBits bits = BitsOfHardware(x);
    return {bits.Mantissa, bits.SignExponent, 0};
}
Outcome Of(Soft x) { return {x.Mantissa, x.SignExponent, 0}; }
template <class T>
Outcome OfWhole(T x) {
    // Zeroed first because T may be narrower than the eight bytes: an int16 of -1 gives 0xFFFF
    // with the upper bytes 0, and true gives 1. T must not be wider than eight bytes.
    std::uint64_t value = 0;
    std::memcpy(&value, &x, sizeof x);
    return {value, 0, 0};
}

// The volatile copies keep the compiler from working out the result beforehand or moving the
// operation past the asm statements that clear and read the flags. Storing into r ends the
// operation while the flags are still being watched. Both copies are 80 bits wide, so they round
// nothing.
#define CALCULEX_BINARY(name, pairs, op)                                                    \
    Operation {                                                                             \
        name, pairs,                                                                        \
            [](long double a, long double b) {                                              \
                return OnHardware([&] {                                                     \
                    volatile long double va = a, vb = b;                                    \
                    volatile long double r = va op vb;                                      \
                    return Of(static_cast<long double>(r));                                 \
                });                                                                         \
            },                                                                              \
            [](Soft a, Soft b) { return OnSoftware([&] { return Of(a op b); }); }           \
    }
// Pairing::Sum often gives operands close in size, where a comparison depends on the last bits.
// The truth value travels as 0 or 1 in Value, and the flags are compared as for arithmetic, which
// matters with NaN operands.
#define CALCULEX_COMPARE(name, op)                                                          \
    Operation {                                                                             \
        name, Pairing::Sum,                                                                 \
            [](long double a, long double b) {                                              \
                return OnHardware([&] {                                                     \
                    volatile long double va = a, vb = b;                                    \
                    volatile bool r = va op vb;                                             \
                    return OfWhole(static_cast<bool>(r));                                   \
                });                                                                         \
            },                                                                              \
            [](Soft a, Soft b) { return OnSoftware([&] { return OfWhole(a op b); }); }      \
    }
// Serves double and float too: there the conversion rounds, and the volatile store of r keeps that
// rounding and its flags inside the watched stretch. The result is compared as raw bits, so a
// double of -0 shows as 8000000000000000.
#define CALCULEX_TO_WHOLE(name, T)                                                          \
    Operation {                                                                             \
        name, Pairing::Independent,                                                         \
            [](long double a, long double) {                                                \
                return OnHardware([&] {                                                     \
                    volatile long double va = a;                                            \
                    volatile T r = static_cast<T>(va);                                      \
                    return OfWhole(static_cast<T>(r));                                      \
                });                                                                         \
            },                                                                              \
            [](Soft a, Soft) { return OnSoftware([&] { return OfWhole(static_cast<T>(a)); }); } \
    }

// Both table-driven tests run through this list, so an entry added here is tried on the special
// operands and on random pairs alike.
const Operation Operations[] = {
    CALCULEX_BINARY("a + b", Pairing::Sum, +),
    CALCULEX_BINARY("a - b", Pairing::Sum, -),
    CALCULEX_BINARY("a * b", Pairing::Product, *),
    CALCULEX_BINARY("a / b", Pairing::Quotient, /),
    {"sqrt a", Pairing::Independent,
     [](long double a, long double) {
         return OnHardware([&] {
             volatile long double va = a;
             long double root = va;
             // The instruction is issued directly, so no library function with its own handling of
             // special operands comes between. The "+t" constraint puts root on top of the x87
             // stack as both operand and result.
             asm volatile("fsqrt" : "+t"(root));
             volatile long double r = root;
             return Of(static_cast<long double>(r));
         });
     },
     [](Soft a, Soft) { return OnSoftware([&] { return Of(soft::SquareRootSlow(a)); }); }},
    {"-a", Pairing::Independent,
     [](long double a, long double) {
         return OnHardware([&] {
             volatile long double va = a;
             volatile long double r = -va;
             return Of(static_cast<long double>(r));
         });
     },
     [](Soft a, Soft) { return OnSoftware([&] { return Of(-a); }); }},
    CALCULEX_COMPARE("a < b", <),
    CALCULEX_COMPARE("a <= b", <=),
    CALCULEX_COMPARE("a > b", >),
    CALCULEX_COMPARE("a >= b", >=),
    CALCULEX_COMPARE("a == b", ==),
    CALCULEX_COMPARE("a != b", !=),
    {"isnan a", Pairing::Independent,
     [](long double a, long double) {
         return OnHardware([&] {
             volatile long double va = a;
             // The software side asks the same question as a != a, so the two must agree on the
             // answer and also on the flags that asking leaves behind.
             return OfWhole(static_cast<bool>(__builtin_isnan(va)));
         });
     },
     [](Soft a, Soft) { return OnSoftware([&] { return OfWhole(a != a); }); }},
    CALCULEX_TO_WHOLE("int16 a", std::int16_t),
    CALCULEX_TO_WHOLE("int32 a", std::int32_t),
    CALCULEX_TO_WHOLE("int64 a", std::int64_t),
    CALCULEX_TO_WHOLE("uint8 a", std::uint8_t),
    CALCULEX_TO_WHOLE("uint16 a", std::uint16_t),
    CALCULEX_TO_WHOLE("uint32 a", std::uint32_t),
    CALCULEX_TO_WHOLE("uint64 a", std::uint64_t),
    CALCULEX_TO_WHOLE("double a", double),
    CALCULEX_TO_WHOLE("float a", float),
};

// Read again by each test that needs it. Text that does not begin with a number reads as 0, and
// the random loops then run no pairs.
std::uint64_t PairCount() {
    const char* text = std::getenv("CALCULEX_IDENTITY_PAIRS");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 1000000;
}

// Compares one pair; false (and a message) on a difference.
bool Same(const Operation& op, ExtendedBits a, ExtendedBits b) {
    // Each side gets its operands built afresh from the same bits, and neither reads the other's
    // flags, so the order of the two calls does not matter.
    const Outcome hardware = op.Hardware(Hardware(a), Hardware(b));
    const Outcome software = op.Software(Software(a), Software(b));
    if (hardware == software) return true;
    ADD_FAILURE() << op.Name << " with a = " << Show(a) << ", b = " << Show(b) << ": x87 "
                  << Show(hardware) << ", software " << Show(software);
    return false;
}

// With 30 special operands that makes 900 ordered pairs for each operation, each operand with
// itself included. Operations on one operand simply see each value 30 times.
TEST(SoftwareExtended, EverySpecialOperandAgainstEveryOther) {
    using calculex::testing::SpecialOperandCount;
    using calculex::testing::SpecialOperands;
    for (const Operation& op : Operations) {
        int failures = 0;
        // Both loops test the limit, so an operation stops at its tenth difference while the
        // operations after it still get their full run.
        for (int i = 0; i < SpecialOperandCount && failures < 10; ++i) {
            for (int j = 0; j < SpecialOperandCount && failures < 10; ++j) {
                if (!Same(op, SpecialOperands[i], SpecialOperands[j])) ++failures;
            }
        }
    }
}

TEST(SoftwareExtended, RandomPairsOfEveryOperation) {
    const std::uint64_t count = PairCount();
    for (const Operation& op : Operations) {
        // The seed is fixed by the name, so a failure comes back on the next run. For "a + b" it
        // is 0x5EED0000 + 43 * 131 + 97 = 0x5EED1662. Names alike in characters 0 and 2, such as
        // "int16 a" and "int32 a", draw from the same sequence.
        Random random{0x5EED0000u + static_cast<std::uint64_t>(op.Name[2]) * 131 + op.Name[0]};
        int failures = 0;
        for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
            ExtendedBits a, b;
            calculex::testing::RandomPair(random, op.Pairs, a, b);
            if (!Same(op, a, b)) ++failures;
        }
    }
}

// Conversions into Extended: doubles and floats of every kind.
TEST(SoftwareExtended, ConversionsFromDoubleAndFloat) {
    Random random{0xD0B1Eu};
    const std::uint64_t count = PairCount();
    int failures = 0;
    for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
        std::uint64_t bits = random.Next();
        // Keeps the sign and the 52 fraction bits and clears the exponent. If the next line
        // strikes as well, its exponent of all ones wins.
        if (random.Below(4) == 0) bits &= 0x800FFFFFFFFFFFFFull;  // denormal or zero
        if (random.Below(8) == 0) bits |= 0x7FF0000000000000ull;  // infinity or NaN
        const double d = std::bit_cast<double>(bits);
        // The float takes the low 32 bits, which neither mask above changes, so its exponent stays
        // evenly random.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const Outcome hardware = OnHardware([&] {
            volatile double vd = d;
            // Widening to 80 bits is exact, so the flags to expect here come from denormal
            // operands and signalling NaNs.
            volatile long double r = vd;
            return Of(static_cast<long double>(r));
        });
        const Outcome software = OnSoftware([&] { return Of(Soft(d)); });
        const Outcome hardwareFloat = OnHardware([&] {
            volatile float vf = f;
            volatile long double r = vf;
            return Of(static_cast<long double>(r));
        });
        const Outcome softwareFloat = OnSoftware([&] { return Of(Soft(f)); });
        // The double and the float made from one draw count as a single failure, and the message
        // shows both.
        if (hardware != software || hardwareFloat != softwareFloat) {
            ++failures;
            ADD_FAILURE() << "from " << std::hex << bits << ": x87 " << Show(hardware) << " / "
                          << Show(hardwareFloat) << ", software " << Show(software) << " / "
                          << Show(softwareFloat);
        }
    }
}

// The general paths that constant expressions take give the same results
// as the inline ones (which the tests above compare with the x87).
TEST(SoftwareExtended, ConstantPathsAgreeWithTheRunTimeOnes) {
    Random random{0xC0457u};
    // A quarter of the usual count, 250000 by default, since each pair goes through three
    // operations in two forms.
    const std::uint64_t count = PairCount() / 4;
    int failures = 0;
    for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
        ExtendedBits a, b;
        // Below(3) picks Sum, Product or Quotient, the first three enumerators. All three
        // operations are then run on the pair, whichever pairing made it.
        calculex::testing::RandomPair(random, static_cast<Pairing>(random.Below(3)), a, b);
        const Soft x = Software(a), y = Software(b);
        // Filled by the general paths, which report flags through a parameter instead of
        // soft::State. This test compares only the result bits.
        unsigned flags = 0;
        const Soft sums[] = {x + y, soft::internal::Add(x, y, false, flags),
                             x * y, soft::internal::MultiplyOperands(x, y, flags),
                             x / y, soft::internal::DivideOperands(x, y, flags)};
        // Even entries hold the operator's result and the odd one after it that of the general
        // path, so k / 2 in the message is 0 for the sum, 1 for the product and 2 for the
        // quotient.
        for (int k = 0; k < 6; k += 2) {
            if (sums[k].Mantissa != sums[k + 1].Mantissa ||
                sums[k].SignExponent != sums[k + 1].SignExponent) {
                ++failures;
                ADD_FAILURE() << "operation " << k / 2 << " with " << Show(a) << ", " << Show(b);
            }
        }
    }
}

}  // namespace

#endif
