// SPDX-License-Identifier: MIT
#pragma once
// The one real type of the toolkit: the 80-bit extended-precision number
// (a 64-bit significand with an explicit integer bit, a 15-bit exponent),
// and the few operations on it that the kits use besides arithmetic and
// comparison. Code over Extended uses these and not the C library's
// functions, so that it is written once for every way Extended is made.
//
// Where the processor has the x87 unit (x86), Extended is its long double.
// Everywhere else, and on x86 when the build asks for it, Extended is
// soft::Extended below: the same format in whole-number arithmetic, giving
// the x87's result and exception flags for every operation the toolkit
// uses. Its state (the exception masks and flags of the x87's control and
// status words) lives in soft::State; an operation whose exception is
// unmasked stops the program there, as the x87's trap does
// (calculex/FloatingPoint.hpp).
//
// Literals of Extended constants carry the suffix _X (0xc.90fdaa22168c235p-2_X,
// 1e-30_X): on the x87 they are long double literals, elsewhere they are
// converted exactly from their text at compile time, since another
// machine's long double may be narrower or wider than Extended.

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "calculex/ExtendedChoice.hpp"

#ifndef CALCULEX_SOFT_EXTENDED
#if CALCULEX_SOFT_EXTENDED_OPTION || !(defined(__x86_64__) || defined(__i386__))
#define CALCULEX_SOFT_EXTENDED 1
#else
#define CALCULEX_SOFT_EXTENDED 0
#endif
#endif

// The software type's out-of-line functions and state are part of the
// libraries' interface only where Extended is that type; with the x87 they
// serve the tests alone.
#if CALCULEX_SOFT_EXTENDED
#define CALCULEX_SOFT_VISIBILITY gnu::visibility("default")
#else
#define CALCULEX_SOFT_VISIBILITY gnu::visibility("hidden")
#endif

namespace calculex {

// The fields of an Extended's encoding.
struct ExtendedBits {
    std::uint64_t Mantissa;      // with the explicit integer bit on top
    std::uint16_t SignExponent;  // the sign bit, then 15 bits of biased exponent
};

namespace soft {

// ---- The floating-point state ------------------------------------------------

// The exception bits, as the x87's status word (flags) and control word
// (masks) have them.
inline constexpr unsigned InvalidFlag = 0x01;
inline constexpr unsigned DenormalFlag = 0x02;
inline constexpr unsigned ZeroDivideFlag = 0x04;
inline constexpr unsigned OverflowFlag = 0x08;
inline constexpr unsigned UnderflowFlag = 0x10;
inline constexpr unsigned InexactFlag = 0x20;
inline constexpr unsigned ExceptionFlags = 0x3F;

// The x87's control word (masks, and the precision and rounding fields,
// kept but not consulted: the type always rounds to nearest at 64 bits)
// and the exception flags raised since they were last cleared.
struct FloatingState {
    std::uint16_t Control = 0x037F;
    std::uint16_t Flags = 0;
};
[[CALCULEX_SOFT_VISIBILITY]] extern FloatingState State;

class Extended;

namespace internal {

// ---- Whole-number helpers ----------------------------------------------------

inline constexpr std::uint64_t Top = std::uint64_t{1} << 63;
inline constexpr std::uint64_t Half = Top;
inline constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
inline constexpr int Bias = 16383;
inline constexpr int LargestField = 0x7FFF;
// Not a flag of the x87: the result was tiny (below the smallest normal
// number after rounding to 64 bits with an unbounded exponent); the
// underflow flag follows from it and the underflow mask.
inline constexpr unsigned TinyFlag = 0x100;

struct Wide {
    std::uint64_t High;
    std::uint64_t Low;
};

[[gnu::always_inline]] constexpr Wide Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t low = aLow * bLow;
    const std::uint64_t middle1 = aHigh * bLow;
    const std::uint64_t middle2 = aLow * bHigh;
    const std::uint64_t high = aHigh * bHigh;
    const std::uint64_t middle = (low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu);
    return {high + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32),
            (middle << 32) | (low & 0xFFFFFFFFu)};
#endif
}

// (high 2^64 + low) / divisor for high < divisor: the quotient, and the
// remainder in remainder.
[[gnu::always_inline]] constexpr std::uint64_t Divide(std::uint64_t high, std::uint64_t low,
                                                      std::uint64_t divisor,
                                                      std::uint64_t& remainder) {
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
        std::uint64_t quotient, rest;
        asm("divq %4" : "=a"(quotient), "=d"(rest) : "a"(low), "d"(high), "rm"(divisor));
        remainder = rest;
        return quotient;
    }
#endif
#ifdef __SIZEOF_INT128__
    const unsigned __int128 dividend = (static_cast<unsigned __int128>(high) << 64) | low;
    remainder = static_cast<std::uint64_t>(dividend % divisor);
    return static_cast<std::uint64_t>(dividend / divisor);
#else
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (high >> 63) != 0;
        high = (high << 1) | (low >> 63);
        low <<= 1;
        if (carry || high >= divisor) {
            high -= divisor;
            quotient |= std::uint64_t{1} << bit;
        }
    }
    remainder = high;
    return quotient;
#endif
}

// The kinds of encoding, as the x87 takes them as operands.
enum class Kind : std::uint8_t {
    Zero,
    Finite,       // normal, denormal or pseudo-denormal
    Infinity,
    QuietNaN,
    SignallingNaN,
    Unsupported,  // unnormal, pseudo-infinity, pseudo-NaN
};

// An operand taken apart: for Finite, value = Significand 2^(Exponent -
// Bias - 63) with the top bit of Significand set (a denormal's Exponent
// may be 0 or below).
struct Parts {
    Kind Class;
    bool Sign;
    bool Denormal;
    int Exponent;
    std::uint64_t Significand;
};

}  // namespace internal

// ---- The type -------------------------------------------------------------------

class Extended {
public:
    std::uint64_t Mantissa = 0;
    std::uint16_t SignExponent = 0;

    constexpr Extended() = default;

    // Whole numbers up to 64 bits convert exactly.
    template <std::integral T>
    constexpr Extended(T value) {  // NOLINT: as the built-in type converts
        using Unsigned = std::make_unsigned_t<T>;
        bool negative = false;
        std::uint64_t magnitude;
        if constexpr (std::is_signed_v<T>) {
            negative = value < 0;
            magnitude = negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                 : static_cast<std::uint64_t>(value);
        } else {
            magnitude = static_cast<Unsigned>(value);
        }
        if (magnitude != 0) {
            const int shift = std::countl_zero(magnitude);
            Mantissa = magnitude << shift;
            SignExponent = static_cast<std::uint16_t>(internal::Bias + 63 - shift);
        }
        if (negative) SignExponent |= 0x8000u;
    }

    // A double or float converts exactly; a signalling NaN is an invalid
    // operation (and becomes quiet), a denormal a denormal operand.
    [[gnu::always_inline]] constexpr Extended(double value);  // NOLINT
    [[gnu::always_inline]] constexpr Extended(float value);   // NOLINT

#if __LDBL_MANT_DIG__ == 64
    // A long double constant, converted exactly when the program is
    // compiled, where long double is the x87's format: code written for the
    // x87 with long double literals. Elsewhere such a literal may already
    // have been rounded differently, and does not compile: write _X.
    consteval Extended(long double value);  // NOLINT
#endif

    // Copies from and to volatile objects (not copy operations, which stay
    // trivial).
    template <class Same>
        requires std::is_same_v<Same, Extended>
    constexpr Extended(const volatile Same& other)  // NOLINT
        : Mantissa(other.Mantissa), SignExponent(other.SignExponent) {}
    template <class Same>
        requires std::is_same_v<Same, Extended>
    void operator=(const Same& other) volatile {
        Mantissa = other.Mantissa;
        SignExponent = other.SignExponent;
    }

    static constexpr Extended FromFields(std::uint64_t mantissa, std::uint16_t signExponent) {
        Extended x;
        x.Mantissa = mantissa;
        x.SignExponent = signExponent;
        return x;
    }

    // Conversions out: to a whole number by truncation, as the compiled
    // conversions of the x87 do them (a value out of the range of the
    // conversion's store is invalid and gives the integer indefinite), and
    // to double and float rounded to nearest.
    template <std::integral T>
    [[gnu::always_inline]] constexpr explicit operator T() const;
    [[gnu::always_inline]] constexpr explicit operator double() const;
    [[gnu::always_inline]] constexpr explicit operator float() const;
    // Whether the value is other than zero (a quiet comparison with 0).
    [[gnu::always_inline]] constexpr explicit operator bool() const;

    constexpr Extended operator-() const {
        return FromFields(Mantissa, static_cast<std::uint16_t>(SignExponent ^ 0x8000u));
    }
    constexpr Extended operator+() const { return *this; }

    friend constexpr Extended operator+(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a, Extended b);
    friend constexpr Extended operator*(Extended a, Extended b);
    friend constexpr Extended operator/(Extended a, Extended b);

