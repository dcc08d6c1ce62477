// SPDX-License-Identifier: MIT
// The deadline of the next pause.

#include "PauseDeadline.hpp"

namespace calculex::terminal {

long long NextPauseDeadline(PauseClock& clock, long long now, std::uint16_t milliseconds) {
    long long start = now;
    // A deadline still ahead (the clock cannot go back, but a caller may
    // ask from a stale now) or long past starts afresh.
    if (clock.HaveDeadline && now >= clock.Deadline &&
        now - clock.Deadline <= ChainedPauseNanoseconds) {
        start = clock.Deadline;
    }
    clock.Deadline = start + static_cast<long long>(milliseconds) * 1'000'000LL;
    clock.HaveDeadline = true;
    return clock.Deadline;
}

void BreakPauseChain(PauseClock& clock) { clock.HaveDeadline = false; }

}  // namespace calculex::terminal
