// SPDX-License-Identifier: MIT
// Fuzz target: one typed line through the whole-number reader's gathering
// and grammar. Either the reading is valid with exactly the typed value, or
// it is refused exactly when the grammar or the 32-bit range says so.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "NumberText.hpp"
#include "TypedNumberOracle.hpp"

using namespace calculex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = std::string(reinterpret_cast<const char*>(data), size) + "\r\n";
    const std::string expectedText = fuzz::NumberOnLine(line, console::numbers::IntegerTextLimit);
    if (expectedText.empty()) return 0;

    std::size_t position = 0;
    const std::string text = console::numbers::TakeNumberText(
        console::numbers::IntegerTextLimit, [&] { return line[position]; },
        [&] { return line[position++]; });
    if (text != expectedText) {
        std::fprintf(stderr, "gathered \"%s\", expected \"%s\"\n", text.c_str(), expectedText.c_str());
        std::abort();
    }

    const console::numbers::IntegerReading reading = console::numbers::ParseInteger(text);
    const auto expected = fuzz::ExpectedInteger(text);
    if (reading.Valid != expected.has_value() || (reading.Valid && reading.Value != *expected)) {
        std::fprintf(stderr, "\"%s\": valid %d value %d, expected valid %d value %d\n", text.c_str(),
                     reading.Valid, reading.Value, expected.has_value(), expected.value_or(0));
        std::abort();
    }
    return 0;
}
