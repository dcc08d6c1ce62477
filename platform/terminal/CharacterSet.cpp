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

}  // namespace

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
