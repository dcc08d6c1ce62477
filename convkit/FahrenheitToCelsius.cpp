// SPDX-License-Identifier: MIT
// FahrenheitToCelsius
//
// Method: three steps, each rounded to Extended and in this order: subtract
// 32, multiply by 5, divide by 9. Dividing last, rather than multiplying by
// a rounded five ninths, keeps exact answers exact: 212 gives 100 and -40
// gives -40.
// Special cases: none; an argument of magnitude above about 2.4E4931
// overflows in the multiplication by 5 (205).

#include "calculex/ConvKit.hpp"

namespace calculex::convkit {

Extended FahrenheitToCelsius(const Extended& fahrenheit) {
    const Extended difference = fahrenheit - 32.0_X;
    const Extended product = difference * 5.0_X;
    return product / 9.0_X;
}

}  // namespace calculex::convkit