    constexpr Extended& operator+=(Extended b) { return *this = *this + b; }
    constexpr Extended& operator-=(Extended b) { return *this = *this - b; }
    constexpr Extended& operator*=(Extended b) { return *this = *this * b; }
    constexpr Extended& operator/=(Extended b) { return *this = *this / b; }
    constexpr Extended& operator++() { return *this = *this + 1; }
    constexpr Extended& operator--() { return *this = *this - 1; }
    constexpr Extended operator++(int) {
        const Extended before = *this;
        *this = *this + 1;
        return before;
    }
    constexpr Extended operator--(int) {
        const Extended before = *this;
        *this = *this - 1;
        return before;
    }

    // The ordered comparisons signal an invalid operation on any NaN (as
    // the x87's FCOMI, which the compiler uses for them); == and != only on
    // a signalling NaN or an unsupported encoding (FUCOMI).
    friend constexpr bool operator<(Extended a, Extended b);
    friend constexpr bool operator>(Extended a, Extended b);
    friend constexpr bool operator<=(Extended a, Extended b);
    friend constexpr bool operator>=(Extended a, Extended b);
    friend constexpr bool operator==(Extended a, Extended b);
    friend constexpr bool operator!=(Extended a, Extended b);
};

namespace internal {

inline constexpr Extended Indefinite = Extended::FromFields(0xC000000000000000ull, 0xFFFF);

[[gnu::always_inline]] constexpr Extended Infinity(bool sign) {
    return Extended::FromFields(Top, static_cast<std::uint16_t>(sign ? 0xFFFF : 0x7FFF));
}
[[gnu::always_inline]] constexpr Extended Zero(bool sign) {
    return Extended::FromFields(0, static_cast<std::uint16_t>(sign ? 0x8000 : 0));
}

[[gnu::always_inline]] constexpr Parts Unpack(Extended x) {
    const bool sign = (x.SignExponent & 0x8000u) != 0;
    const int field = x.SignExponent & 0x7FFF;
    const std::uint64_t mantissa = x.Mantissa;
    if (field == 0) {
        if (mantissa == 0) return {Kind::Zero, sign, false, 0, 0};
        const int shift = std::countl_zero(mantissa);
        return {Kind::Finite, sign, true, 1 - shift, mantissa << shift};
    }
    if ((mantissa & Top) == 0) return {Kind::Unsupported, sign, false, field, mantissa};
    if (field == LargestField) {
        if ((mantissa << 1) == 0) return {Kind::Infinity, sign, false, field, mantissa};
        return {(mantissa & QuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN, sign, false,
                field, mantissa};
    }
    return {Kind::Finite, sign, false, field, mantissa};
}

[[gnu::always_inline]] constexpr bool IsNaNKind(Kind kind) {
    return kind == Kind::QuietNaN || kind == Kind::SignallingNaN;
}

// The x87's choice between two operands of which at least one is a NaN:
// a quiet NaN before a signalling one, else the larger significand, else
// the positive one; the result quiet. A signalling NaN is invalid.
constexpr Extended PickNaN(Extended a, Kind aKind, Extended b, Kind bKind, unsigned& flags) {
    if (aKind == Kind::SignallingNaN || bKind == Kind::SignallingNaN) flags |= InvalidFlag;
    Extended chosen = a;
    if (!IsNaNKind(aKind)) {
        chosen = b;
    } else if (IsNaNKind(bKind)) {
        if (aKind != bKind) {
            chosen = aKind == Kind::QuietNaN ? a : b;
        } else if (a.Mantissa != b.Mantissa) {
            chosen = a.Mantissa > b.Mantissa ? a : b;
        } else {
            chosen = (a.SignExponent & 0x8000u) == 0 ? a : b;
        }
    }
    chosen.Mantissa |= QuietBit;
    return chosen;
}

// Rounds value = (significand + rest 2^-64) 2^(exponent - Bias - 63),
// significand's top bit set, to nearest with ties to even: overflow to
// infinity, a tiny result denormalised. Raises overflow, inexact and the
// tiny mark.
constexpr Extended RoundPack(bool sign, int exponent, std::uint64_t significand,
                             std::uint64_t rest, unsigned& flags) {
    const std::uint16_t signBit = sign ? 0x8000 : 0;
    if (exponent >= 1) {
        if (rest != 0) {
            flags |= InexactFlag;
            if (rest > Half || (rest == Half && (significand & 1) != 0)) {
                if (++significand == 0) {
                    significand = Top;
                    ++exponent;
                }
            }
        }
        if (exponent >= LargestField) {
            flags |= OverflowFlag | InexactFlag;
            return Infinity(sign);
        }
        return Extended::FromFields(significand, static_cast<std::uint16_t>(signBit | exponent));
    }
    // Tiny unless rounding at 64 bits would carry into the smallest normal.
    const bool upAtFull = rest > Half || (rest == Half && (significand & 1) != 0);
    if (!(exponent == 0 && significand == ~std::uint64_t{0} && upAtFull)) flags |= TinyFlag;
    const int shift = 1 - exponent;
    std::uint64_t kept, dropped;
    if (shift < 64) {
        const bool sticky = (rest & ((std::uint64_t{1} << shift) - 1)) != 0;
        kept = significand >> shift;
        dropped = (significand << (64 - shift)) | (rest >> shift) | (sticky ? 1 : 0);
    } else if (shift == 64) {
        kept = 0;
        dropped = significand | (rest != 0 ? 1 : 0);
    } else if (shift < 128) {
        kept = 0;
        const bool sticky = (significand << (128 - shift)) != 0 || rest != 0;
        dropped = (significand >> (shift - 64)) | (sticky ? 1 : 0);
    } else {
        kept = 0;
        dropped = 1;
    }
    if (dropped != 0) {
        flags |= InexactFlag;
        if (dropped > Half || (dropped == Half && (kept & 1) != 0)) ++kept;
    }
    // A carry into the top bit is the smallest normal number.
    return Extended::FromFields(kept, static_cast<std::uint16_t>(signBit | (kept >> 63)));
}

// ---- Addition -------------------------------------------------------------------

// a + b for finite, nonzero operands (the signs already those of the sum's
// terms).
[[gnu::always_inline]] constexpr Extended AddFinite(Parts a, Parts b, unsigned& flags) {
    if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
        const Parts larger = b;
        b = a;
        a = larger;
    }
    const int distance = a.Exponent - b.Exponent;
    // b aligned to a: high, low and whether anything lies below low.
    std::uint64_t high, low;
    bool sticky = false;
    if (distance == 0) {
        high = b.Significand;
        low = 0;
    } else if (distance < 64) {
        high = b.Significand >> distance;
        low = b.Significand << (64 - distance);
    } else if (distance == 64) {
        high = 0;
        low = b.Significand;
    } else if (distance < 128) {
        high = 0;
        low = b.Significand >> (distance - 64);
        sticky = (b.Significand << (128 - distance)) != 0;
    } else {
        high = 0;
        low = 0;
        sticky = true;
    }
    int exponent = a.Exponent;
    std::uint64_t significand, rest;
    if (a.Sign == b.Sign) {
        significand = a.Significand + high;
        rest = low;
        if (significand < high) {
            rest = (rest >> 1) | ((significand & 1) << 63) | (rest & 1);
            significand = (significand >> 1) | Top;
            ++exponent;
        }
        if (sticky) rest |= 1;
    } else {
        // (a.Significand, 0) - (high, low) - (sticky ? one unit of low : 0);
        // the fraction below low that sticky stands for is then positive.
        const std::uint64_t subtrahend = low + (sticky ? 1 : 0);
        const bool carry = sticky && subtrahend == 0;
        rest = 0 - subtrahend;
        const bool borrow = subtrahend != 0 || carry;
        significand = a.Significand - high - (borrow ? 1 : 0);
        if (significand == 0 && rest == 0) return Zero(false);
        if (significand == 0) {
            significand = rest;
            rest = 0;
            exponent -= 64;
        }
        const int shift = std::countl_zero(significand);
        if (shift != 0) {
            significand = (significand << shift) | (rest >> (64 - shift));
            rest <<= shift;
            exponent -= shift;
        }
        if (sticky) rest |= 1;
    }
    return RoundPack(a.Sign, exponent, significand, rest, flags);
}

constexpr Extended Add(Extended x, Extended y, bool subtract, unsigned& flags) {
    Parts a = Unpack(x);
    Parts b = Unpack(y);
    if (a.Class == Kind::Unsupported || b.Class == Kind::Unsupported) {
        flags |= InvalidFlag;
        return Indefinite;
    }
    if (IsNaNKind(a.Class) || IsNaNKind(b.Class)) return PickNaN(x, a.Class, y, b.Class, flags);
    if (subtract) b.Sign = !b.Sign;
    if (a.Class == Kind::Infinity || b.Class == Kind::Infinity) {
        if (a.Class == Kind::Infinity && b.Class == Kind::Infinity && a.Sign != b.Sign) {
            flags |= InvalidFlag;
            return Indefinite;
        }
        if (a.Denormal || b.Denormal) flags |= DenormalFlag;
        return Infinity(a.Class == Kind::Infinity ? a.Sign : b.Sign);
    }
    if (a.Denormal || b.Denormal) flags |= DenormalFlag;
    if (a.Class == Kind::Zero && b.Class == Kind::Zero) return Zero(a.Sign && b.Sign);
    if (b.Class == Kind::Zero) return RoundPack(a.Sign, a.Exponent, a.Significand, 0, flags);
    if (a.Class == Kind::Zero) return RoundPack(b.Sign, b.Exponent, b.Significand, 0, flags);
    return AddFinite(a, b, flags);
}

// ---- Multiplication and division ------------------------------------------------

constexpr Extended MultiplyOperands(Extended x, Extended y, unsigned& flags) {
    const Parts a = Unpack(x);
    const Parts b = Unpack(y);
    if (a.Class == Kind::Unsupported || b.Class == Kind::Unsupported) {
        flags |= InvalidFlag;
        return Indefinite;
    }
    if (IsNaNKind(a.Class) || IsNaNKind(b.Class)) return PickNaN(x, a.Class, y, b.Class, flags);
    const bool sign = a.Sign != b.Sign;
    if (a.Class == Kind::Infinity || b.Class == Kind::Infinity) {
        if (a.Class == Kind::Zero || b.Class == Kind::Zero) {
            flags |= InvalidFlag;
            return Indefinite;
        }
        if (a.Denormal || b.Denormal) flags |= DenormalFlag;
        return Infinity(sign);
    }
    if (a.Denormal || b.Denormal) flags |= DenormalFlag;
    if (a.Class == Kind::Zero || b.Class == Kind::Zero) return Zero(sign);
    const Wide product = Multiply(a.Significand, b.Significand);
    int exponent = a.Exponent + b.Exponent - Bias + 1;
    std::uint64_t significand = product.High, rest = product.Low;
    if ((significand & Top) == 0) {
        significand = (significand << 1) | (rest >> 63);
        rest <<= 1;
        --exponent;
    }
    return RoundPack(sign, exponent, significand, rest, flags);
}

constexpr Extended DivideOperands(Extended x, Extended y, unsigned& flags) {
    const Parts a = Unpack(x);
    const Parts b = Unpack(y);
    if (a.Class == Kind::Unsupported || b.Class == Kind::Unsupported) {
        flags |= InvalidFlag;
        return Indefinite;
    }
    if (IsNaNKind(a.Class) || IsNaNKind(b.Class)) return PickNaN(x, a.Class, y, b.Class, flags);
    const bool sign = a.Sign != b.Sign;
    if (a.Class == Kind::Infinity) {
        if (b.Class == Kind::Infinity) {
            flags |= InvalidFlag;
            return Indefinite;
        }
        if (b.Denormal) flags |= DenormalFlag;
        return Infinity(sign);
    }
    if (b.Class == Kind::Zero) {
        if (a.Class == Kind::Zero) {
            flags |= InvalidFlag;
            return Indefinite;
        }
        flags |= ZeroDivideFlag;
        return Infinity(sign);
    }
    if (a.Denormal || b.Denormal) flags |= DenormalFlag;
    if (b.Class == Kind::Infinity || a.Class == Kind::Zero) return Zero(sign);
    std::uint64_t remainder;
    std::uint64_t quotient;
    int exponent;
    if (a.Significand >= b.Significand) {
        // a 2^63 / b, in 2^63..2^64.
        quotient = Divide(a.Significand >> 1, a.Significand << 63, b.Significand, remainder);
        exponent = a.Exponent - b.Exponent + Bias;
    } else {
        quotient = Divide(a.Significand, 0, b.Significand, remainder);
        exponent = a.Exponent - b.Exponent + Bias - 1;
    }
    // The rest as the rounding needs it: zero, below, at or above one half.
    std::uint64_t rest = 0;
    if (remainder != 0) {
        const bool over = remainder >= b.Significand - remainder;
        if (!over) {
            rest = 1;
        } else {
            rest = remainder == b.Significand - remainder ? Half : Half + 1;
        }
    }
    return RoundPack(sign, exponent, quotient, rest, flags);
}

// ---- Square root -----------------------------------------------------------------

constexpr Extended SquareRootOperand(Extended x, unsigned& flags) {
    const Parts a = Unpack(x);
    if (a.Class == Kind::Unsupported) {
        flags |= InvalidFlag;
        return Indefinite;
    }
    if (IsNaNKind(a.Class)) return PickNaN(x, a.Class, x, Kind::Zero, flags);
    if (a.Class == Kind::Zero) return x;
    if (a.Sign) {
        flags |= InvalidFlag;
        return Indefinite;
    }
    if (a.Class == Kind::Infinity) return x;
    if (a.Denormal) flags |= DenormalFlag;
    // value = s 2^(e - 63), e = Exponent - Bias; with e even the root is
    // sqrt(s 2^63) 2^(e/2 - 63), with e odd sqrt(s 2^64) 2^((e-1)/2 - 63).
    const int e = a.Exponent - Bias;
    const bool odd = (e & 1) != 0;
    const int half = odd ? (e - 1) / 2 : e / 2;
    // n = s 2^63 or s 2^64, as high and low words.
    const std::uint64_t nHigh = odd ? a.Significand : a.Significand >> 1;
    const std::uint64_t nLow = odd ? 0 : a.Significand << 63;
    // The whole root r of n: bit by bit in a constant expression, else from
    // the double root (53 bits) by one Newton step and a last correction.
    std::uint64_t root = 0;
    if (std::is_constant_evaluated()) {
        for (int bit = 63; bit >= 0; --bit) {
            const std::uint64_t candidate = root | (std::uint64_t{1} << bit);
            const Wide square = Multiply(candidate, candidate);
            if (square.High < nHigh || (square.High == nHigh && square.Low <= nLow)) root = candidate;
        }
    } else {
        const double estimate =
            __builtin_sqrt(static_cast<double>(nHigh) * 0x1p64 + static_cast<double>(nLow));
        root = estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
        // r + (n - r^2) / 2r, the difference at most about 2^77.
        const Wide square = Multiply(root, root);
        const bool below = square.High < nHigh || (square.High == nHigh && square.Low <= nLow);
        std::uint64_t differenceLow, differenceHigh;
        if (below) {
            differenceLow = nLow - square.Low;
            differenceHigh = nHigh - square.High - (nLow < square.Low ? 1 : 0);
        } else {
            differenceLow = square.Low - nLow;
            differenceHigh = square.High - nHigh - (square.Low < nLow ? 1 : 0);
        }
        const std::uint64_t halfHigh = differenceHigh >> 1;
        const std::uint64_t halfLow = (differenceLow >> 1) | (differenceHigh << 63);
        if (halfHigh < root) {
            std::uint64_t remainder;
            const std::uint64_t step = Divide(halfHigh, halfLow, root, remainder);
            root = below ? (root + step < root ? ~std::uint64_t{0} : root + step) : root - step;
        }
        // Within a few units now: down while r^2 > n, up while (r + 1)^2 <= n.
        while (true) {
            const Wide r2 = Multiply(root, root);
            if (r2.High > nHigh || (r2.High == nHigh && r2.Low > nLow)) {
                --root;
                continue;
            }
            if (root == ~std::uint64_t{0}) break;
            const Wide next = Multiply(root + 1, root + 1);
            if (next.High < nHigh || (next.High == nHigh && next.Low <= nLow)) {
                ++root;
                continue;
            }
            break;
        }
    }
    const Wide square = Multiply(root, root);
    // n - r^2, at most 2r, in two words.
    const std::uint64_t differenceLow = nLow - square.Low;
    const std::uint64_t differenceHigh = nHigh - square.High - (nLow < square.Low ? 1 : 0);
    std::uint64_t rest = 0;
    if (differenceHigh != 0 || differenceLow != 0) {
        // The root lies above r + 1/2 exactly when n - r^2 > r; no tie.
        rest = (differenceHigh != 0 || differenceLow > root) ? Half + 1 : 1;
    }
    return RoundPack(false, half + Bias, root, rest, flags);
}

// ---- Comparison -------------------------------------------------------------------

// -1, 0 or 1 as a is below, equal to or above b; 2 when unordered. Raises
// invalid for an unsupported encoding and a signalling NaN, and for a
// quiet NaN too when signalling is asked for; denormal for a denormal
// operand of an ordered pair.
constexpr int Compare(Extended x, Extended y, bool signalling, unsigned& flags) {
    const Parts a = Unpack(x);
    const Parts b = Unpack(y);
    if (a.Class == Kind::Unsupported || b.Class == Kind::Unsupported ||
        a.Class == Kind::SignallingNaN || b.Class == Kind::SignallingNaN) {
        flags |= InvalidFlag;
        return 2;
    }
    if (a.Class == Kind::QuietNaN || b.Class == Kind::QuietNaN) {
        if (signalling) flags |= InvalidFlag;
        return 2;
    }
    if (a.Denormal || b.Denormal) flags |= DenormalFlag;
    const auto Key = [](const Parts& p) {
        // The magnitude's order: zero, finite by exponent and significand,
        // infinity.
        struct Order {
            int Level;
            int Exponent;
            std::uint64_t Significand;
        };
        if (p.Class == Kind::Zero) return Order{0, 0, 0};
        if (p.Class == Kind::Infinity) return Order{2, 0, 0};
        return Order{1, p.Exponent, p.Significand};
    };
    const auto ka = Key(a);
    const auto kb = Key(b);
    if (ka.Level == 0 && kb.Level == 0) return 0;
    int magnitude;
    if (ka.Level != kb.Level) {
        magnitude = ka.Level < kb.Level ? -1 : 1;
    } else if (ka.Exponent != kb.Exponent) {
        magnitude = ka.Exponent < kb.Exponent ? -1 : 1;
    } else if (ka.Significand != kb.Significand) {
        magnitude = ka.Significand < kb.Significand ? -1 : 1;
    } else {
        magnitude = 0;
    }
    const bool aNegative = a.Sign && a.Class != Kind::Zero;
    const bool bNegative = b.Sign && b.Class != Kind::Zero;
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    return aNegative ? -magnitude : magnitude;
}

// ---- Conversions ------------------------------------------------------------------

// A binary interchange format's value (double or float) as an Extended.
template <int FractionBits, int ExponentBits>
constexpr Extended FromInterchange(std::uint64_t bits, unsigned& flags) {
    constexpr int Field = (1 << ExponentBits) - 1;
    constexpr int FormatBias = Field >> 1;
    const bool sign = (bits >> (FractionBits + ExponentBits)) != 0;
    const int field = static_cast<int>((bits >> FractionBits) & Field);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << FractionBits) - 1);
    const std::uint16_t signBit = sign ? 0x8000 : 0;
    if (field == Field) {
        if (fraction == 0) return Infinity(sign);
        if ((fraction >> (FractionBits - 1)) == 0) flags |= InvalidFlag;
        return Extended::FromFields(Top | QuietBit | (fraction << (63 - FractionBits)),
                                    static_cast<std::uint16_t>(signBit | 0x7FFF));
    }
    if (field == 0) {
        if (fraction == 0) return Zero(sign);
        flags |= DenormalFlag;
        const int shift = std::countl_zero(fraction);
        // fraction 2^(1 - FormatBias - FractionBits)
        return Extended::FromFields(
            fraction << shift,
            static_cast<std::uint16_t>(signBit | (Bias + 63 - shift + 1 - FormatBias - FractionBits)));
    }
    return Extended::FromFields(Top | (fraction << (63 - FractionBits)),
                                static_cast<std::uint16_t>(signBit | (field - FormatBias + Bias)));
}

