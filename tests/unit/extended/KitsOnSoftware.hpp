// SPDX-License-Identifier: MIT
#pragma once
// The math kit and the console's number conversions compiled a second time
// from the same sources, over the software Extended (in a namespace of
// their own), for the comparisons with the kit built over the x87: plain
// types only, so that both builds can include this header.

#include <cstdint>
#include <string>

struct SoftwareBits {
    std::uint64_t Mantissa;
    std::uint16_t SignExponent;
};

enum class KitFunction {
    ArcCos,
    ArcSin,
    Tangent,
    Power,
    AntiLog,
    CommonLog,
    HypSin,
    HypCos,
    HypTan,
    Hypotenuse,
    Factorial,
};

struct SoftwareOutcome {
    SoftwareBits Value;
    unsigned Flags;  // with every exception masked
    int Stop;        // with the traps on: the stop code, 0 when it returned
};

// One call with every exception masked (Stop 0, Value and Flags), or with
// the traps on (Stop, and Value when it returned). Factorial takes
// a.Mantissa as its whole number.
SoftwareOutcome CallOnSoftware(KitFunction function, SoftwareBits a, SoftwareBits b, bool trapped);

// ParseReal: whether valid, and the value.
bool ParseOnSoftware(const std::string& text, SoftwareBits& value);

// FormatFixed.
std::string FormatOnSoftware(SoftwareBits value, int width, int decimals);
