// SPDX-License-Identifier: MIT
// The software Extended's out-of-line paths: operands that are not normal
// numbers, results that overflow or are tiny, and the raising of the
// exception flags, where an unmasked exception stops the program as the
// x87's trap does: with the signal SIGFPE, whose handler (the fault stop)
// finds the stop's kind and the caller's address here.

#include <signal.h>

#include <cstdlib>

#include "calculex/Extended.hpp"
#include "calculex/FaultStop.hpp"

namespace calculex {

namespace soft {

FloatingState State;

namespace {

// The fault that the next SIGFPE stands for: the signal code the x87's
// trap would have had, and the address of the operation's caller.
struct Fault {
    int SignalCode = 0;
    const void* Address = nullptr;
};
volatile sig_atomic_t faultPending = 0;
Fault pendingFault;

// As the kernel names an x87 fault: the first of the unmasked exceptions
// in this order.
int SignalCodeOf(unsigned unmasked) {
    if ((unmasked & InvalidFlag) != 0) return FPE_FLTINV;
    if ((unmasked & ZeroDivideFlag) != 0) return FPE_FLTDIV;
    if ((unmasked & OverflowFlag) != 0) return FPE_FLTOVF;
    if ((unmasked & (UnderflowFlag | DenormalFlag)) != 0) return FPE_FLTUND;
    return FPE_FLTRES;
}

}  // namespace

[[noreturn]] void Stop(unsigned unmasked, const void* address) {
    pendingFault = {SignalCodeOf(unmasked), address};
    faultPending = 1;
    raise(SIGFPE);
    // Ignored, blocked or handled by a handler that returned: the trap
    // would kill the program, and so does this.
    faultPending = 0;
    signal(SIGFPE, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGFPE);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGFPE);
    std::abort();
}

// Records the flags of an operation; stops at an unmasked one.
void Raise(unsigned flags, const void* address) {
    if ((flags & internal::TinyFlag) != 0) {
        // Masked, underflow needs a tiny and inexact result; unmasked, a
        // tiny one.
        if ((flags & InexactFlag) != 0 || (State.Control & UnderflowFlag) == 0)
            flags |= UnderflowFlag;
    }
    flags &= ExceptionFlags;
    State.Flags = static_cast<std::uint16_t>(State.Flags | flags);
    const unsigned unmasked = flags & ~static_cast<unsigned>(State.Control);
    if (unmasked != 0) Stop(unmasked, address);
}

void RaisePendingAt(const void* address) {
    const unsigned unmasked = State.Flags & ~static_cast<unsigned>(State.Control) & ExceptionFlags;
    if (unmasked != 0) Stop(unmasked, address);
}

namespace {

// The slow paths with the address of the operation's own caller.
Extended AddFrom(Extended a, Extended b, bool subtract, const void* address) {
    unsigned flags = 0;
    const Extended result = internal::Add(a, b, subtract, flags);
    if (flags != 0) Raise(flags, address);
    return result;
}

[[gnu::always_inline]] inline bool Both(const Extended& a, const Extended& b) {
    return internal::Normal(a) && internal::Normal(b);
}

}  // namespace

Extended Sum(Extended a, Extended b) {
    Extended result;
    bool inexact;
    if (Both(a, b) &&
        internal::AddNormal(a.Mantissa, a.SignExponent & 0x7FFF, (a.SignExponent & 0x8000) != 0,
                            b.Mantissa, b.SignExponent & 0x7FFF, (b.SignExponent & 0x8000) != 0,
                            result, inexact) &&
        internal::Stands(inexact, false))
        return result;
    if (internal::IsZero(b) && internal::Normal(a)) return a;
    if (internal::IsZero(a) && internal::Normal(b)) return b;
    return AddFrom(a, b, false, __builtin_return_address(0));
}

Extended Difference(Extended a, Extended b) {
    Extended result;
    bool inexact;
    if (Both(a, b) &&
        internal::AddNormal(a.Mantissa, a.SignExponent & 0x7FFF, (a.SignExponent & 0x8000) != 0,
                            b.Mantissa, b.SignExponent & 0x7FFF, (b.SignExponent & 0x8000) == 0,
                            result, inexact) &&
        internal::Stands(inexact, false))
        return result;
    if (internal::IsZero(b) && internal::Normal(a)) return a;
    if (internal::IsZero(a) && internal::Normal(b)) return -b;
    return AddFrom(a, b, true, __builtin_return_address(0));
}

Extended Product(Extended a, Extended b) {
    Extended result;
    bool inexact;
    if (Both(a, b) && internal::MultiplyNormal(a, b, result, inexact) &&
        internal::Stands(inexact, false))
        return result;
    if ((internal::IsZero(a) && (internal::Normal(b) || internal::IsZero(b))) ||
        (internal::IsZero(b) && internal::Normal(a)))
        return internal::Zero(((a.SignExponent ^ b.SignExponent) & 0x8000) != 0);
    unsigned flags = 0;
    result = internal::MultiplyOperands(a, b, flags);
    if (flags != 0) Raise(flags, __builtin_return_address(0));
    return result;
}

Extended Quotient(Extended a, Extended b) {
    Extended result;
    bool inexact;
    if (Both(a, b) && internal::DivideNormal(a, b, false, result, inexact) &&
        internal::Stands(inexact, false))
        return result;
    if (internal::IsZero(a) && internal::Normal(b))
        return internal::Zero(((a.SignExponent ^ b.SignExponent) & 0x8000) != 0);
    unsigned flags = 0;
    result = internal::DivideOperands(a, b, flags);
    if (flags != 0) Raise(flags, __builtin_return_address(0));
    return result;
}

Extended MultiplySlow(Extended a, Extended b) {
    unsigned flags = 0;
    const Extended result = internal::MultiplyOperands(a, b, flags);
    if (flags != 0) Raise(flags, __builtin_return_address(0));
    return result;
}

Extended DivideSlow(Extended a, Extended b) {
    unsigned flags = 0;
    const Extended result = internal::DivideOperands(a, b, flags);
    if (flags != 0) Raise(flags, __builtin_return_address(0));
    return result;
}

Extended SquareRootSlow(Extended a) {
    unsigned flags = 0;
    const Extended result = internal::SquareRootOperand(a, flags);
    if (flags != 0) Raise(flags, __builtin_return_address(0));
    return result;
}

int CompareSlow(Extended a, Extended b, bool signalling) {
    unsigned flags = 0;
    const int result = internal::Compare(a, b, signalling, flags);
    if (flags != 0) Raise(flags, __builtin_return_address(0));
    return result;
}

void RaiseFlags(unsigned flags) { Raise(flags, __builtin_return_address(0)); }

namespace {

// Raises the flags of an operation on known operands only when one of them
// stops the program.
void RaiseKnown(unsigned flags, const void* address) {
    if ((flags & internal::StoppingFlags) != 0) Raise(flags, address);
}

}  // namespace

Extended AddKnown(Extended a, Extended b) {
    unsigned flags = 0;
    const Extended result = internal::Add(a, b, false, flags);
    RaiseKnown(flags, __builtin_return_address(0));
    return result;
}

Extended SubtractKnown(Extended a, Extended b) {
    unsigned flags = 0;
    const Extended result = internal::Add(a, b, true, flags);
    RaiseKnown(flags, __builtin_return_address(0));
    return result;
}

Extended MultiplyKnown(Extended a, Extended b) {
    unsigned flags = 0;
    const Extended result = internal::MultiplyOperands(a, b, flags);
    RaiseKnown(flags, __builtin_return_address(0));
    return result;
}

Extended DivideKnown(Extended a, Extended b) {
    unsigned flags = 0;
    const Extended result = internal::DivideOperands(a, b, flags);
    RaiseKnown(flags, __builtin_return_address(0));
    return result;
}

int CompareKnown(Extended a, Extended b, bool signalling) {
    unsigned flags = 0;
    const int result = internal::Compare(a, b, signalling, flags);
    RaiseKnown(flags, __builtin_return_address(0));
    return result;
}

double ToDoubleSlow(Extended a, bool known) {
    unsigned flags = 0;
    const double result = std::bit_cast<double>(internal::ToInterchange<52, 11>(a, flags));
    if (known) {
        RaiseKnown(flags, __builtin_return_address(0));
    } else if (flags != 0) {
        Raise(flags, __builtin_return_address(0));
    }
    return result;
}

}  // namespace soft

namespace platform {

bool TakeSoftwareFault(int& signalCode, const void*& address) {
    if (soft::faultPending == 0) return false;
    soft::faultPending = 0;
    signalCode = soft::pendingFault.SignalCode;
    address = soft::pendingFault.Address;
    return true;
}

}  // namespace platform

}  // namespace calculex