// An Extended rounded to nearest into a binary interchange format, as the
// x87's store does it: overflow to infinity, tininess after rounding, a NaN's
// payload cut short and made quiet.
template <int FractionBits, int ExponentBits>
constexpr std::uint64_t ToInterchange(Extended x, unsigned& flags) {
    constexpr int Field = (1 << ExponentBits) - 1;
    constexpr int FormatBias = Field >> 1;
    constexpr int Precision = FractionBits + 1;
    const Parts a = Unpack(x);
    const std::uint64_t signBit = static_cast<std::uint64_t>(a.Sign) << (FractionBits + ExponentBits);
    const std::uint64_t infinity = static_cast<std::uint64_t>(Field) << FractionBits;
    const std::uint64_t quiet = std::uint64_t{1} << (FractionBits - 1);
    switch (a.Class) {
        case Kind::Unsupported:
            flags |= InvalidFlag;
            return (std::uint64_t{1} << (FractionBits + ExponentBits)) | infinity | quiet;
        case Kind::SignallingNaN:
            flags |= InvalidFlag;
            [[fallthrough]];
        case Kind::QuietNaN:
            return signBit | infinity | quiet | ((a.Significand << 1) >> (64 - FractionBits));
        case Kind::Infinity:
            return signBit | infinity;
        case Kind::Zero:
            return signBit;
        case Kind::Finite:
            break;
    }
    // value = s 2^(e - 63) with e the unbiased exponent; in the format,
    // e + FormatBias is the field of a normal result.
    int field = a.Exponent - Bias + FormatBias;
    const std::uint64_t s = a.Significand;
    constexpr int Dropped = 64 - Precision;
    const auto RoundAt = [](std::uint64_t significand, int dropped, std::uint64_t& kept,
                            bool& inexact) {
        // significand 2^-dropped rounded to nearest, ties to even.
        if (dropped >= 64) {
            inexact = true;
            kept = dropped == 64 && significand > Half ? 1 : 0;
            return;
        }
        kept = significand >> dropped;
        const std::uint64_t below = significand & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        inexact = below != 0;
        if (below > half || (below == half && (kept & 1) != 0)) ++kept;
    };
    std::uint64_t kept;
    bool inexact;
    if (field >= 1) {
        RoundAt(s, Dropped, kept, inexact);
        if (kept >> Precision) {
            kept >>= 1;
            ++field;
        }
        if (inexact) flags |= InexactFlag;
        if (field >= Field) {
            flags |= OverflowFlag | InexactFlag;
            return signBit | infinity;
        }
        return signBit | (static_cast<std::uint64_t>(field) << FractionBits) |
               (kept & ((std::uint64_t{1} << FractionBits) - 1));
    }
    // Tiny after rounding unless the rounding at full precision reaches
    // the smallest normal number.
    {
        std::uint64_t full;
        bool fullInexact;
        RoundAt(s, Dropped, full, fullInexact);
        if (!(field == 0 && (full >> Precision) != 0)) flags |= TinyFlag;
    }
    const int shift = Dropped + 1 - field;
    RoundAt(s, shift, kept, inexact);
    if (inexact) flags |= InexactFlag;
    return signBit | kept;  // a carry into the exponent field is the smallest normal
}

