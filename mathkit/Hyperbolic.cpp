// HypCos, HypSin and HypTan: the hyperbolic functions from the exponential.
//
// Method:
//   HypCos(x) = (e^x + e^-x) / 2
//   HypSin(x) = (e^x - e^-x) / 2 for |x| >= 1; below 1 the difference
//               cancels (to 0 for |x| below 2^-65), so there it is the
//               odd Taylor series x + x^3/3! + ..., whose terms all have
//               the sign of x
//   HypTan(x) = HypSin(x) / HypCos(x)
//
// Special cases: HypCos(0) is 1, HypSin(0) and HypTan(0) are 0;
// HypSin(-x) is -HypSin(x) and HypCos(-x) is HypCos(x) exactly.
// Refuses nothing. Each stops the program with the overflow stop (205) for
// |x| above L, the natural logarithm of the largest Extended, where one of
// its exponentials overflows: HypTan too, although tanh x is then +-1.

#include "calculex/mathkit/Hyperbolic.hpp"

#include <cmath>

#include "KitConstants.hpp"
#include "Series.hpp"

namespace calculex::mathkit {

namespace {

constexpr Extended CancellationLimit = 1;

Extended ExpWithinRange(Extended y) {
    if (std::fabs(y) > internal::LargestExponent) return internal::RaiseOverflow();
    return internal::Exp(y);
}

}  // namespace

Extended HypCos(const Extended& x) {
    const Extended up = ExpWithinRange(x);
    const Extended down = ExpWithinRange(-x);
    return (up + down) / 2;
}

Extended HypSin(const Extended& x) {
    const Extended magnitude = std::fabs(x);
    if (magnitude < CancellationLimit) {
        const Extended value = internal::HypSinSeries(magnitude);
        return std::signbit(x) ? -value : value;
    }
    const Extended up = ExpWithinRange(x);
    const Extended down = ExpWithinRange(-x);
    return (up - down) / 2;
}

Extended HypTan(const Extended& x) {
    const Extended sine = HypSin(x);
    const Extended cosine = HypCos(x);
    return sine / cosine;
}

}  // namespace calculex::mathkit
