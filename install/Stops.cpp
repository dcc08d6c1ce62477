// SPDX-License-Identifier: MIT
// Stops held back while korvo is filled.
//
// A Ctrl-Break, or a SIGINT, SIGTERM or SIGHUP (also the hang-up of a
// terminal that has gone away), that comes after korvo is made and before
// its copy is done would otherwise end the run wherever it is: an empty
// korvo left to stand in the way of the next run, a file half put on disk,
// the installer's own copy not yet removed. So the key waits unread and the
// signal pending until the installer looks for them, at points where it
// can tidy up first; then the run ends just as the key or signal would have
// ended it.

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/StopSignals.hpp"

namespace calculex::installer {

void HoldStops() {
    // Screen writes then leave a Ctrl-Break in the keyboard, for StopAsked.
    console::SetBreakCheck(false);
    platform::HoldStopSignals();
}

void ReleaseStops() {
    // A signal held back acts here, and ends the program as it would have;
    // a Ctrl-Break at the next screen write.
    platform::ReleaseStopSignals();
    console::SetBreakCheck(true);
}

bool StopAsked() {
    console::SetBreakCheck(true);
    const bool broken = console::BreakPending();
    console::SetBreakCheck(false);
    return broken || platform::HeldStopSignal() != 0;
}

void EndAsStopAsked() {
    ReleaseStops();
    // "^C" at the start of a row of its own.
    if (console::CursorColumn() == 1) {
        console::WriteText("");
    } else {
        console::WriteLine();
    }
    console::EndProgram(BreakExitCode);
}

}  // namespace calculex::installer