// Truncation to a whole number of the given width (16, 32 or 64 bits),
// as the x87's FISTP stores it: a value out of range, a NaN, an infinity
// or an unsupported encoding is invalid and gives the integer indefinite
// (the lowest number of that width).
template <int Width>
constexpr std::int64_t TruncateStore(Extended x, unsigned& flags) {
    const Parts a = Unpack(x);
    constexpr std::uint64_t Lowest = std::uint64_t{1} << (Width - 1);
    // The stored pattern of Width bits read back as a signed number.
    const auto Stored = [](std::uint64_t pattern) {
        if constexpr (Width == 64) {
            return static_cast<std::int64_t>(pattern);
        } else {
            pattern &= (std::uint64_t{1} << Width) - 1;
            return static_cast<std::int64_t>(pattern) -
                   static_cast<std::int64_t>((pattern >> (Width - 1)) << Width);
        }
    };
    if (a.Class == Kind::Zero) return 0;
    if (a.Class != Kind::Finite) {
        flags |= InvalidFlag;
        return Stored(Lowest);
    }
    const int e = a.Exponent - Bias;  // value = s 2^(e - 63)
    if (e < 0) {
        flags |= InexactFlag;
        return 0;
    }
    if (e >= Width) {
        flags |= InvalidFlag;
        return Stored(Lowest);
    }
    const std::uint64_t magnitude = a.Significand >> (63 - e);
    if (a.Sign ? magnitude > Lowest : magnitude >= Lowest) {
        flags |= InvalidFlag;
        return Stored(Lowest);
    }
    if (e < 63 && (a.Significand << (e + 1)) != 0) flags |= InexactFlag;
    return Stored(a.Sign ? 0 - magnitude : magnitude);
}

}  // namespace internal

