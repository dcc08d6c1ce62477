// SPDX-License-Identifier: MIT
// The code page 437 table: the PC's glyphs for control codes, the upper
// half, and typed characters back to their codes.

#include <gtest/gtest.h>

#include "CodePage437.hpp"

namespace calculex::terminal {
namespace {

// Pins down the table between code page 437 codes and Unicode in both directions. CodePage437Utf8
// gives a glyph for display, including those of control codes, while CodePage437FromUnicode
// accepts only what can be typed and returns -1 for the rest. The two are therefore not full
// inverses.
TEST(CodePage437, ShowsThePcGlyphsWhereConvertersGiveControlCodes) {
    EXPECT_EQ(CodePage437Utf8(0), " ");
    EXPECT_EQ(CodePage437Utf8(1), "☺");
    EXPECT_EQ(CodePage437Utf8(7), "•");
    EXPECT_EQ(CodePage437Utf8(10), "◙");
    EXPECT_EQ(CodePage437Utf8(13), "♪");
    EXPECT_EQ(CodePage437Utf8(27), "←");
    EXPECT_EQ(CodePage437Utf8(31), "▼");
    EXPECT_EQ(CodePage437Utf8(127), "⌂");
}

TEST(CodePage437, MapsTheUpperHalf) {
    EXPECT_EQ(CodePage437Utf8(0x80), "Ç");
    EXPECT_EQ(CodePage437Utf8(0x9E), "₧");
    EXPECT_EQ(CodePage437Utf8(0xB0), "░");
    EXPECT_EQ(CodePage437Utf8(0xC9), "╔");
    EXPECT_EQ(CodePage437Utf8(0xDB), "█");
    EXPECT_EQ(CodePage437Utf8(0xE3), "π");
    EXPECT_EQ(CodePage437Utf8(0xF8), "°");
    EXPECT_EQ(CodePage437Utf8(0xFD), "²");
    EXPECT_EQ(CodePage437Utf8(0xFF), " ");
}

TEST(CodePage437, EveryPrintableCodeComesBackFromItsCharacter) {
    // Stops before 0x7F, whose character does not come back as a code.
    for (int code = 0x20; code < 0x7F; ++code) {
        EXPECT_EQ(CodePage437FromUnicode(CodePage437Character(static_cast<std::uint8_t>(code))),
                  code);
    }
    for (int code = 0x80; code < 0x100; ++code) {
        // Code 0xFF displays as a blank, yet its character must differ from the ordinary space,
        // which already comes back as 0x20.
        EXPECT_EQ(CodePage437FromUnicode(CodePage437Character(static_cast<std::uint8_t>(code))),
                  code)
            << "code " << code;
    }
}

TEST(CodePage437, RefusesCharactersThePcCannotType) {
    EXPECT_EQ(CodePage437FromUnicode(U'☺'), -1);  // a glyph of a control code
    EXPECT_EQ(CodePage437FromUnicode(U'€'), -1);
    EXPECT_EQ(CodePage437FromUnicode(U'\x7f'), -1);
    // Beta shares code 0xE1 with the German sharp s, so two characters can lead to one code.
    EXPECT_EQ(CodePage437FromUnicode(U'β'), 0xE1);
}

}  // namespace
}  // namespace calculex::terminal
