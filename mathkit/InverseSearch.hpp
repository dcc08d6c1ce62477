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

// The angle whose sine is s, for |s| below 0.85: the secant iteration on
// sin t - s from -pi/2 and pi/2, where the sine is steep enough for the
// root to be well conditioned; the step is measured against the iterate.
SecantResult SmallArcSin(Extended s);

}  // namespace calculex::mathkit::internal
