// SPDX-License-Identifier: MIT
// The code page 437 glyphs in the locale's character set, and typed bytes
// read in it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "CharacterSet.hpp"
#include "CodePage437.hpp"

namespace calculex::terminal {
namespace {

TEST(CharacterSet, Utf8IsTheFastPathThroughOurOwnTable) {
    for (const char* name : {"UTF-8", "utf8", "UTF8"}) {
        const CharacterSet set = CharacterSetNamed(name);
        EXPECT_TRUE(set.Utf8 && set.Input.Utf8) << name;
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(set.Glyphs[code], CodePage437Utf8(static_cast<std::uint8_t>(code))) << code;
        }
    }
}

// Every glyph is one byte of the set and stands in one column: what the set
// has is itself, the rest its ASCII stand-in.
TEST(CharacterSet, GlyphsAreBytesOfTheSetOrTheirStandIns) {
    struct Case {
        const char* Name;
        std::uint8_t Code;
        std::string_view Bytes;
    } cases[] = {
        {"ISO-8859-1", 0x82, "\xe9"},  // é
        {"ISO-8859-1", 0x9C, "\xa3"},  // £
        {"ISO-8859-1", 0xE1, "\xdf"},  // ß
        {"ISO-8859-1", 0xF8, "\xb0"},  // °
        {"ISO-8859-1", 0x14, "\xb6"},  // ¶
        {"ISO-8859-1", 0xC9, "+"},     // ╔
        {"ISO-8859-1", 0xCD, "="},     // ═
        {"ISO-8859-1", 0xB3, "|"},     // │
        {"ISO-8859-1", 0xDB, "#"},     // █
        {"ISO-8859-1", 0x01, "o"},     // ☺
        {"ISO-8859-1", 0x9E, "P"},     // ₧
        {"ISO-8859-1", 0xE3, "p"},     // π
        {"ISO-8859-1", 0xFF, " "},     // the no-break space, a blank as in UTF-8
        {"ANSI_X3.4-1968", 0x82, "e"}, {"ANSI_X3.4-1968", 0xC4, "-"}, {"ANSI_X3.4-1968", 0x18, "^"},
        {"ANSI_X3.4-1968", 'A', "A"},  {"KOI8-R", 0xC4, "\x80"},  // ─ is in KOI8-R
        {"KOI8-R", 0x82, "e"},                                    // é is not
        {"NO-SUCH-SET", 0x82, "e"},                               // unknown: ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterSetNamed(c.Name).Glyphs[c.Code], c.Bytes)
            << c.Name << " code " << int(c.Code);
    }
    for (const char* name : {"ISO-8859-1", "ANSI_X3.4-1968", "KOI8-R", "ISO-8859-15"}) {
        const CharacterSet set = CharacterSetNamed(name);
        EXPECT_FALSE(set.Utf8);
        for (int code = 0; code < 256; ++code) {
            // This has to stop the test on failure, because the next line reads the first byte and
            // an empty glyph has none.
            ASSERT_EQ(set.Glyphs[code].size(), 1u) << name << " code " << code;
            // Plain char may be signed, which would make a byte such as 0xE9 negative and spoil
            // the range checks below.
            const auto byte = static_cast<unsigned char>(set.Glyphs[code][0]);
            // Control bytes must not reach the terminal as glyphs. In the ISO sets 0x80 to 0x9F
            // are controls too, but KOI8-R has characters there, such as its line glyph at 0x80.
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F &&
                        (byte < 0x80 || byte >= 0xA0 || std::string(name) == "KOI8-R"))
                << name << " code " << code << " byte " << int(byte);
        }
    }
}

TEST(CharacterSet, TheStandInsArePrintableAsciiAndAsciiIsItself) {
    for (int code = 0; code < 256; ++code) {
        const char standIn = AsciiStandIn(static_cast<std::uint8_t>(code));
        // The range also covers codes below 0x20 and 0x7F, so a PC glyph for a control code never
        // falls back to the control character itself.
        EXPECT_TRUE(standIn >= 0x20 && standIn < 0x7F) << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(standIn, code);
        }
    }
}

