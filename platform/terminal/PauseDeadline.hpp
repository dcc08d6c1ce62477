// SPDX-License-Identifier: MIT
#pragma once
// When a pause ends. Pauses run against absolute deadlines of a monotonic
// clock: a pause that follows closely on the previous one (an animation
// step) is timed from the previous deadline, not from the moment it was
// asked for, so that the time spent drawing between steps is not added to
// every step and many short pauses take their sum and no more. A wait for
// a key in between ends the chain: a pause after it lasts its whole time.

#include <cstdint>

namespace calculex::terminal {

// Two deadlines closer together than this are one animation.
inline constexpr long long ChainedPauseNanoseconds = 50'000'000;

struct PauseClock {
    bool HaveDeadline = false;
    long long Deadline = 0;  // nanoseconds of the monotonic clock
};

// The deadline of a pause asked for at now (nanoseconds) lasting the given
// milliseconds; remembered in the clock for the next pause.
long long NextPauseDeadline(PauseClock& clock, long long now, std::uint16_t milliseconds);

// Ends the animation: the next pause is timed from when it is asked, never
// from an earlier deadline. The host calls it when the program waits for
// or looks for a key.
void BreakPauseChain(PauseClock& clock);

}  // namespace calculex::terminal
