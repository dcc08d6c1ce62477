// SPDX-License-Identifier: MIT
// Pause deadlines: steps of an animation chain onto each other's deadlines;
// a pause after a while of other work, or after a wait for a key, starts
// from now.

#include <gtest/gtest.h>

#include "PauseDeadline.hpp"

namespace calculex::terminal {
namespace {

constexpr long long Millisecond = 1'000'000;

TEST(PauseDeadline, TheFirstPauseStartsNow) {
    PauseClock clock;
    EXPECT_EQ(NextPauseDeadline(clock, 5000 * Millisecond, 3), 5003 * Millisecond);
}

TEST(PauseDeadline, StepsOfAnAnimationAddUpToTheirSum) {
    PauseClock clock;
    long long now = 1000 * Millisecond;
    long long deadline = 0;
    for (int step = 0; step < 620; ++step) {
        deadline = NextPauseDeadline(clock, now, 3);
        // The sleep ends a little late and drawing the next step takes time.
        now = deadline + Millisecond / 5 + Millisecond / 3;
    }
    EXPECT_EQ(deadline - 1000 * Millisecond, 1860 * Millisecond);
}

TEST(PauseDeadline, APauseLongAfterThePreviousOneStartsFromNow) {
    PauseClock clock;
    NextPauseDeadline(clock, 0, 3);
    const long long later = 3 * Millisecond + ChainedPauseNanoseconds + 1;
    EXPECT_EQ(NextPauseDeadline(clock, later, 1000), later + 1000 * Millisecond);
    EXPECT_EQ(NextPauseDeadline(clock, later + 1000 * Millisecond + ChainedPauseNanoseconds, 3),
              later + 1003 * Millisecond);
}

TEST(PauseDeadline, ADeadlineStillAheadIsNotChainedOnto) {
    PauseClock clock;
    NextPauseDeadline(clock, 100 * Millisecond, 50);
    EXPECT_EQ(NextPauseDeadline(clock, 120 * Millisecond, 3), 123 * Millisecond);
}

// The program quits as soon as its menu is drawn: the key came within the
// chaining window of the banner's last step, yet the shut-down's pause
// lasts its whole second.
TEST(PauseDeadline, APauseAfterAWaitForAKeyLastsItsWholeTime) {
    PauseClock clock;
    const long long lastStep = NextPauseDeadline(clock, 0, 3);
    BreakPauseChain(clock);
    const long long quit = lastStep + 10 * Millisecond;
    EXPECT_EQ(NextPauseDeadline(clock, quit, 1000), quit + 1000 * Millisecond);
}

}  // namespace
}  // namespace calculex::terminal
