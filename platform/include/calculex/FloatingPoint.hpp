// SPDX-License-Identifier: MIT
#pragma once
// Control of the x87 floating-point unit, or of the software Extended's
// state where Extended is the software type: the same words, the same
// calls.
//
// Programs run with the invalid-operation, division-by-zero and overflow
// exceptions unmasked, so that such a fault traps at the faulting operation
// and stops the program (invalid 207, division by zero 200, overflow 205).
// Library routines that raise those flags on the way to a correct answer
// (decimal conversion, some libm internals) are run through CallMasked or
// CallLibrary so that they never stop a program by mistake.

#include <cstdint>

#include "calculex/Extended.hpp"

namespace calculex::fp {

// x87 control word bits.
inline constexpr std::uint16_t InvalidMask = 0x0001;
inline constexpr std::uint16_t DenormalMask = 0x0002;
inline constexpr std::uint16_t ZeroDivideMask = 0x0004;
inline constexpr std::uint16_t OverflowMask = 0x0008;
inline constexpr std::uint16_t UnderflowMask = 0x0010;
inline constexpr std::uint16_t InexactMask = 0x0020;
inline constexpr std::uint16_t AllMasks = 0x003F;
// Precision control 11 (64-bit mantissa), rounding control 00 (to nearest).
inline constexpr std::uint16_t ExtendedNearest = 0x0300;
// The word a program runs with: 64-bit precision, round to nearest, only
// denormal, underflow and inexact masked.
inline constexpr std::uint16_t TrappingControlWord =
    0x0040 | ExtendedNearest | DenormalMask | UnderflowMask | InexactMask;

#if CALCULEX_SOFT_EXTENDED

// The software type keeps the same two words (calculex/Extended.hpp): its
// masks are the control word's, its flags the status word's.

// The control word in force.
inline std::uint16_t ControlWord() { return soft::State.Control; }

// Loads a new control word. A flag already raised whose exception the new
// word unmasks stops the program here (the x87 stops at its next operation).
[[gnu::noinline]] inline void SetControlWord(std::uint16_t word) {
    soft::State.Control = word;
    soft::RaisePendingAt(__builtin_return_address(0));
}

// Clears every pending exception flag.
inline void ClearFlags() { soft::State.Flags = 0; }

// The exception flags raised since they were last cleared (the bits of the
// masks above).
inline std::uint16_t Flags() { return soft::State.Flags & AllMasks; }

// Makes any exception that is flagged and unmasked stop here and now.
[[gnu::noinline]] inline void RaisePending() {
    soft::RaisePendingAt(__builtin_return_address(0));
}

#else

// The x87 control word in force.
inline std::uint16_t ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// Loads a new x87 control word.
inline void SetControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// Clears every pending x87 exception flag.
inline void ClearFlags() { asm volatile("fnclex"); }

// The exception flags raised since they were last cleared (the bits of the
// masks above).
inline std::uint16_t Flags() {
    std::uint16_t word;
    asm volatile("fnstsw %0" : "=m"(word));
    return word & AllMasks;
}

// Makes any exception that is flagged and unmasked trap here and now.
inline void RaisePending() { asm volatile("fwait"); }

#endif

// Switches the traps on: rounding to nearest, 64-bit precision; invalid
// operation, division by zero and overflow raise SIGFPE at the faulting
// instruction. Alone that kills the program; the fault stop that turns the
// signal into the run-time stop comes with console::StartUp or
// platform::StartHeadlessStops (calculex/HeadlessStops.hpp).
inline void EnableTraps() {
    ClearFlags();
    SetControlWord(TrappingControlWord);
}

#if CALCULEX_SOFT_EXTENDED

// Makes the overflow stop fire here: an Extended overflow with the traps on.
// With the traps off the overflow gives infinity.
[[gnu::noinline]] inline Extended RaiseOverflow() {
    const Extended largest = FromBits(~std::uint64_t{0}, 0x7FFE);
    return soft::MultiplySlow(largest, largest);
}

// Makes the invalid-operation stop fire here (207), as for an argument
// that is not a number. With the traps off it gives a NaN.
[[gnu::noinline]] inline Extended RaiseInvalid() {
    return soft::DivideSlow(Extended(), Extended());
}

#else

// Makes the overflow stop fire here: an Extended overflow with the traps on.
// With the traps off the overflow gives infinity.
[[gnu::noinline]] inline Extended RaiseOverflow() {
    volatile Extended largest = 0xf.fffffffffffffffp+16380L;
    volatile Extended product = largest * largest;
    RaisePending();
    return product;
}

// Makes the invalid-operation stop fire here (207), as for an argument
// that is not a number. With the traps off it gives a NaN.
[[gnu::noinline]] inline Extended RaiseInvalid() {
    volatile Extended zero = 0;
    volatile Extended quotient = zero / zero;
    RaisePending();
    return quotient;
}

#endif

// Runs f with every exception masked and forgets whatever flags it raised.
// For routines whose answer is right whatever happened inside.
template <class F>
inline auto CallMasked(F&& f) -> decltype(f()) {
    const std::uint16_t saved = ControlWord();
    SetControlWord(saved | AllMasks);
    struct Restore {
        std::uint16_t word;
        ~Restore() {
            ClearFlags();
            SetControlWord(word);
        }
    } restore{saved};
    return f();
}

// Runs a library function with every exception masked. A finite answer is
// taken as it is and the flags raised inside are forgotten; an answer that
// is not finite is a real fault of the caller's arithmetic, so its flags are
// kept and trap as soon as the caller's traps are back on.
template <class F>
inline Extended CallLibrary(F&& f) {
    const std::uint16_t saved = ControlWord();
    SetControlWord(saved | AllMasks);
    ClearFlags();
    const Extended result = f();
    if (IsFinite(result)) ClearFlags();
    SetControlWord(saved);
    RaisePending();
    return result;
}

}  // namespace calculex::fp
