// SPDX-License-Identifier: MIT
#pragma once
// The searches behind ArcCos, ArcSin and CommonLog, with the number of
// secant iterations each took (0 for a refused argument), for the kit's
// tests and benchmarks.

#include "KitConstants.hpp"
#include "SecantRoot.hpp"
#include "TrigKernels.hpp"
#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

SecantResult ArcCosSearch(const Extended& x);
SecantResult ArcSinSearch(const Extended& x);
SecantResult CommonLogSearch(const Extended& x);

// The starting points of the searches: guess - guess 2^-40 and the guess.
struct StartingPair {
    Extended First;
    Extended Second;
};
inline StartingPair EndingAt(Extended guess) { return {guess - guess * 0x1p-40_X, guess}; }

// The angle whose sine is s = high + low, for 0 <= s < 0.85: the secant
// iteration on sin t - s, with the sine to a few bits more than Extended,
// from a close pair ending at a guess that is the root to about 2^-69, so
// that the first step finds no step left (or, for a root within a hair of
// half way between two Extended numbers, moves to the neighbour). The
// guess: a first one within 2^-39 in double, the centre (0 for s below
// the doubles), and one Newton step with the sine and cosine there, which
// the residuals near it are taken from as well (LocalResidual). The step
// is measured against the iterate.
[[gnu::always_inline]] inline SecantResult SmallArcSin(Extended high, Extended low) {
    const double centre = ArcSinEstimate(static_cast<double>(high));
    const SineAndCosine value = kernel::SineCosineOfDouble(centre);
    const LocalResidual residual = {centre, value.Sine.High - high, value.Sine.Low - low,
                                    value.Cosine.High + value.Cosine.Low, value.Sine.High * 0.5_X};
    const StartingPair start = EndingAt(residual.NewtonStep());
    return SecantSolve([residual](Extended t) { return residual(t); }, start.First, start.Second,
                       SecantScale::Relative);
}

}  // namespace calculex::mathkit::internal
