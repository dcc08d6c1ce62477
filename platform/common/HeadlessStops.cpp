// SPDX-License-Identifier: MIT
// The run-time stops without a terminal.

#include "calculex/HeadlessStops.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "calculex/FaultStop.hpp"
#include "calculex/FloatingPoint.hpp"

namespace calculex::platform {

namespace {

// Runs in the fault handler. The fault is the program's own arithmetic, so
// the handler cannot have cut into the C library's output routines, which
// run their own arithmetic masked; flushing standard output first keeps
// what the program printed before the stop in front of the message.
[[noreturn]] void HeadlessExit(int code, std::string_view message) {
    std::fflush(stdout);
    // A reader of standard output that has gone must not turn the exit code
    // into a signal.
    signal(SIGPIPE, SIG_IGN);
    const char* data = message.data();
    std::size_t size = message.size();
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    _exit(code);
}

}  // namespace

void StartHeadlessStops() {
    InstallFaultStop(HeadlessExit);
    fp::EnableTraps();
}

}  // namespace calculex::platform
