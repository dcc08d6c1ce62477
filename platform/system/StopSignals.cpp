// SPDX-License-Identifier: MIT
// Holding back the signals that end a run, with sigprocmask: the program
// has one thread, and a blocked signal waits, pending, until it is
// unblocked.

#include "calculex/StopSignals.hpp"

#include <signal.h>

namespace calculex::platform {

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t savedMask;
bool holding = false;

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : StopSignals) sigaddset(&set, signalNumber);
    return set;
}

}  // namespace

void HoldStopSignals() {
    if (holding) return;
    const sigset_t set = StopSignalSet();
    sigprocmask(SIG_BLOCK, &set, &savedMask);
    holding = true;
}

int HeldStopSignal() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) return 0;
    for (const int signalNumber : StopSignals) {
        if (sigismember(&pending, signalNumber) == 1) return signalNumber;
    }
    return 0;
}

void ReleaseStopSignals() {
    if (!holding) return;
    holding = false;
    sigprocmask(SIG_SETMASK, &savedMask, nullptr);
}

}  // namespace calculex::platform
