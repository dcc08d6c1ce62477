// SPDX-License-Identifier: MIT
// Factorial: n! as an Extended.
//
// Method: a table of every n! from 0! to 1700!, each rounded once to the
// nearest Extended from its exact value (written by tools/MakeTables.cpp,
// checked against MPFR by the accuracy test). The product 2 * 3 * ... * n
// rounded at every step drifts by tens of units in the last place by
// 1700!, and carrying the roundings along exactly costs some 11 us; the
// table gives the correctly rounded value at once.
//
// Special cases: 1 for every n below 2 (zero and negative n, down to
// -2147483648, included).
// Refuses, with -1000: n above 1700. 1700! is about 2.9E4755, well inside
// Extended, so no result overflows.

#include <cstdint>

#include "FactorialTable.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Hyperbolic.hpp"

namespace calculex::mathkit {

Extended Factorial(const std::int32_t& n) {
    constexpr std::int32_t Limit = internal::FactorialEntries - 1;
    if (n > Limit) return internal::Sentinel;
    if (n < 2) return 1;
    return internal::FactorialTable[n];
}

}  // namespace calculex::mathkit
