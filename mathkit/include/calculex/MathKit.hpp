// SPDX-License-Identifier: MIT
#pragma once
// The math kit: inverse trigonometric functions by the secant method,
// tangent, powers, antilogarithms and common logarithms, hyperbolic
// functions, hypotenuse, factorial, and prime numbers. Pure functions: no
// state, no console, no files; a refused argument comes back as a value.

#include "calculex/mathkit/Hyperbolic.hpp"
#include "calculex/mathkit/Powers.hpp"
#include "calculex/mathkit/Primes.hpp"
#include "calculex/mathkit/Trigonometry.hpp"
