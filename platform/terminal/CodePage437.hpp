// SPDX-License-Identifier: MIT
#pragma once
// The PC character set, code page 437, as the terminal shows and sends it.
//
// The table is our own: the usual converters map the codes 0-31 and 127 to
// control characters, where the PC screen shows its glyphs (smileys, card
// suits, arrows).

#include <cstdint>
#include <string_view>

namespace calculex::terminal {

// The Unicode character a code page 437 code shows on the screen. Codes 0
// and 32 are blanks.
char32_t CodePage437Character(std::uint8_t code);

// The UTF-8 bytes of that character.
std::string_view CodePage437Utf8(std::uint8_t code);

// The code page 437 code of a typed Unicode character, or -1 when the PC
// keyboard has no such character key. Only printable characters count:
// the glyphs that the PC shows for control codes are not typed characters.
int CodePage437FromUnicode(char32_t character);

}  // namespace calculex::terminal
