// SPDX-License-Identifier: MIT
#include "Support.hpp"

#include <unistd.h>

#include "calculex/FaultStop.hpp"
#include "calculex/FloatingPoint.hpp"

namespace calculex::testing {

namespace {
void ExitToStandardError(int code, std::string_view message) {
    (void)!write(STDERR_FILENO, message.data(), message.size());
    _exit(code);
}
}  // namespace

// The way out is installed before the traps go on, so that the first trap already finds it. It
// ends in _exit, without exit handlers.
void EnableFaultStops() {
    platform::InstallFaultStop(ExitToStandardError);
    fp::EnableTraps();
}

}  // namespace calculex::testing
