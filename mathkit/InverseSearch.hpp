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
inline StartingPair EndingAt(Extended guess) { return {guess - guess * 0x1p-40L, guess}; }

// The residual sin t - (high + low) near c, for 0 <= c <= 1.1; sin c and
// cos c from pi/4 on as the cosine and sine of pi/2 - c, which is exact
// there. (The two ways meet in plain numbers: a record would take a
// detour through memory.)
[[gnu::always_inline]] inline LocalResidual ArcSinResidual(Extended c, Extended high,
                                                           Extended low) {
    constexpr Extended QuarterPi = HalfPi / 2;
    const bool complement = c >= QuarterPi;
    const SineAndCosine value =
        kernel::PositiveSineCosine(complement ? HalfPi - c : c, complement ? HalfPiRest : 0);
    const Extended sineHigh = complement ? value.Cosine.High : value.Sine.High;
    const Extended sineLow = complement ? value.Cosine.Low : value.Sine.Low;
    const Extended cosine = complement ? value.Sine.High + value.Sine.Low
                                       : value.Cosine.High + value.Cosine.Low;
    return {c, sineHigh - high, sineLow - low, cosine, sineHigh * 0.5L};
}

// The angle whose sine is s = high + low, for 0 <= s < 0.85: the secant
// iteration on sin t - s, with the sine to a few bits more than Extended,
// from a close pair ending at a guess that is the root to about 2^-69, so
// that the first step finds no step left (or, for a root within a hair of
// half way between two Extended numbers, moves to the neighbour). The
// guess: a first one within 2^-39, the centre, and one Newton step with
// the sine and cosine there, which the residuals near it are taken from
// as well (LocalResidual). The step is measured against the iterate.
[[gnu::always_inline]] inline SecantResult SmallArcSin(Extended high, Extended low) {
    // Below 2^-30 the arcsine is its argument to 2^-61: the centre.
    constexpr Extended TinySine = 0x1p-30L;
    const Extended centre = high < TinySine ? high : ArcSinEstimate(static_cast<double>(high));
    const LocalResidual residual = ArcSinResidual(centre, high, low);
    const StartingPair start = EndingAt(residual.NewtonStep());
    return SecantSolve([residual](Extended t) { return residual(t); }, start.First, start.Second,
                       SecantScale::Relative);
}

}  // namespace calculex::mathkit::internal