// The out-of-line paths: every operation that an operand's kind, or the
// result's size, takes off the inline path, and the raising of its
// exceptions. Each records the flags, and an unmasked one stops the
// program at the caller's code.
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended MultiplySlow(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended DivideSlow(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended SquareRootSlow(Extended a);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] int CompareSlow(Extended a, Extended b,
                                                              bool signalling);
// The four operations off the inline code: the inline paths first
// (internal::AddNormal and the like), the slow ones when those cannot.
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended Sum(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended Difference(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended Product(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended Quotient(Extended a, Extended b);
// The same for operands that the optimizer knows (see Folded): only a
// flag that would stop the program is raised, as the x87 build leaves only
// such operations to run.
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended AddKnown(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended SubtractKnown(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended MultiplyKnown(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] Extended DivideKnown(Extended a, Extended b);
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] int CompareKnown(Extended a, Extended b,
                                                               bool signalling);
// Extended to double off the inline path; known: as for the operations above.
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] double ToDoubleSlow(Extended a, bool known);
// Records flags raised inline (the denormal and NaN cases of the
// conversions): the caller's address is where an unmasked one stops.
[[CALCULEX_SOFT_VISIBILITY, gnu::noinline]] void RaiseFlags(unsigned flags);
// Records an operation's flags (with the tiny mark) and stops at an
// unmasked one, naming address as the stop's location.
[[CALCULEX_SOFT_VISIBILITY]] void Raise(unsigned flags, const void* address);
// Stops at a flag that the control word leaves unmasked.
[[CALCULEX_SOFT_VISIBILITY]] void RaisePendingAt(const void* address);
// Stops the program for the unmasked exceptions given, as the trap does.
[[CALCULEX_SOFT_VISIBILITY, noreturn]] void Stop(unsigned unmasked, const void* address);

namespace internal {

[[gnu::always_inline]] inline bool Normal(const Extended& x) {
    return static_cast<unsigned>((x.SignExponent & 0x7FFF) - 1) < 0x7FFEu && (x.Mantissa & Top) != 0;
}

// Records the inexact flag of an inline result; false when inexact is
// unmasked and the slow path must stop the program.
[[gnu::always_inline]] inline bool NoteInexact() {
    State.Flags |= InexactFlag;
    return (State.Control & InexactFlag) != 0;
}

[[gnu::always_inline]] inline bool IsZero(const Extended& x) {
    return (x.SignExponent & 0x7FFF) == 0 && x.Mantissa == 0;
}

// Whether the optimizer knows the operands' encodings: then the compiler
// folds an x87 operation on them while compiling, and no flag is raised
// when the program runs, unless the operation would stop it (invalid,
// division by zero, overflow), which the compiler leaves to run.
[[gnu::always_inline]] inline bool Folded(const Extended& a) {
    return __builtin_constant_p(a.Mantissa) && __builtin_constant_p(a.SignExponent);
}
[[gnu::always_inline]] inline bool Folded(const Extended& a, const Extended& b) {
    return Folded(a) && Folded(b);
}
inline constexpr unsigned StoppingFlags = InvalidFlag | ZeroDivideFlag | OverflowFlag;

// The inline paths, for normal operands and a normal result: the result,
// and whether it is inexact; false when the slow path must take it. They
// touch no state, so that the optimizer can fold them on known operands.

// a + b (signs already those of the terms). Written with selections
// rather than branches where the choice depends on the data (which term is
// larger, how far apart, the sign of the sum): the compiler makes them
// conditional moves.
[[gnu::always_inline]] inline bool AddNormal(std::uint64_t aSignificand, int aExponent,
                                             bool aSign, std::uint64_t bSignificand,
                                             int bExponent, bool bSign, Extended& result,
                                             bool& inexact) {
    const bool swap =
        aExponent < bExponent || (aExponent == bExponent && aSignificand < bSignificand);
    const std::uint64_t large = swap ? bSignificand : aSignificand;
    const std::uint64_t small = swap ? aSignificand : bSignificand;
    int exponent = swap ? bExponent : aExponent;
    const bool sign = swap ? bSign : aSign;
    const unsigned distance = static_cast<unsigned>(exponent - (swap ? aExponent : bExponent));
    if (distance >= 128) return false;
    // small shifted right by distance: high, low and whether anything lies
    // below low.
    const unsigned within = distance & 63;
    const std::uint64_t shifted = small >> within;
    const std::uint64_t spill = (small << (63 - within)) << 1;
    const bool near = distance < 64;
    const std::uint64_t high = near ? shifted : 0;
    const std::uint64_t low = near ? spill : shifted;
    const bool sticky = !near && spill != 0;
    std::uint64_t significand, rest;
    if (aSign == bSign) {
        significand = large + high;
        const bool carry = significand < high;
        const std::uint64_t carried = (low >> 1) | (significand << 63) | (low & 1);
        rest = carry ? carried : low;
        significand = carry ? (significand >> 1) | Top : significand;
        exponent += carry ? 1 : 0;
    } else {
        // The fraction below low that sticky stands for is positive: one
        // unit of low less, and that fraction back as sticky.
        const std::uint64_t subtrahend = low + (sticky ? 1 : 0);
        const bool borrow = subtrahend != 0 || sticky;
        rest = 0 - subtrahend;
        significand = large - high - (borrow ? 1 : 0);
        if (significand == 0) {
            if (rest != 0) return false;
            result = Zero(false);
            inexact = false;
            return true;
        }
        const int shift = std::countl_zero(significand);
        significand = (significand << shift) | ((rest >> 1) >> (63 - shift));
        rest <<= shift;
        exponent -= shift;
    }
    rest |= sticky ? 1 : 0;
    inexact = rest != 0;
    const bool up = rest > Half || (rest == Half && (significand & 1) != 0);
    significand += up ? 1 : 0;
    const bool wrapped = up && significand == 0;
    significand = wrapped ? Top : significand;
    exponent += wrapped ? 1 : 0;
    if (static_cast<unsigned>(exponent - 1) >= 0x7FFEu) return false;
    result = Extended::FromFields(significand,
                                  static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exponent));
    return true;
}

[[gnu::always_inline]] inline bool MultiplyNormal(Extended a, Extended b, Extended& result,
                                                  bool& inexact) {
    const Wide product = Multiply(a.Mantissa, b.Mantissa);
    int exponent = (a.SignExponent & 0x7FFF) + (b.SignExponent & 0x7FFF) - Bias + 1;
    std::uint64_t significand = product.High, rest = product.Low;
    if ((significand & Top) == 0) {
        significand = (significand << 1) | (rest >> 63);
        rest <<= 1;
        --exponent;
    }
    inexact = rest != 0;
    if (rest > Half || (rest == Half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = Top;
            ++exponent;
        }
    }
    if (static_cast<unsigned>(exponent - 1) >= 0x7FFEu) return false;
    result = Extended::FromFields(
        significand,
        static_cast<std::uint16_t>(((a.SignExponent ^ b.SignExponent) & 0x8000) | exponent));
    return true;
}

[[gnu::always_inline]] inline bool DivideNormal(Extended a, Extended b, bool known,
                                                Extended& result, bool& inexact) {
    std::uint64_t remainder, quotient;
    int exponent = (a.SignExponent & 0x7FFF) - (b.SignExponent & 0x7FFF) + Bias;
    // Known operands take the portable division, which the optimizer folds.
    const std::uint64_t high = a.Mantissa >= b.Mantissa ? a.Mantissa >> 1 : a.Mantissa;
    const std::uint64_t low = a.Mantissa >= b.Mantissa ? a.Mantissa << 63 : 0;
    if (a.Mantissa < b.Mantissa) --exponent;
#ifdef __SIZEOF_INT128__
    if (known) {
        const unsigned __int128 dividend = (static_cast<unsigned __int128>(high) << 64) | low;
        quotient = static_cast<std::uint64_t>(dividend / b.Mantissa);
        remainder = static_cast<std::uint64_t>(dividend % b.Mantissa);
    } else {
        quotient = Divide(high, low, b.Mantissa, remainder);
    }
#else
    (void)known;
    quotient = Divide(high, low, b.Mantissa, remainder);
#endif
    inexact = remainder != 0;
    const std::uint64_t other = b.Mantissa - remainder;
    if (remainder != 0 && (remainder > other || (remainder == other && (quotient & 1) != 0))) {
        if (++quotient == 0) {
            quotient = Top;
            ++exponent;
        }
    }
    if (static_cast<unsigned>(exponent - 1) >= 0x7FFEu) return false;
    result = Extended::FromFields(
        quotient, static_cast<std::uint16_t>(((a.SignExponent ^ b.SignExponent) & 0x8000) | exponent));
    return true;
}

// Whether an inline result may stand: an inexact one raises the flag
// unless the optimizer folds the operation (no flag at run time then, as
// for the x87), and needs the slow path when inexact is unmasked.
[[gnu::always_inline]] inline bool Stands(bool inexact, bool folded) {
    if (!inexact || folded) return true;
    return NoteInexact();
}

}  // namespace internal

// ---- The operations ------------------------------------------------------------------

// The four operations: in a constant expression the general paths; on
// operands the optimizer knows, the inline paths, which it folds (so that,
// as for the x87 build, no flag is raised when the program runs); else one
// call, which takes the inline path first and the slow one when it must.

[[gnu::always_inline]] constexpr Extended operator+(Extended a, Extended b) {
    if (std::is_constant_evaluated()) {
        unsigned flags = 0;
        return internal::Add(a, b, false, flags);
    }
    if (internal::Folded(a, b)) {
        Extended result;
        bool inexact;
        if (internal::Normal(a) && internal::Normal(b) &&
            internal::AddNormal(a.Mantissa, a.SignExponent & 0x7FFF, (a.SignExponent & 0x8000) != 0,
                                b.Mantissa, b.SignExponent & 0x7FFF, (b.SignExponent & 0x8000) != 0,
                                result, inexact))
            return result;
        return AddKnown(a, b);
    }
    return Sum(a, b);
}

[[gnu::always_inline]] constexpr Extended operator-(Extended a, Extended b) {
    if (std::is_constant_evaluated()) {
        unsigned flags = 0;
        return internal::Add(a, b, true, flags);
    }
    if (internal::Folded(a, b)) {
        Extended result;
        bool inexact;
        if (internal::Normal(a) && internal::Normal(b) &&
            internal::AddNormal(a.Mantissa, a.SignExponent & 0x7FFF, (a.SignExponent & 0x8000) != 0,
                                b.Mantissa, b.SignExponent & 0x7FFF, (b.SignExponent & 0x8000) == 0,
                                result, inexact))
            return result;
        return SubtractKnown(a, b);
    }
    return Difference(a, b);
}

[[gnu::always_inline]] constexpr Extended operator*(Extended a, Extended b) {
    if (std::is_constant_evaluated()) {
        unsigned flags = 0;
        return internal::MultiplyOperands(a, b, flags);
    }
    if (internal::Folded(a, b)) {
        Extended result;
        bool inexact;
        if (internal::Normal(a) && internal::Normal(b) &&
            internal::MultiplyNormal(a, b, result, inexact))
            return result;
        return MultiplyKnown(a, b);
    }
    return Product(a, b);
}

[[gnu::always_inline]] constexpr Extended operator/(Extended a, Extended b) {
    if (std::is_constant_evaluated()) {
        unsigned flags = 0;
        return internal::DivideOperands(a, b, flags);
    }
    if (internal::Folded(a, b)) {
        Extended result;
        bool inexact;
        if (internal::Normal(a) && internal::Normal(b) &&
            internal::DivideNormal(a, b, true, result, inexact))
            return result;
        return DivideKnown(a, b);
    }
    return Quotient(a, b);
}

[[gnu::always_inline]] constexpr int CompareOrdered(Extended a, Extended b) {
    if (std::is_constant_evaluated()) {
        unsigned flags = 0;
        return internal::Compare(a, b, true, flags);
    }
    if ((internal::Normal(a) || internal::IsZero(a)) && (internal::Normal(b) || internal::IsZero(b))) {
        // A zero, of either sign, below every positive number.
        const bool aNegative = (a.SignExponent & 0x8000) != 0 && !internal::IsZero(a);
        const bool bNegative = (b.SignExponent & 0x8000) != 0 && !internal::IsZero(b);
        if (aNegative != bNegative) return aNegative ? -1 : 1;
        const int aField = a.SignExponent & 0x7FFF, bField = b.SignExponent & 0x7FFF;
        int magnitude = aField != bField ? (aField < bField ? -1 : 1)
                        : a.Mantissa != b.Mantissa ? (a.Mantissa < b.Mantissa ? -1 : 1)
                                                   : 0;
        return aNegative ? -magnitude : magnitude;
    }
    if (internal::Folded(a, b)) return CompareKnown(a, b, true);
    return CompareSlow(a, b, true);
}

[[gnu::always_inline]] constexpr bool EqualQuiet(Extended a, Extended b) {
    if (std::is_constant_evaluated()) {
        unsigned flags = 0;
        return internal::Compare(a, b, false, flags) == 0;
    }
    if (internal::Normal(a) && internal::Normal(b))
        return a.Mantissa == b.Mantissa && a.SignExponent == b.SignExponent;
    if (internal::IsZero(a) && (internal::IsZero(b) || internal::Normal(b))) return internal::IsZero(b);
    if (internal::IsZero(b) && internal::Normal(a)) return false;
    if (internal::Folded(a, b)) return CompareKnown(a, b, false) == 0;
    return CompareSlow(a, b, false) == 0;
}

[[gnu::always_inline]] constexpr bool operator<(Extended a, Extended b) {
    return CompareOrdered(a, b) == -1;
}
[[gnu::always_inline]] constexpr bool operator>(Extended a, Extended b) {
    return CompareOrdered(a, b) == 1;
}
[[gnu::always_inline]] constexpr bool operator<=(Extended a, Extended b) {
    const int order = CompareOrdered(a, b);
    return order == -1 || order == 0;
}
[[gnu::always_inline]] constexpr bool operator>=(Extended a, Extended b) {
    const int order = CompareOrdered(a, b);
    return order == 1 || order == 0;
}
[[gnu::always_inline]] constexpr bool operator==(Extended a, Extended b) { return EqualQuiet(a, b); }
[[gnu::always_inline]] constexpr bool operator!=(Extended a, Extended b) { return !EqualQuiet(a, b); }

constexpr Extended::Extended(double value) {
    unsigned flags = 0;
    *this = internal::FromInterchange<52, 11>(std::bit_cast<std::uint64_t>(value), flags);
    if (!std::is_constant_evaluated() && flags != 0 &&
        !(__builtin_constant_p(value) && (flags & internal::StoppingFlags) == 0))
        RaiseFlags(flags);
}

namespace internal {

// A long double's value rounded to nearest into Extended (exact where long
// double holds it: the x87's format, or IEEE binary128).
constexpr Extended FromLongDouble(long double value, unsigned& flags) {
    // copysign rather than signbit: clang evaluates only the former in a
    // constant expression.
    const bool negative = __builtin_copysignl(1.0L, value) < 0;
    const std::uint16_t signBit = negative ? 0x8000 : 0;
    if (value != value) {
        return Extended::FromFields(0xC000000000000000ull, static_cast<std::uint16_t>(signBit | 0x7FFF));
    }
    const long double magnitude = negative ? -value : value;
    if (magnitude == 0) return Zero(negative);
    if (magnitude > __LDBL_MAX__) return Infinity(negative);
    const int exponent = __builtin_ilogbl(magnitude);
    const long double scaled = __builtin_ldexpl(magnitude, 63 - exponent);
    const auto significand = static_cast<std::uint64_t>(scaled);
    const long double restScaled =
        __builtin_ldexpl(scaled - static_cast<long double>(significand), 64);
    auto rest = static_cast<std::uint64_t>(restScaled);
    if (static_cast<long double>(rest) != restScaled) rest |= 1;
    return RoundPack(negative, exponent + Bias, significand, rest, flags);
}

}  // namespace internal

#if __LDBL_MANT_DIG__ == 64
consteval Extended::Extended(long double value) {
    unsigned flags = 0;
    *this = internal::FromLongDouble(value, flags);
}
#endif

constexpr Extended::Extended(float value) {
    unsigned flags = 0;
    *this = internal::FromInterchange<23, 8>(std::bit_cast<std::uint32_t>(value), flags);
    if (!std::is_constant_evaluated() && flags != 0 &&
        !(__builtin_constant_p(value) && (flags & internal::StoppingFlags) == 0))
        RaiseFlags(flags);
}

constexpr Extended::operator double() const {
    unsigned flags = 0;
    double result;
    if (!std::is_constant_evaluated() && internal::Normal(*this)) {
        // The inline path: a normal double, exact or inexact.
        const int field = (SignExponent & 0x7FFF) - internal::Bias + 1023;
        if (field >= 1 && field < 2046) {
            std::uint64_t kept = Mantissa >> 11;
            const std::uint64_t below = Mantissa & 0x7FF;
            if (below > 0x400 || (below == 0x400 && (kept & 1) != 0)) ++kept;
            const std::uint64_t bits = (static_cast<std::uint64_t>(SignExponent >> 15) << 63) +
                                       (static_cast<std::uint64_t>(field) << 52) +
                                       (kept - (std::uint64_t{1} << 52));
            if (below != 0 && !internal::Folded(*this) && !internal::NoteInexact())
                RaiseFlags(InexactFlag);
            return std::bit_cast<double>(bits);
        }
    }
    if (!std::is_constant_evaluated()) return ToDoubleSlow(*this, internal::Folded(*this));
    result = std::bit_cast<double>(internal::ToInterchange<52, 11>(*this, flags));
    return result;
}

constexpr Extended::operator float() const {
    unsigned flags = 0;
    const float result =
        std::bit_cast<float>(static_cast<std::uint32_t>(internal::ToInterchange<23, 8>(*this, flags)));
    if (!std::is_constant_evaluated() && flags != 0 &&
        !(internal::Folded(*this) && (flags & internal::StoppingFlags) == 0))
        RaiseFlags(flags);
    return result;
}

constexpr Extended::operator bool() const { return *this != Extended(); }

template <std::integral T>
constexpr Extended::operator T() const {
    unsigned flags = 0;
    T result;
    if constexpr (std::is_same_v<T, bool>) {
        return static_cast<bool>(*this);
    } else if constexpr (std::is_signed_v<T> ? sizeof(T) <= 2 : sizeof(T) == 1) {
        result = static_cast<T>(internal::TruncateStore<16>(*this, flags));
    } else if constexpr (sizeof(T) <= 4 && (std::is_signed_v<T> || sizeof(T) == 2)) {
        result = static_cast<T>(internal::TruncateStore<32>(*this, flags));
    } else if constexpr (std::is_signed_v<T> || sizeof(T) == 4) {
        result = static_cast<T>(internal::TruncateStore<64>(*this, flags));
    } else {
        // Unsigned 64 bits, as the compiler does it: below 2^63 (an ordered
        // comparison) stored directly, from 2^63 on less 2^63 with the top
        // bit put back.
        constexpr Extended TwoTo63 = FromFields(internal::Top, internal::Bias + 63);
        const int order = internal::Compare(*this, TwoTo63, true, flags);
        if (order != 0 && order != 1) {
            result = static_cast<T>(internal::TruncateStore<64>(*this, flags));
        } else {
            const Extended reduced = internal::Add(*this, TwoTo63, true, flags);
            result = static_cast<T>(internal::TruncateStore<64>(reduced, flags)) ^ (T{1} << 63);
        }
    }
    if (!std::is_constant_evaluated() && flags != 0 &&
        !(internal::Folded(*this) && (flags & internal::StoppingFlags) == 0))
        RaiseFlags(flags);
    return result;
}

}  // namespace soft

// ---- The type the toolkit uses --------------------------------------------------------

#if CALCULEX_SOFT_EXTENDED

using Extended = soft::Extended;

[[gnu::always_inline]] constexpr ExtendedBits BitsOf(const Extended& x) {
    return {x.Mantissa, x.SignExponent};
}

[[gnu::always_inline]] constexpr Extended FromBits(std::uint64_t mantissa,
                                                   std::uint16_t signExponent) {
    return Extended::FromFields(mantissa, signExponent);
}

// |x|: the sign bit cleared (no floating-point exception, NaNs included).
[[gnu::always_inline]] constexpr Extended Abs(Extended x) {
    return Extended::FromFields(x.Mantissa, static_cast<std::uint16_t>(x.SignExponent & 0x7FFF));
}

// Whether the sign bit is set (-0 and negative NaNs included).
[[gnu::always_inline]] constexpr bool SignBit(const Extended& x) {
    return (x.SignExponent & 0x8000u) != 0;
}

// Classification, as the x87 compares: a signalling NaN or an encoding it
// does not take as a number (unnormal, pseudo-NaN, pseudo-infinity) is an
// invalid operation; nothing else raises a flag but the denormal operand.
[[gnu::always_inline]] inline bool IsNaN(Extended x) { return x != x; }
[[gnu::always_inline]] inline bool IsInfinite(Extended x) {
    return soft::CompareSlow(Abs(x), Extended::FromFields(~std::uint64_t{0}, 0x7FFE), false) == 1;
}
[[gnu::always_inline]] inline bool IsFinite(Extended x) {
    if (soft::internal::Normal(x)) return true;
    const int order =
        soft::CompareSlow(Extended::FromFields(~std::uint64_t{0}, 0x7FFE), Abs(x), false);
    return order == 1 || order == 0;
}

// The square root, correctly rounded (an invalid operation below zero).
[[gnu::always_inline]] inline Extended SquareRoot(Extended x) { return soft::SquareRootSlow(x); }

#else

// Extended: long double on x86, the x87 80-bit format (largest value about
// 1.19E4932).
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit mantissa");

[[gnu::always_inline]] inline ExtendedBits BitsOf(const Extended& x) {
    ExtendedBits bits;
    std::memcpy(&bits.Mantissa, &x, sizeof bits.Mantissa);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + sizeof bits.Mantissa,
                sizeof bits.SignExponent);
    return bits;
}

[[gnu::always_inline]] inline Extended FromBits(std::uint64_t mantissa, std::uint16_t signExponent) {
    Extended x = 0;
    std::memcpy(&x, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof mantissa, &signExponent, sizeof signExponent);
    return x;
}

// |x|: the sign bit cleared (no floating-point exception, NaNs included).
[[gnu::always_inline]] inline Extended Abs(Extended x) { return __builtin_fabsl(x); }

// Whether the sign bit is set (-0 and negative NaNs included), read from
// the encoding: the x87's own test of the sign would wait for every
// operation before it.
[[gnu::always_inline]] inline bool SignBit(const Extended& x) {
    return (BitsOf(x).SignExponent & 0x8000u) != 0;
}

// Classification, as the x87 compares: a signalling NaN or an encoding it
// does not take as a number (unnormal, pseudo-NaN, pseudo-infinity) is an
// invalid operation; nothing else raises a flag but the denormal operand.
[[gnu::always_inline]] inline bool IsNaN(Extended x) { return __builtin_isnan(x); }
[[gnu::always_inline]] inline bool IsInfinite(Extended x) { return __builtin_isinf(x); }
[[gnu::always_inline]] inline bool IsFinite(Extended x) { return __builtin_isfinite(x); }

// The square root, correctly rounded (an invalid operation below zero).
// The instruction itself: the compiler's square root calls the C library
// for a negative argument, which gives the NaN without the exception.
[[gnu::always_inline]] inline Extended SquareRoot(Extended x) {
    asm("fsqrt" : "+t"(x));
    return x;
}

#endif

// ---- Exact conversions between decimal and binary ------------------------------------

namespace exact {

// A whole number of up to 560 32-bit words, the least significant first:
// enough for 80 decimal digits times 10^5100, or one over 10^5100 taken
// to 129 bits.
struct Whole {
    static constexpr int Capacity = 560;
    std::uint32_t Words[Capacity] = {};
    int Length = 0;  // words in use; the top one is not zero

    constexpr void Trim() {
        while (Length > 0 && Words[Length - 1] == 0) --Length;
    }
    constexpr void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int i = 0; i < Length; ++i) {
            const std::uint64_t part = static_cast<std::uint64_t>(Words[i]) * factor + carry;
            Words[i] = static_cast<std::uint32_t>(part);
            carry = part >> 32;
        }
        if (carry != 0) Words[Length++] = static_cast<std::uint32_t>(carry);
    }
    constexpr void MultiplyByPowerOfTen(int power) {
        for (; power >= 9; power -= 9) MultiplyAdd(1000000000u, 0);
        constexpr std::uint32_t Small[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                            100000000};
        if (power > 0) MultiplyAdd(Small[power], 0);
    }
    constexpr void ShiftLeft(int bits) {
        const int words = bits / 32, rest = bits % 32;
        if (Length == 0) return;
        Words[Length] = 0;
        for (int i = Length; i >= 0; --i) {
            const std::uint32_t high = Words[i] << rest;
            const std::uint32_t low = (rest != 0 && i > 0) ? Words[i - 1] >> (32 - rest) : 0;
            Words[i + words] = high | low;
        }
        for (int i = 0; i < words; ++i) Words[i] = 0;
        Length += words + 1;
        Trim();
    }
    constexpr void ShiftRightOne() {
        for (int i = 0; i < Length; ++i) {
            Words[i] = (Words[i] >> 1) | (i + 1 < Length ? Words[i + 1] << 31 : 0);
        }
        Trim();
    }
    constexpr int BitLength() const {
        if (Length == 0) return 0;
        return (Length - 1) * 32 + 32 - std::countl_zero(Words[Length - 1]);
    }
    // The 64 bits from bit position 'from' upward (bits below 0 are zero).
    constexpr std::uint64_t Bits(int from) const {
        std::uint64_t value = 0;
        for (int bit = 63; bit >= 0; --bit) {
            const int position = from + bit;
            value <<= 1;
            if (position >= 0 && position / 32 < Length) value |= (Words[position / 32] >> (position % 32)) & 1;
        }
        return value;
    }
    // Whether any bit below position 'below' is set.
    constexpr bool AnyBelow(int below) const {
        for (int i = 0; i < Length && i * 32 < below; ++i) {
            const int count = below - i * 32;
            const std::uint32_t mask = count >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << count) - 1;
            if ((Words[i] & mask) != 0) return true;
        }
        return false;
    }
    constexpr bool NotBelow(const Whole& other) const {
        if (Length != other.Length) return Length > other.Length;
        for (int i = Length - 1; i >= 0; --i) {
            if (Words[i] != other.Words[i]) return Words[i] > other.Words[i];
        }
        return true;
    }
    constexpr void Subtract(const Whole& other) {
        std::int64_t borrow = 0;
        for (int i = 0; i < Length; ++i) {
            std::int64_t part = static_cast<std::int64_t>(Words[i]) - borrow -
                                (i < other.Length ? static_cast<std::int64_t>(other.Words[i]) : 0);
            borrow = part < 0 ? 1 : 0;
            Words[i] = static_cast<std::uint32_t>(part + (borrow << 32));
        }
        Trim();
    }
};

