// SPDX-License-Identifier: MIT
// Compiled over the software Extended with the toolkit's namespace renamed
// (see CMakeLists.txt): the kit's and the console's own sources beside it.

#include "KitsOnSoftware.hpp"

#include "KitOutcome.hpp"
#include "NumberText.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/MathKit.hpp"
#include "calculex/Numbers.hpp"

// Runs single math kit calls, number parsing and fixed formatting on the software Extended, with
// operands and results crossing as mantissa and sign-exponent bits. Each entry point rebuilds its
// Extended values from those bits, makes the call and splits the result again. The math calls
// share one dispatcher, run either under the trap catcher or with exceptions masked and flags
// collected.
static_assert(CALCULEX_SOFT_EXTENDED, "this side is the software Extended");

namespace calculex::console {
// FormatFixed's file also holds WriteFixed, which writes on the console.
void WriteText(std::string_view, std::int16_t) {}
}  // namespace calculex::console

namespace {

using namespace calculex;

Extended Of(SoftwareBits bits) { return FromBits(bits.Mantissa, bits.SignExponent); }
SoftwareBits Of(Extended x) { return {BitsOf(x).Mantissa, BitsOf(x).SignExponent}; }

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
    // Reached only by a value outside the enumerators.
    return 0;
}

}  // namespace

SoftwareOutcome CallOnSoftware(KitFunction function, SoftwareBits a, SoftwareBits b, bool trapped) {
    // Factorial's argument is the plain integer, not an encoded Extended: Mantissa 5 means
    // Factorial(5). Only the low 32 bits count.
    const auto whole = static_cast<std::int32_t>(a.Mantissa);
    const Extended x = Of(a), y = Of(b);
    if (trapped) {
        const mathkit::outcome::Outcome o =
            mathkit::outcome::Trapped([&] { return Call(function, x, y, whole); });
        return {Of(o.Value), 0, o.Stop};
    }
    const std::uint16_t saved = fp::ControlWord();
    fp::SetControlWord(0x037F);
    // Flags left by earlier work would otherwise be reported as this call's.
    fp::ClearFlags();
    const Extended value = Call(function, x, y, whole);
    const unsigned flags = fp::Flags();
    // Flags are read before this clears them, and cleared before the caller's masks return, so
    // none of this call's stay behind.
    fp::ClearFlags();
    fp::SetControlWord(saved);
    return {Of(value), flags, 0};
}

bool ParseOnSoftware(const std::string& text, SoftwareBits& value) {
    const console::numbers::RealReading reading = console::numbers::ParseReal(text);
    // Written even when the text is invalid, so the result must be checked first.
    value = Of(reading.Value);
    return reading.Valid;
}

std::string FormatOnSoftware(SoftwareBits value, int width, int decimals) {
    // Both counts must fit 16 bits: a width of 40000 would arrive as -25536.
    return console::FormatFixed(Of(value), static_cast<std::int16_t>(width),
                                static_cast<std::int16_t>(decimals));
}
