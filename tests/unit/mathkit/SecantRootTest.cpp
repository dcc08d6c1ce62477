// SPDX-License-Identifier: MIT
// The secant iteration's properties, and the guards that keep it finite:
// equal residuals stop it before the division, repeated iterates stop it,
// and the number of iterations is bounded; and what the rounding of the
// last iterate dropped.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SecantRoot.hpp"
#include "Support.hpp"
#include "HostLongDouble.hpp"

namespace calculex::mathkit::internal {
namespace {

// A zero residual at x1 gives a zero step: one iteration, x1 returned.
TEST(SecantRoot, ZeroResidualAtTheSecondPointStopsAtOnce) {
    const SecantResult result = SecantSolve([](Extended t) { return t * t - 4; }, 0, 2);
    EXPECT_EQ(result.Root, 2);
    EXPECT_EQ(result.Iterations, 1);
}

// On a straight line the first step lands on the root; the second finds a
// zero residual there.
TEST(SecantRoot, StraightLineTakesTwoIterations) {
    const SecantResult result = SecantSolve([](Extended t) { return 2 * t - 3; }, 0, 10);
    EXPECT_EQ(result.Root, 1.5_X);
    EXPECT_EQ(result.Iterations, 2);
}

// Negating the residual changes none of the iterates.
TEST(SecantRoot, NegatedResidualGivesTheSameIterates) {
    std::vector<Extended> up, down;
    SecantSolve(
        [&](Extended t) {
            up.push_back(t);
            return host::cos(t) - 0.3_X;
        },
        0, 3);
    SecantSolve(
        [&](Extended t) {
            down.push_back(t);
            return 0.3_X - host::cos(t);
        },
        0, 3);
    EXPECT_EQ(up, down);
    EXPECT_GT(up.size(), 4u);
}

// Both residuals are evaluated afresh in every iteration.
TEST(SecantRoot, TwoEvaluationsPerIteration) {
    int evaluations = 0;
    const SecantResult result = SecantSolve(
        [&](Extended t) {
            ++evaluations;
            return host::exp(t) - 5;
        },
        0, 1);
    EXPECT_EQ(evaluations, 2 * result.Iterations);
    EXPECT_NEAR(static_cast<double>(result.Root), host::log(5.0), 1e-15);
}

// Equal residuals: no division (it would be by zero and stop the program
// with the traps on); the newest iterate x1 comes back.
TEST(SecantRootDeathTest, EqualResidualsStopWithoutDividing) {
    EXPECT_EXIT(
        {
            testing::EnableFaultStops();
            const SecantResult result = SecantSolve([](Extended) { return 1.0_X; }, 0, 1);
            std::exit(result.Root == 1 && result.Iterations == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A residual without a root ends at the iteration bound with a finite
// iterate.
TEST(SecantRoot, IterationsAreBounded) {
    const SecantResult noRoot = SecantSolve([](Extended t) { return t * t + 1; }, -1, 2);
    EXPECT_LE(noRoot.Iterations, IterationLimit);
    EXPECT_TRUE(host::isfinite(noRoot.Root));

    // A residual rounded coarsely, like the kit's residuals near a root:
    // the iterates wander among neighbours of the root and stop there.
    auto coarse = [](Extended t) { return host::round((t - 0.3_X) * 1024) / 1024; };
    const SecantResult settled = SecantSolve(coarse, 0, 1);
    EXPECT_LT(settled.Iterations, IterationLimit);
    EXPECT_NEAR(static_cast<double>(settled.Root), 0.3, 2.0 / 1024);
}

// With the relative scale a root near zero is found to full precision,
// far below the absolute tolerance.
TEST(SecantRoot, RelativeScaleFindsTinyRoots) {
    const Extended target = 1E-40_X;
    const Extended root = SecantRoot([target](Extended t) { return host::sin(t) - target; }, -1.5_X,
                                     1.5_X, SecantScale::Relative);
    EXPECT_EQ(root, target);
    const Extended absolute =
        SecantRoot([target](Extended t) { return host::sin(t) - target; }, -1.5_X, 1.5_X);
    EXPECT_NE(absolute, target);
}

// Root + Rest is the root to twice the precision when the residual is
// that precise: t - 1/3 with 1/3 in two parts, from a close pair.
TEST(SecantRoot, RestKeepsWhatTheLastRoundingDropped) {
    const Extended third = 1.0_X / 3;  // (2^65 + 1) / 3 * 2^-65, 2^-65 / 3 too large
    const Extended thirdRest = -(1.0_X / 3) * 0x1p-65_X;
    const SecantResult result =
        SecantSolve([&](Extended t) { return (t - third) - thirdRest; }, 0.33_X, 0.34_X);
    EXPECT_EQ(result.Root, third);
    EXPECT_EQ(result.Rest, thirdRest);
    // No step, no rest.
    EXPECT_EQ(SecantSolve([](Extended) { return 1.0_X; }, 0, 1).Rest, 0);
}

}  // namespace
}  // namespace calculex::mathkit::internal