// The quotient numerator / denominator, floor, as up to 129 bits (High
// holds bit 128), for a quotient below 2^129; whether a remainder is left.
struct Quotient {
    std::uint64_t High, Middle, Low;
    bool Remainder;
};
constexpr Quotient Divide(Whole numerator, Whole denominator, int quotientBits) {
    Quotient q{0, 0, 0, false};
    denominator.ShiftLeft(quotientBits - 1);
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        if (numerator.NotBelow(denominator)) {
            numerator.Subtract(denominator);
            if (bit >= 128) q.High |= std::uint64_t{1} << (bit - 128);
            else if (bit >= 64) q.Middle |= std::uint64_t{1} << (bit - 64);
            else q.Low |= std::uint64_t{1} << bit;
        }
        denominator.ShiftRightOne();
    }
    q.Remainder = numerator.Length != 0;
    return q;
}

// digits (count of them, '0' to '9') times 10^scale, correctly rounded to
// Extended: the fields of the result and the flags of its rounding
// (overflow: too large for Extended, then infinity). At most 80 digits,
// scale within -5200..5100.
constexpr ExtendedBits DecimalToBits(const char* digits, int count, int scale, bool negative,
                                     unsigned& flags) {
    const std::uint16_t signBit = negative ? 0x8000 : 0;
    Whole value;
    for (int i = 0; i < count; ++i) {
        if (value.Length == 0) {
            if (digits[i] != '0') {
                value.Words[0] = static_cast<std::uint32_t>(digits[i] - '0');
                value.Length = 1;
            }
        } else {
            value.MultiplyAdd(10, static_cast<std::uint32_t>(digits[i] - '0'));
        }
    }
    if (value.Length == 0) return {0, signBit};
    int exponent;
    std::uint64_t significand, rest;
    bool sticky;
    if (scale >= 0) {
        value.MultiplyByPowerOfTen(scale);
        const int length = value.BitLength();
        significand = value.Bits(length - 64);
        rest = value.Bits(length - 128);
        sticky = value.AnyBelow(length - 128);
        exponent = length - 1 + soft::internal::Bias;
    } else {
        Whole power;
        power.Words[0] = 1;
        power.Length = 1;
        power.MultiplyByPowerOfTen(-scale);
        const int shift = 128 + power.BitLength() - value.BitLength();
        if (shift >= 0) {
            value.ShiftLeft(shift);
        } else {
            power.ShiftLeft(-shift);
        }
        const Quotient q = Divide(value, power, 129);
        if (q.High != 0) {
            significand = (q.High << 63) | (q.Middle >> 1);
            rest = (q.Middle << 63) | (q.Low >> 1);
            sticky = q.Remainder || (q.Low & 1) != 0;
            exponent = soft::internal::Bias + 128 - shift;
        } else {
            significand = q.Middle;
            rest = q.Low;
            sticky = q.Remainder;
            exponent = soft::internal::Bias + 127 - shift;
        }
    }
    if (sticky) rest |= 1;
    const soft::Extended rounded = soft::internal::RoundPack(negative, exponent, significand, rest, flags);
    return {rounded.Mantissa, static_cast<std::uint16_t>(rounded.SignExponent | signBit)};
}

