// SPDX-License-Identifier: MIT
#pragma once
// The signals that end a run from outside: SIGINT, SIGTERM and SIGHUP.
//
// Work that must not be cut in half (a file half copied) holds them back
// while it runs, asks between its steps whether one has come, tidies up,
// and then lets it through, so that the program still ends the way that
// signal ends it.

namespace calculex::platform {

// Blocks the three signals: one that comes stays pending.
void HoldStopSignals();

// The number of a held signal that has come, 0 when none has.
int HeldStopSignal();

// Unblocks them as they were before HoldStopSignals: a pending one acts
// now (and, as they normally do, ends the program).
void ReleaseStopSignals();

}  // namespace calculex::platform
