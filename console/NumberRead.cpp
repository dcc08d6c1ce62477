// SPDX-License-Identifier: MIT
// The number readers: ReadLineReal and ReadLineInteger on the console's
// line buffer.
//
// Method: blanks, control characters and empty lines in front are skipped,
// the run of characters up to the next one of code 32 or below is the
// number (its first 64, or 32, characters kept), and the grammar of
// NumberParse.cpp decides. A good read discards the rest of the line; a
// malformed number stops the program with 106, leaving the line as it is.

#include "NumberText.hpp"
#include "calculex/Console.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::console {

Extended ReadLineReal() {
    const std::string text =
        numbers::TakeNumberText(numbers::RealTextLimit, PeekLineChar, TakeLineChar);
    const numbers::RealReading reading = numbers::ParseReal(text);
    if (!reading.Valid) RunTimeStop(stop::InvalidNumber);
    DiscardLine();
    return reading.Value;
}

std::int32_t ReadLineInteger() {
    const std::string text =
        numbers::TakeNumberText(numbers::IntegerTextLimit, PeekLineChar, TakeLineChar);
    const numbers::IntegerReading reading = numbers::ParseInteger(text);
    if (!reading.Valid) RunTimeStop(stop::InvalidNumber);
    DiscardLine();
    return reading.Value;
}

}  // namespace calculex::console
