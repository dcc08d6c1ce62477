// SPDX-License-Identifier: MIT
// The code page 437 glyphs in the locale's character set.

#include "CharacterSet.hpp"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "CodePage437.hpp"

namespace calculex::terminal {

namespace {

// One character per code page 437 code, in code order.
constexpr char StandIns[] =
    // 0x00: the glyphs of the control codes
    " oo*****#o#*****"
    "><|!PS_|^v><L-^v"
    // 0x20-0x7F: ASCII, and the house as a caret
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    // 0x80: accented letters and currency signs
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    // 0xB0: shades and box drawing
    ":%#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    // 0xE0: Greek letters and mathematical signs
    "aBGpEsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(sizeof StandIns == 257, "one stand-in per code");

bool IsUtf8Name(std::string_view name) {
    std::string lower;
    for (char c : name) {
        if (c != '-' && c != '_')
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower == "utf8";
}

class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole of input converted, or false when any of it cannot be.
    bool Convert(std::string_view input, std::string& output) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
        char buffer[32];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        output.assign(buffer, static_cast<std::size_t>(out - buffer));
        return true;
    }

  private:
    iconv_t handle_;
};

CharacterSet Ascii(std::string_view name) {
    CharacterSet set;
    set.Name = std::string(name);
    set.Utf8 = false;
    for (int code = 0; code < 256; ++code)
        set.Glyphs[code] = std::string(1, AsciiStandIn(static_cast<std::uint8_t>(code)));
    set.Input.Utf8 = false;
    set.Input.HighBytes.fill(InputCharacters::NoKey);
    return set;
}

// The accented letters of code page 437 as a letter and a combining
// accent (U+0300 grave, 0301 acute, 0302 circumflex, 0303 tilde, 0308
// diaeresis, 030A ring, 0327 cedilla), for names written decomposed.
struct Accented {
    char Letter;
    char32_t Accent;
    std::uint8_t Code;
};
constexpr Accented AccentedLetters[] = {
    {'C', 0x327, 0x80}, {'u', 0x308, 0x81}, {'e', 0x301, 0x82}, {'a', 0x302, 0x83},
    {'a', 0x308, 0x84}, {'a', 0x300, 0x85}, {'a', 0x30A, 0x86}, {'c', 0x327, 0x87},
    {'e', 0x302, 0x88}, {'e', 0x308, 0x89}, {'e', 0x300, 0x8A}, {'i', 0x308, 0x8B},
    {'i', 0x302, 0x8C}, {'i', 0x300, 0x8D}, {'A', 0x308, 0x8E}, {'A', 0x30A, 0x8F},
    {'E', 0x301, 0x90}, {'o', 0x302, 0x93}, {'o', 0x308, 0x94}, {'o', 0x300, 0x95},
    {'u', 0x302, 0x96}, {'u', 0x300, 0x97}, {'y', 0x308, 0x98}, {'O', 0x308, 0x99},
    {'U', 0x308, 0x9A}, {'a', 0x301, 0xA0}, {'i', 0x301, 0xA1}, {'o', 0x301, 0xA2},
    {'u', 0x301, 0xA3}, {'n', 0x303, 0xA4}, {'N', 0x303, 0xA5},
};

bool IsCombiningAccent(char32_t character) { return character >= 0x300 && character <= 0x36F; }

// Adds one character of a text to its code page 437 form.
void AddPcCharacter(std::string& out, char32_t character) {
    if (IsCombiningAccent(character)) {
        if (!out.empty()) {
            for (const Accented& letter : AccentedLetters) {
                if (out.back() == letter.Letter && character == letter.Accent) {
                    out.back() = static_cast<char>(letter.Code);
                    return;
                }
            }
        }
        return;
    }
    const int code = CodePage437FromUnicode(character);
    out += code > 0 ? static_cast<char>(code) : NameStandIn;
}

// The UTF-8 character at the front of text and its length; length 0 for a
// byte that starts none.
char32_t Utf8Character(std::string_view text, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    length = lead < 0x80                    ? 1
             : lead >= 0xC2 && lead <= 0xDF ? 2
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                            : 0;
    if (length == 0 || length > text.size()) {
        length = 0;
        return 0;
    }
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        character = (character << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    if (character < least || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
        length = 0;
    return character;
}

}  // namespace

std::string PcText(std::string_view text, std::string_view characterSetName) {
    std::string out;
    if (IsUtf8Name(characterSetName)) {
        while (!text.empty()) {
            std::size_t length = 0;
            const char32_t character = Utf8Character(text, length);
            if (length == 0) {
                out += NameStandIn;
                text.remove_prefix(1);
                continue;
            }
            AddPcCharacter(out, character);
            text.remove_prefix(length);
        }
        return out;
    }
    // Any other set through iconv, a character at a time: a byte that
    // starts no character stands for itself as a stand-in.
    const std::string setName(characterSetName);
    Converter fromSet("UTF-32LE", setName.c_str());
    while (!text.empty()) {
        std::size_t length = 0;
        std::string utf32;
        if (fromSet.Valid()) {
            for (std::size_t tried = 1; tried <= 4 && tried <= text.size(); ++tried) {
                if (fromSet.Convert(text.substr(0, tried), utf32) && utf32.size() == 4) {
                    length = tried;
                    break;
                }
            }
        } else if (static_cast<unsigned char>(text[0]) < 0x80) {
            // A set iconv does not know is taken as ASCII.
            utf32 = std::string(1, text[0]) + std::string(3, '\0');
            length = 1;
        }
        if (length == 0) {
            out += NameStandIn;
            text.remove_prefix(1);
            continue;
        }
        const auto unit = [&](int i) {
            return static_cast<char32_t>(static_cast<unsigned char>(utf32[i]));
        };
        AddPcCharacter(out, unit(0) | unit(1) << 8 | unit(2) << 16 | unit(3) << 24);
        text.remove_prefix(length);
    }
    return out;
}

char AsciiStandIn(std::uint8_t code) { return StandIns[code]; }

std::string LocaleCharacterSetName() {
    const char* current = setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::string name = "ANSI_X3.4-1968";
    if (setlocale(LC_CTYPE, "") != nullptr) name = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, saved.c_str());
    return name;
}

CharacterSet CharacterSetNamed(std::string_view name) {
    if (IsUtf8Name(name)) {
        CharacterSet set;
        set.Name = std::string(name);
        for (int code = 0; code < 256; ++code)
            set.Glyphs[code] = std::string(CodePage437Utf8(static_cast<std::uint8_t>(code)));
        return set;
    }
    const std::string setName(name);
    Converter toSet(setName.c_str(), "UTF-8");
    Converter fromSet("UTF-32LE", setName.c_str());
    CharacterSet set = Ascii(name);
    if (!toSet.Valid() || !fromSet.Valid()) return set;
    // The set must be a superset of ASCII, or nothing is written right.
    for (int code = 0x20; code < 0x7F; ++code) {
        std::string bytes;
        if (!toSet.Convert(std::string(1, static_cast<char>(code)), bytes) ||
            bytes != std::string(1, static_cast<char>(code)))
            return set;
    }
    for (int code = 0; code < 256; ++code) {
        std::string bytes;
        // A blank glyph (codes 0, 32 and 255) is a plain blank everywhere.
        if (code == 0 || code == 0xFF) continue;
        if (toSet.Convert(CodePage437Utf8(static_cast<std::uint8_t>(code)), bytes) &&
            bytes.size() == 1)
            set.Glyphs[code] = bytes;
    }
    for (int byte = 0x80; byte < 0x100; ++byte) {
        std::string utf32;
        if (!fromSet.Convert(std::string(1, static_cast<char>(byte)), utf32) || utf32.size() != 4)
            continue;
        const auto unit = [&](int i) {
            return static_cast<char32_t>(static_cast<unsigned char>(utf32[i]));
        };
        const char32_t character = unit(0) | unit(1) << 8 | unit(2) << 16 | unit(3) << 24;
        if (character >= 0x80 && character <= 0x9F) {
            set.Input.HighBytes[byte - 0x80] = InputCharacters::C1Control;
        } else if (const int pc = CodePage437FromUnicode(character); pc >= 0) {
            set.Input.HighBytes[byte - 0x80] = static_cast<std::int16_t>(pc);
        }
    }
    return set;
}

}  // namespace calculex::terminal
