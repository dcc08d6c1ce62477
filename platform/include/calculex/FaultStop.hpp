// SPDX-License-Identifier: MIT
#pragma once
// Turns a floating-point or integer arithmetic fault (the SIGFPE signal)
// into the run-time stop: division by zero 200, overflow 205, invalid
// operation 207, at the location of the faulting instruction.

#include <string_view>

namespace calculex::platform {

// How a host ends the program from inside the fault handler: it must not
// return, and may only do what is safe there.
using FaultExit = void (*)(int code, std::string_view message);

// Installs the handler; each later call replaces the way out.
void InstallFaultStop(FaultExit exit);

// The stop code for a SIGFPE si_code value.
int FaultStopCode(int signalCode);

// Where Extended is the software type, its faults raise SIGFPE themselves:
// true, with the signal code the x87's trap would have had and the
// location of the faulting operation, when the signal stands for one.
bool TakeSoftwareFault(int& signalCode, const void*& address);

}  // namespace calculex::platform
