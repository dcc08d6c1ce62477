// SPDX-License-Identifier: MIT
#pragma once
// The conversion kit: six unit conversions, each a pure function of its
// argument. Every function reads its argument and leaves it unchanged, checks
// nothing and refuses nothing; a result beyond the range of Extended is a
// floating-point overflow, which stops the program with run-time error 205
// once the stops are on: console::StartUp on the console, or
// platform::StartHeadlessStops (calculex/HeadlessStops.hpp) without a
// terminal. With neither the result is +-inf (see calculex/MathKit.hpp).
//
// Each factor is the Extended nearest to the decimal factor as written here,
// with no further digits; the conversions round to Extended after each step.

#include "calculex/Extended.hpp"

namespace calculex::convkit {

// Miles to feet: x * 5280 (exact factor).
Extended MilesToFeet(const Extended& miles);

// Cubic inches to cubic centimetres: x * 16.387.
Extended CubicInchesToCubicCentimeters(const Extended& cubicInches);

// Dynes to newtons: x * 0.00001, a multiplication, not a division by 100000.
Extended DynesToNewtons(const Extended& dynes);

// Atmospheres to pounds per square inch, absolute: x * 14.696.
Extended AtmospheresToPsia(const Extended& atmospheres);

// Horsepower to watts: x * 745.7.
Extended HorsepowerToWatts(const Extended& horsepower);

// Degrees Fahrenheit to degrees Celsius: ((x - 32) * 5) / 9, in that order.
Extended FahrenheitToCelsius(const Extended& fahrenheit);

}  // namespace calculex::convkit