// The whole number nearest (mantissa 2^binary) 10^power, ties to even,
// for a result below 2^64; Fraction tells how the part dropped compares
// with one half (-1 below, 0 equal, 1 above).
struct Scaled {
    std::uint64_t Whole;
    int Fraction;
};
constexpr Scaled ScaleByPowers(std::uint64_t mantissa, int binary, int power) {
    Whole numerator;
    numerator.Words[0] = static_cast<std::uint32_t>(mantissa);
    numerator.Words[1] = static_cast<std::uint32_t>(mantissa >> 32);
    numerator.Length = 2;
    numerator.Trim();
    Whole denominator;
    denominator.Words[0] = 1;
    denominator.Length = 1;
    if (power >= 0) numerator.MultiplyByPowerOfTen(power);
    else denominator.MultiplyByPowerOfTen(-power);
    if (binary >= 0) numerator.ShiftLeft(binary);
    else denominator.ShiftLeft(-binary);
    // The quotient with two more bits: the half and whether more lies below.
    numerator.ShiftLeft(1);
    const Quotient q = Divide(numerator, denominator, 66);
    const std::uint64_t twice = q.Low;
    const bool half = (twice & 1) != 0;
    const std::uint64_t whole = (twice >> 1) | (q.Middle << 63);
    return {whole, !half ? -1 : (q.Remainder ? 1 : 0)};
}

