// SPDX-License-Identifier: MIT
// The run-time stop message and the arithmetic fault handler, shared by
// both hosts.

#include <dlfcn.h>
#include <signal.h>

#include <cstdio>
#include <cstring>

#include "calculex/FaultStop.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/Host.hpp"

namespace calculex::platform {

std::string StopMessage(int code, std::uint32_t location) {
    char text[64];
    std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\n", code & 0xFF,
                  static_cast<unsigned>(location >> 16) & 0xFFFF,
                  static_cast<unsigned>(location) & 0xFFFF);
    return text;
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
    const int code = FaultStopCode(info->si_code);
    const std::string message = StopMessage(code, HostCodeLocation(info->si_addr));
    if (faultExit != nullptr) faultExit(code, message);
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
