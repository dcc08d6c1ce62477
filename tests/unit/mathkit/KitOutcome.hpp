// SPDX-License-Identifier: MIT
#pragma once
// How a math kit call ends, told without ending the process: with the
// traps on (as a program runs) a fault stop comes back as its code, the
// fault handler jumping back here instead of ending the program; with the
// traps off every exception is masked and the call returns. Also the
// 80-bit encodings that the kit must take: made from their bits, and told
// apart from their bits.
//
// Shared by the unit test of the special encodings and the math kit's fuzz
// target.

#include <setjmp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "calculex/Extended.hpp"
#include "calculex/FaultStop.hpp"
#include "calculex/FloatingPoint.hpp"
#include "HostLongDouble.hpp"

namespace calculex::mathkit::outcome {

struct Outcome {
    int Stop = 0;        // 0 when the call returned, otherwise the stop code
    Extended Value = 0;  // what it returned
};

namespace detail {
inline sigjmp_buf faultReturn;
inline volatile int faultCode = 0;
inline void ReturnFromFault(int code, std::string_view) {
    faultCode = code;
    siglongjmp(faultReturn, 1);
}
}  // namespace detail

// Calls f with the traps on; a fault stop inside comes back as its code.
template <class F>
Outcome Trapped(F&& f) {
    const std::uint16_t saved = fp::ControlWord();
    platform::InstallFaultStop(detail::ReturnFromFault);
    Outcome outcome;
    if (sigsetjmp(detail::faultReturn, 1) == 0) {
        fp::EnableTraps();
        const Extended value = f();
        fp::RaisePending();
        outcome.Value = value;
    } else {
        outcome.Stop = detail::faultCode;
    }
    fp::ClearFlags();
    fp::SetControlWord(saved);
    return outcome;
}

// Calls f with every exception masked.
template <class F>
Outcome Untrapped(F&& f) {
    Outcome outcome;
    outcome.Value = fp::CallMasked([&] { return f(); });
    return outcome;
}

// ---- Encodings ------------------------------------------------------------

inline Extended FromBits(std::uint16_t signExponent, std::uint64_t mantissa) {
    return calculex::FromBits(mantissa, signExponent);
}

inline std::uint16_t SignExponentOf(Extended x) { return BitsOf(x).SignExponent; }

inline std::uint64_t MantissaOf(Extended x) { return BitsOf(x).Mantissa; }

enum class Kind {
    Zero,
    Denormal,
    PseudoDenormal,  // exponent field 0, integer bit set: the x87 reads it as a number
    Normal,
    Infinity,
    QuietNaN,
    SignallingNaN,
    Unsupported,  // pseudo-infinity, pseudo-NaN, unnormal: every operation on it is invalid
};

inline Kind KindOf(Extended x) {
    const unsigned exponent = SignExponentOf(x) & 0x7FFFu;
    const std::uint64_t mantissa = MantissaOf(x);
    const bool integerBit = (mantissa >> 63) != 0;
    if (exponent == 0) {
        if (mantissa == 0) return Kind::Zero;
        return integerBit ? Kind::PseudoDenormal : Kind::Denormal;
    }
    if (!integerBit) return Kind::Unsupported;
    if (exponent != 0x7FFFu) return Kind::Normal;
    const std::uint64_t fraction = mantissa << 1;
    if (fraction == 0) return Kind::Infinity;
    return (fraction >> 63) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
}

// Whether the x87 takes x as a number (or an infinity) without an invalid
// operation.
inline bool IsArithmetic(Extended x) {
    const Kind kind = KindOf(x);
    return kind != Kind::QuietNaN && kind != Kind::SignallingNaN && kind != Kind::Unsupported;
}

// x's value as a number for the comparisons of a test, through the bits:
// a pseudo-denormal is worth its mantissa times 2^-16445.
inline Extended ValueOf(Extended x) {
    if (KindOf(x) != Kind::PseudoDenormal) return x;
    const Extended magnitude = host::ldexp(static_cast<Extended>(MantissaOf(x)), -16445);
    return (SignExponentOf(x) & 0x8000u) != 0 ? -magnitude : magnitude;
}

}  // namespace calculex::mathkit::outcome
