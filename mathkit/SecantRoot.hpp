// SPDX-License-Identifier: MIT
#pragma once
// The secant iteration behind ArcCos, ArcSin and CommonLog.
//
// Method: from x0 and x1 take the new iterate x2 = x1 - q * r1 with
// q = (x1 - x0) / (r1 - r0), then test: stop when the difference of the
// residuals just divided by is below the tolerance, or when the step
// x2 - x1 is; otherwise shift (x0 = x1, x1 = x2), evaluate both residuals
// afresh and go on. The newest iterate is returned, also from the
// iteration that stops; a zero residual at x1 gives a zero step, so the
// iteration stops at once with x1. Both tests are strict.
//
// Guards that keep the iteration finite on every argument:
//  - residuals that are equal stop the iteration before the division, with
//    x1 as the newest iterate (near the root the residuals of neighbouring
//    iterates round to the same value);
//  - an iterate equal to one of the last RecentCount iterates stops the
//    iteration (near the root the rounded residuals can send the iterates
//    round a cycle of neighbouring values);
//  - at most IterationLimit iterations run; the newest iterate is returned.
//
// With a relative scale the tests compare the step with |x2| and the
// residual difference with the larger residual, so that a root near zero
// is found to full precision rather than to the absolute tolerance.

#include <algorithm>
#include <cmath>

#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

inline constexpr Extended SecantTolerance = 1E-30_X;
inline constexpr int IterationLimit = 200;
inline constexpr int RecentCount = 8;

enum class SecantScale { Absolute, Relative };

struct SecantResult {
    Extended Root;
    int Iterations;
    // What the rounding of the last iterate x1 - q r1 dropped, exactly once
    // the step is below x1 (0 when the iteration ended without a step):
    // near the root, Root + Rest is the root to the precision of the
    // residuals.
    Extended Rest = 0;
};

// Inlined into each search, so that its numbers stay in the x87's
// registers instead of going through memory.
template <class Residual>
[[gnu::always_inline]] inline SecantResult SecantSolve(Residual&& residual, Extended x0,
                                                       Extended x1,
                                                       SecantScale scale = SecantScale::Absolute) {
    Extended r0 = residual(x0);
    Extended r1 = residual(x1);
    Extended d = r1 - r0;
    Extended x2 = x1;
    // The iterates before x2, in a ring: x0 and x1 first, then every new
    // iterate in turn over the oldest (filled only as far as count).
    Extended recent[RecentCount];
    recent[0] = x0;
    recent[1] = x1;
    int recentCount = 2;
    int iteration = 0;
    Extended rest = 0;
    while (true) {
        ++iteration;
        // Equal residuals: no secant exists, and x1 is the newest iterate.
        // A step that would overflow has no meaning either.
        if (d == 0 || Abs(x1 - x0) / 0x1p+16000_X > Abs(d)) {
            x2 = x1;
            rest = 0;
            break;
        }
        const Extended q = (x1 - x0) / (r1 - r0);
        const Extended step = q * r1;
        x2 = x1 - step;
        rest = (x1 - x2) - step;
        const Extended differenceScale =
            scale == SecantScale::Relative ? std::max(Abs(r0), Abs(r1)) : 1;
        const Extended stepScale = scale == SecantScale::Relative ? Abs(x2) : 1;
        if (Abs(d) < SecantTolerance * differenceScale) break;
        if (Abs(x2 - x1) < SecantTolerance * stepScale) break;
        bool repeated = false;
        for (int i = 0; i < recentCount; ++i) repeated = repeated || x2 == recent[i];
        if (repeated) break;
        if (iteration >= IterationLimit) break;
        recent[(iteration + 1) % RecentCount] = x2;
        if (recentCount < RecentCount) ++recentCount;
        x0 = x1;
        x1 = x2;
        r0 = residual(x0);
        r1 = residual(x1);
        d = r1 - r0;
    }
    return {x2, iteration, rest};
}

template <class Residual>
Extended SecantRoot(Residual&& residual, Extended x0, Extended x1,
                    SecantScale scale = SecantScale::Absolute) {
    return SecantSolve(residual, x0, x1, scale).Root;
}

}  // namespace calculex::mathkit::internal