TEST(CharacterSet, TypedBytesReadAsTheSetSays) {
    struct Case {
        const char* Name;
        int Byte;
        // Holds either a code page 437 code or one of the InputCharacters markers.
        std::int16_t Reading;
    } cases[] = {
        {"ISO-8859-1", 0xE9, 0x82},                        // é
        {"ISO-8859-1", 0xA3, 0x9C},                        // £
        {"ISO-8859-1", 0x9B, InputCharacters::C1Control},  // 8-bit CSI
        {"ISO-8859-1", 0x9D, InputCharacters::C1Control},  // 8-bit OSC
        {"ISO-8859-1", 0xA4, InputCharacters::NoKey},      // ¤: no PC key
        {"ISO-8859-15", 0xA4, InputCharacters::NoKey},     // €
        {"CP1252", 0x9B, InputCharacters::NoKey},          // ›: a character here, not CSI
        {"CP1252", 0xE9, 0x82},
        {"KOI8-R", 0x9B, 0xF5},  // ⌡
        {"ANSI_X3.4-1968", 0xE9, InputCharacters::NoKey},
    };
    for (const Case& c : cases) {
        // HighBytes starts at byte 0x80, so 0xE9 is read at index 0x69; a Byte below 0x80 in the
        // table would give a negative index.
        EXPECT_EQ(CharacterSetNamed(c.Name).Input.HighBytes[c.Byte - 0x80], c.Reading)
            << c.Name << " byte " << c.Byte;
    }
}

TEST(CharacterSet, TheLocaleNamesItsSet) {
    const char* saved = getenv("LC_ALL");
    // Copied before the first setenv, since changing the variable may invalidate the pointer from
    // getenv.
    const std::string before = saved != nullptr ? saved : "";
    // LC_ALL overrides LC_CTYPE and LANG, so the result does not depend on how the machine running
    // the test is set up.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(LocaleCharacterSetName(), "ANSI_X3.4-1968");
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(LocaleCharacterSetName(), "UTF-8");
    // An unset variable and an empty one are different states, so each is put back as it was. The
    // checks above do not stop the test on failure, so this still runs.
    if (saved != nullptr) {
        setenv("LC_ALL", before.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// Names as the installer shows them: each character the PC has as its code,
// the rest as "?"; the bytes of a character never as several glyphs.
TEST(CharacterSet, NamesBecomeCodePage437WithAStandInForWhatItLacks) {
    struct Case {
        const char* Name;
        std::string_view Text;
        std::string_view Codes;
    } cases[] = {
        {"UTF-8", "caf\xc3\xa9 \xc3\xbc", "caf\x82 \x81"},  // café ü
        {"UTF-8",
         "Stra\xc3\x9f"
         "e 20\xc2\xb0"
         "C \xce\xa3",
         "Stra\xe1"
         "e 20\xf8"
         "C \xe4"},
        {"UTF-8", "cafe\xcc\x81 u\xcc\x88", "caf\x82 \x81"},  // written decomposed
        {"UTF-8", "x\xcc\x81", "x"},                          // no such letter: the accent goes
        {"UTF-8", "\xe2\x82\xacuro \xe6\x97\xa5", "?uro ?"},  // € and a CJK character
        {"UTF-8", "a\nb\x07\x7f", "a?b??"},                   // control characters
        {"UTF-8", "\xc3(\xff\xe2\x82", "?(???"},              // not UTF-8 at all
        {"UTF-8", "\xc0\xaf", "??"},                          // an overlong "/"
        {"ISO-8859-1", "caf\xe9 \xfc", "caf\x82 \x81"},
        {"ISO-8859-1", "\xa4\x85", "??"},  // ¤, and a C1 control
        {"ANSI_X3.4-1968", "caf\xc3\xa9", "caf??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PcText(c.Text, c.Name), c.Codes) << c.Name << " " << c.Text;
    }
}

}  // namespace
}  // namespace calculex::terminal