// ---- The text of literals ---------------------------------------------------------------

// Reached only when a literal's text is no exact Extended: the compile-time
// evaluation then fails.
inline void LiteralIsNotExact() {}
inline void LiteralIsMalformed() {}

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr ExtendedBits LiteralBits(const char* text) {
    unsigned flags = 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Hexadecimal: digits, an optional point, "p" and a decimal exponent;
        // the digits gathered in 128 bits, of which at most 64 may be
        // significant.
        std::uint64_t high = 0, low = 0;
        int shift = 0;  // value = (high 2^64 + low) 2^shift, before the exponent
        bool point = false, sticky = false;
        const char* p = text + 2;
        for (; *p != 'p' && *p != 'P'; ++p) {
            if (*p == '.') {
                point = true;
                continue;
            }
            const int digit = HexDigit(*p);
            if (digit < 0) LiteralIsMalformed();
            if (high >> 60 != 0) {
                // No room: a digit beyond 128 bits must be zero.
                if (digit != 0) sticky = true;
                if (!point) shift += 4;
            } else {
                high = (high << 4) | (low >> 60);
                low = (low << 4) | static_cast<std::uint64_t>(digit);
                if (point) shift -= 4;
            }
        }
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        int exponent = 0;
        for (; *p != 0; ++p) {
            if (*p < '0' || *p > '9') LiteralIsMalformed();
            exponent = exponent * 10 + (*p - '0');
        }
        shift += negative ? -exponent : exponent;
        if (high == 0 && low == 0) return {0, 0};
        // The top 64 bits, and nothing set below them.
        const int leading = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
        std::uint64_t significand, below;
        if (leading >= 64) {
            significand = low << (leading - 64);
            below = 0;
        } else if (leading == 0) {
            significand = high;
            below = low;
        } else {
            significand = (high << leading) | (low >> (64 - leading));
            below = low << leading;
        }
        if (sticky || below != 0) LiteralIsNotExact();
        const soft::Extended rounded = soft::internal::RoundPack(
            false, soft::internal::Bias + 127 - leading + shift, significand, 0, flags);
        if ((flags & soft::InexactFlag) != 0) LiteralIsNotExact();
        return {rounded.Mantissa, rounded.SignExponent};
    }
    char digits[80] = {};
    int count = 0, scale = 0;
    bool point = false;
    const char* p = text;
    for (; *p != 0 && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9' || count == 80) LiteralIsMalformed();
        digits[count++] = *p;
        if (point) --scale;
    }
    if (*p != 0) {
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        int exponent = 0;
        for (; *p != 0; ++p) {
            if (*p < '0' || *p > '9') LiteralIsMalformed();
            exponent = exponent * 10 + (*p - '0');
        }
        scale += negative ? -exponent : exponent;
    }
    const ExtendedBits bits = DecimalToBits(digits, count, scale, false, flags);
    if ((flags & soft::OverflowFlag) != 0) LiteralIsMalformed();
    return bits;
}

}  // namespace exact

// ---- Literals ----------------------------------------------------------------------------

namespace literals {

#if CALCULEX_SOFT_EXTENDED
// The literal's text converted exactly (hexadecimal) or correctly rounded
// (decimal) to Extended, at compile time.
consteval Extended operator""_X(const char* text) {
    const ExtendedBits bits = exact::LiteralBits(text);
    return Extended::FromFields(bits.Mantissa, bits.SignExponent);
}
#else
constexpr Extended operator""_X(long double value) { return value; }
#endif

}  // namespace literals

using namespace literals;

}  // namespace calculex

template <>
class std::numeric_limits<calculex::soft::Extended> {
    using T = calculex::soft::Extended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr std::float_denorm_style has_denorm = std::denorm_present;
    static constexpr bool has_denorm_loss = false;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int radix = 2;
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;
    static constexpr bool traps = true;
    static constexpr bool tinyness_before = false;
    static constexpr T min() noexcept { return T::FromFields(std::uint64_t{1} << 63, 1); }
    static constexpr T lowest() noexcept { return T::FromFields(~std::uint64_t{0}, 0xFFFE); }
    static constexpr T max() noexcept { return T::FromFields(~std::uint64_t{0}, 0x7FFE); }
    static constexpr T epsilon() noexcept { return T::FromFields(std::uint64_t{1} << 63, 16383 - 63); }
    static constexpr T round_error() noexcept { return T::FromFields(std::uint64_t{1} << 63, 16382); }
    static constexpr T infinity() noexcept { return T::FromFields(std::uint64_t{1} << 63, 0x7FFF); }
    static constexpr T quiet_NaN() noexcept { return T::FromFields(0xC000000000000000ull, 0x7FFF); }
    static constexpr T signaling_NaN() noexcept {
        return T::FromFields(0xA000000000000000ull, 0x7FFF);
    }
    static constexpr T denorm_min() noexcept { return T::FromFields(1, 0); }
};
