// Tangent: sin x / cos x, x in radians.
//
// Method: the sine, then the cosine, then their quotient. No argument is
// refused and the cosine is not checked: it is never exactly zero at an
// Extended argument.

#include "KitConstants.hpp"
#include "calculex/mathkit/Trigonometry.hpp"

namespace calculex::mathkit {

Extended Tangent(const Extended& x) {
    const Extended sine = internal::Sin(x);
    const Extended cosine = internal::Cos(x);
    return sine / cosine;
}

}  // namespace calculex::mathkit
