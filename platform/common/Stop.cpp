// SPDX-License-Identifier: MIT
// The run-time stop message and the arithmetic fault handler, shared by
// both hosts.

#include <dlfcn.h>
#include <signal.h>

#include <cstddef>
#include <string_view>

#include "calculex/FaultStop.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/Host.hpp"

namespace calculex::platform {

StopText::StopText(int code, std::uint32_t location) {
    // Written digit by digit: the fault handler builds it, where neither
    // the heap nor the formatted output functions may be used.
    static constexpr char Head[] = "Runtime error ";
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::size_t n = 0;
    for (const char c : std::string_view(Head)) Text[n++] = c;
    const unsigned number = static_cast<unsigned>(code) & 0xFF;
    Text[n++] = static_cast<char>('0' + number / 100);
    Text[n++] = static_cast<char>('0' + number / 10 % 10);
    Text[n++] = static_cast<char>('0' + number % 10);
    for (const char c : std::string_view(" at ")) Text[n++] = c;
    for (int shift = 28; shift >= 0; shift -= 4) {
        Text[n++] = Hex[(location >> shift) & 0xF];
        if (shift == 16) Text[n++] = ':';
    }
    Text[n++] = '.';
    Text[n++] = '\n';
    Length = n;
}

std::string StopMessage(int code, std::uint32_t location) {
    return std::string(StopText(code, location).View());
}

std::uint32_t HostCodeLocation(const void* address) {
    Dl_info info{};
    if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fbase != nullptr) {
        return static_cast<std::uint32_t>(static_cast<const char*>(address) -
                                          static_cast<const char*>(info.dli_fbase));
    }
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

int FaultStopCode(int signalCode) {
    switch (signalCode) {
        case FPE_INTDIV:
        case FPE_FLTDIV:
            return 200;
        case FPE_FLTOVF:
            return 205;
        default:
            return 207;
    }
}

namespace {

FaultExit faultExit = nullptr;

void OnArithmeticFault(int, siginfo_t* info, void*) {
    // The handler runs with a fresh floating-point state; make sure nothing
    // pending traps again on the way out.
    fp::ClearFlags();
    fp::SetControlWord(0x037F);
    int signalCode = info->si_code;
    const void* address = info->si_addr;
    TakeSoftwareFault(signalCode, address);
    const int code = FaultStopCode(signalCode);
    // On the stack, not the heap: a fault exit may jump back out of the
    // handler (a test's does), and then nothing here is ever destroyed.
    const StopText message(code, HostCodeLocation(address));
    if (faultExit != nullptr) faultExit(code, message.View());
    signal(SIGFPE, SIG_DFL);
    raise(SIGFPE);
}

}  // namespace

void InstallFaultStop(FaultExit exit) {
    faultExit = exit;
    struct sigaction action {};
    action.sa_sigaction = OnArithmeticFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
}

}  // namespace calculex::platform
