#pragma once
// The searches behind ArcCos, ArcSin and CommonLog, with the number of
// secant iterations each took (0 for a refused argument), for the kit's
// tests and benchmarks.

#include "SecantRoot.hpp"
#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

SecantResult ArcCosSearch(const Extended& x);
SecantResult ArcSinSearch(const Extended& x);
SecantResult CommonLogSearch(const Extended& x);

// The angle in -pi/6..pi/6 whose sine is s, for |s| <= 1/2: the secant
// iteration on sin t - s from -pi/2 and pi/2, where the sine's slope is
// near 1 and the root is well conditioned.
SecantResult SmallArcSin(Extended s);

}  // namespace calculex::mathkit::internal
