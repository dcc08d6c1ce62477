// SPDX-License-Identifier: MIT
#pragma once
// Numbers across the user boundary: every real typed is read with
// ReadLineReal, every whole number with ReadLineInteger; every real printed
// goes through WriteFixed and every whole number through WriteInteger.
// A malformed number stops the program with run-time error 106.

#include <cstdint>
#include <string>

#include "calculex/Extended.hpp"

namespace calculex::console {

// Reads a real number from the next typed line (blanks and empty lines are
// skipped), then discards the rest of the line.
Extended ReadLineReal();
// Reads a signed 32-bit whole number, decimal or "$" hexadecimal.
std::int32_t ReadLineInteger();

// Writes the decimal form, with blanks in front up to width.
void WriteInteger(std::int32_t value, std::int16_t width = 0);
// Writes the value in fixed-point form with the given decimals (the
// exponent form from 1E36 on, or when decimals is negative), with blanks
// in front up to width.
void WriteFixed(Extended value, std::int16_t width, std::int16_t decimals);

// The text that WriteInteger writes, without the console.
std::string FormatInteger(std::int32_t value, std::int16_t width = 0);
// The text that WriteFixed writes, without the console.
std::string FormatFixed(Extended value, std::int16_t width, std::int16_t decimals);

}  // namespace calculex::console
