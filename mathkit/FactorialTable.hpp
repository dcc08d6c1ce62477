// SPDX-License-Identifier: MIT
#pragma once
// n! rounded to the nearest Extended for n = 0..1700 (FactorialTable.cpp,
// written by tools/MakeTables.cpp).

#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

inline constexpr int FactorialEntries = 1701;
extern const Extended FactorialTable[FactorialEntries];

}  // namespace calculex::mathkit::internal
