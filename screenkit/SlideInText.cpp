// SPDX-License-Identifier: MIT
// The banner: a text centred on its row, each character sliding in from
// the right edge of the screen to its place, one after the other.
//
// A character whose place is column t is drawn at columns 80, 79, ..., t,
// with a pause of 3 ms after each drawing; each drawing blanks the rest of
// the row behind it, which erases the previous copy. Blanks are not drawn
// and cost no pause, so the column simply moves on past them.

#include <cstdint>

#include "calculex/Console.hpp"
#include "calculex/ScreenKit.hpp"

namespace calculex::screenkit {

namespace {

constexpr std::int16_t ScreenWidth = 80;
constexpr std::uint16_t StepPause = 3;

// The column after which the text starts when centred on the row.
std::int16_t CenterColumn(const std::string& text) {
    return static_cast<std::int16_t>((ScreenWidth - static_cast<int>(text.size())) / 2);
}

void SlideChar(std::int16_t row, std::int16_t target, char character) {
    if (target > ScreenWidth) return;
    for (std::int16_t x = ScreenWidth;; --x) {
        console::MoveCursor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(row));
        if (character == ' ') return;
        console::WriteChar(character);
        if (x < ScreenWidth) {
            console::MoveCursor(static_cast<std::uint8_t>(x + 1), static_cast<std::uint8_t>(row));
            console::ClearToLineEnd();
        }
        console::Pause(StepPause);
        // A target left of column 1 is never reached: stop at the edge.
        if (x <= target || x <= 1) return;
    }
}

void SlideString(const std::string& text, std::int16_t row, std::int16_t column) {
    for (const char character : text) {
        ++column;
        SlideChar(row, column, character);
    }
}

}  // namespace

void SlideInText(std::string text) {
    const std::int16_t row = BannerRow;
    HideCursor();
    SlideString(text, row, CenterColumn(text));
}

}  // namespace calculex::screenkit
