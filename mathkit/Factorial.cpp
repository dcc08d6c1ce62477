// Factorial: n! as an Extended.
//
// Method: the product 2 * 3 * ... * n in increasing order. Each product is
// rounded to Extended, and the part that the rounding drops is carried
// along exactly and added back at the end: a plain chain of 1700 rounded
// products drifts by tens of units in the last place.
//
// Special cases: 1 for every n below 2 (zero and negative n included).
// Refuses, with -1000: n above 1700. 1700! is about 2.9E4755, well inside
// Extended, so the product never overflows.

#include <cstdint>

#include "ExactProduct.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Hyperbolic.hpp"

namespace calculex::mathkit {

Extended Factorial(const std::int32_t& n) {
    constexpr std::int32_t Limit = 1700;
    if (n > Limit) return internal::Sentinel;
    Extended product = 1;
    Extended rest = 0;
    for (std::int32_t i = 2; i <= n; ++i) {
        const Extended factor = i;
        const internal::ExactResult step = internal::ExactProduct(factor, product);
        product = step.Rounded;
        rest = rest * factor + step.Error;
    }
    return product + rest;
}

}  // namespace calculex::mathkit
