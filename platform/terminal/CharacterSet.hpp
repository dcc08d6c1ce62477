// SPDX-License-Identifier: MIT
#pragma once
// The locale's character set: how the code page 437 glyphs are written to
// the terminal, and how the bytes of typed characters read.
//
// UTF-8 is the fast path: the glyphs' UTF-8 bytes from our own table.
// Any other set goes through iconv, glyph by glyph; a glyph the set lacks
// (or has only as several bytes, which may take two columns) is written as
// its ASCII stand-in, so that every cell is one byte of the set and one
// column wide. Typed bytes 0x80-0xFF of a single-byte set are read as the
// set says: a character (its code page 437 code, when the PC has that
// character), or a C1 control where the set leaves that byte one (as the
// ISO 8859 sets do with 0x80-0x9F).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "KeyDecoder.hpp"

namespace calculex::terminal {

struct CharacterSet {
    std::string Name;  // as the locale names it, e.g. "UTF-8", "ISO-8859-1"
    bool Utf8 = true;
    std::array<std::string, 256> Glyphs;  // the bytes of each code page 437 code
    InputCharacters Input;
};

// The character set of the locale the environment asks for (LC_ALL,
// LC_CTYPE, LANG), as nl_langinfo(CODESET) names it. The program's own
// locale is left as it was.
std::string LocaleCharacterSetName();

// The character set of that name. A name iconv does not know, or a set
// that is not a superset of ASCII, is taken as ASCII.
CharacterSet CharacterSetNamed(std::string_view name);

// Text of the locale's character set (a file name, say) in code page 437,
// for the screen, one code a character: each character as the PC's code
// for it; a combining accent joined to the letter before it where the PC
// has the accented letter, and dropped where it has not (the letter shows
// without it); anything else the PC lacks (other scripts, symbols), control
// characters and bytes that are no character of the set as NameStandIn.
// A name ahead of its conversion is still opened and copied as it is.
inline constexpr char NameStandIn = '?';
std::string PcText(std::string_view text, std::string_view characterSetName);

// The ASCII character that stands for a code page 437 glyph where the
// character set lacks it: the glyph itself for ASCII, a look-alike
// otherwise (box drawing as + - | =, shades and blocks as : % #, accented
// letters without their accents).
char AsciiStandIn(std::uint8_t code);

}  // namespace calculex::terminal
