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

}  // namespace calculex::mathkit::internal
