// SPDX-License-Identifier: MIT
// Fuzz target: one typed line through the real reader's gathering and
// grammar. Either the reading is valid and its value is the typed decimal
// value within one unit in the last place (sign of zero included), or it is
// refused exactly when the grammar or the range of Extended says so.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "NumberText.hpp"
#include "TypedNumberOracle.hpp"
#include "calculex/FloatingPoint.hpp"

using namespace calculex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // As a program runs: an overflow inside the conversion would trap.
    fp::EnableTraps();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = std::string(reinterpret_cast<const char*>(data), size) + "\r\n";
    const std::string expectedText = fuzz::NumberOnLine(line, console::numbers::RealTextLimit);
    if (expectedText.empty()) return 0;  // the reader would wait for another line

    std::size_t position = 0;
    const std::string text = console::numbers::TakeNumberText(
        console::numbers::RealTextLimit, [&] { return line[position]; },
        [&] { return line[position++]; });
    if (text != expectedText) {
        std::fprintf(stderr, "gathered \"%s\", expected \"%s\"\n", text.c_str(), expectedText.c_str());
        std::abort();
    }

    const console::numbers::RealReading reading = console::numbers::ParseReal(text);
    const auto expected = fp::CallMasked([&] { return fuzz::ExpectedReal(text); });
    if (reading.Valid != expected.has_value()) {
        std::fprintf(stderr, "\"%s\": valid %d, expected %d\n", text.c_str(), reading.Valid,
                     expected.has_value());
        std::abort();
    }
    if (!reading.Valid) return 0;
    const bool close = fp::CallMasked([&] {
        const long double want = *expected;
        const long double got = reading.Value;
        if (std::signbit(want) != std::signbit(got)) return false;
        return got == want || got == std::nextafter(want, HUGE_VALL) ||
               got == std::nextafter(want, -HUGE_VALL);
    });
    if (!close) {
        std::fprintf(stderr, "\"%s\": read %.21Lg, expected %.21Lg\n", text.c_str(), reading.Value,
                     *expected);
        std::abort();
    }
    return 0;
}
