// SPDX-License-Identifier: MIT
// A terminal's description from the terminfo database, through libtinfo
// (the low-level part of ncurses: setupterm, tigetstr, tigetnum,
// tigetflag, tiparm; none of its screen library).
//
// Capabilities read:
//   cup, cuf, cub, cuf1, cub1,  cursor moves (without cup: refused)
//   hpa, cr, cud1
//   clear                       clearing the screen
//   dch1, bce                   deleting a character; whether erased cells
//                               take the background in force
//   sgr0, bold, blink, rev,     attributes
//   smul
//   colors, setaf, setab,       colours, in ANSI order (setaf, setab) or
//   setf, setb, op, ncv         the PC's own (setf, setb)
//   RGB                         direct colour: setaf and setab take 24-bit
//                               values (ncurses' extension: a flag, the bits
//                               per colour, or "r/g/b" bits)
//   civis, cnorm                the cursor's visibility
//   smcup, rmcup                the alternate screen
//   am, xenl, rmam, smam        what writing the last column does
//   hc, gn                      printing and generic terminals: refused

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TerminalDescription.hpp"

// term.h defines macros named after every capability (lines, columns,
// clear_screen ...): it comes last, and only here.
#include <term.h>

namespace calculex::terminal {

namespace {

using platform::ScreenColumns;
using platform::ScreenRows;

// PC colour numbers 0-7 in the ANSI order that setaf and setab use.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// ncv bits: attributes that do not mix with colours.
constexpr int NoColourBlink = 8;
constexpr int NoColourBold = 32;

// A string capability, or empty when the terminal lacks it.
std::string Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

// The string without its padding ("$<5>", "$<2/>").
std::string WithoutPadding(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '$' && at + 1 < text.size() && text[at + 1] == '<') {
            const std::size_t close = text.find('>', at);
            if (close != std::string::npos) {
                at = close;
                continue;
            }
        }
        out += text[at];
    }
    return out;
}

std::string Plain(const char* name) { return WithoutPadding(Capability(name)); }

// A parameterised capability with its parameters filled in.
std::string Filled(const std::string& capability, int first, int second = 0) {
    if (capability.empty()) return {};
    const char* result = tiparm(capability.c_str(), first, second);
    return result == nullptr ? std::string() : WithoutPadding(result);
}

// The parameters of an SGR sequence ("ESC [ 38;2;0;0;170 m" gives
// "38;2;0;0;170"), or empty when the text is not one such sequence.
std::string SgrParameters(const std::string& text) {
    if (text.size() < 4 || !text.starts_with("\x1b[") || !text.ends_with('m')) return {};
    std::string parameters = text.substr(2, text.size() - 3);
    for (const char c : parameters) {
        if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) return {};
    }
    return parameters;
}

// The bits of red, green and blue in a direct colour's value, from the RGB
// capability in any of its three forms; all 0 without it.
struct DirectBits {
    int Red = 0, Green = 0, Blue = 0;
};

DirectBits DirectColourBits(int colours) {
    DirectBits bits;
    const auto all = [&](int each) { bits.Red = bits.Green = bits.Blue = each; };
    if (tigetflag(const_cast<char*>("RGB")) > 0) {
        // The bits come from the number of colours: 2^24 is 8 each.
        for (int each = 1; each <= 8; ++each) {
            if (colours == 1 << (3 * each)) all(each);
        }
    } else if (const int number = tigetnum(const_cast<char*>("RGB")); number > 0) {
        all(number);
    } else if (const std::string text = Capability("RGB"); !text.empty()) {
        int red = 0, green = 0, blue = 0;
        if (std::sscanf(text.c_str(), "%d/%d/%d", &red, &green, &blue) == 3) {
            bits.Red = red;
            bits.Green = green;
            bits.Blue = blue;
        }
    }
    const auto usable = [](int each) { return each >= 1 && each <= 8; };
    if (!usable(bits.Red) || !usable(bits.Green) || !usable(bits.Blue)) return {};
    return bits;
}

// A PC colour as the terminal's direct-colour value.
int DirectValue(int colour, DirectBits bits) {
    const std::uint32_t rgb = PcColourRgb(colour);
    const int red = static_cast<int>((rgb >> 16) & 0xFF) >> (8 - bits.Red);
    const int green = static_cast<int>((rgb >> 8) & 0xFF) >> (8 - bits.Green);
    const int blue = static_cast<int>(rgb & 0xFF) >> (8 - bits.Blue);
    return (red << (bits.Green + bits.Blue)) | (green << bits.Blue) | blue;
}

// The terminal's attribute strings are the ECMA-48 SGR sequences, which
// then combine in one sequence.
bool SpeaksAnsiAttributes(const TerminalDescription& terminal) {
    static const std::string Resets[] = {"\x1b[m",        "\x1b[0m",    "\x1b(B\x1b[m",
                                         "\x1b(B\x1b[0m", "\x1b[m\x0f", "\x1b[0m\x0f",
                                         "\x1b[0;10m"};
    bool reset = false;
    for (const std::string& form : Resets) reset = reset || terminal.Reset == form;
    if (!reset) return false;
    const auto either = [](const std::string& have, const char* ansi) {
        return have.empty() || have == ansi;
    };
    if (!either(terminal.Bold, "\x1b[1m") || !either(terminal.BlinkOn, "\x1b[5m") ||
        !either(terminal.Reverse, "\x1b[7m") || !either(terminal.Underline, "\x1b[4m")) {
        return false;
    }
    if (terminal.Colours == Palette::Monochrome) return true;
    const int shown = terminal.Colours == Palette::Colours16 ? 16 : 8;
    for (int colour = 0; colour < shown; ++colour) {
        if (terminal.ForegroundParameters[colour].empty()) return false;
        if ((colour < 8 || terminal.BrightBackgrounds) &&
            terminal.BackgroundParameters[colour].empty())
            return false;
    }
    return true;
}

}  // namespace

std::optional<TerminalDescription> DescribeTerminal(const char* term, bool noColour,
                                                    const std::array<std::string, 256>& glyphs,
                                                    std::string& problem) {
    if (term == nullptr || *term == '\0') {
        problem = "TERM is not set";
        return std::nullopt;
    }
    int error = 0;
    if (setupterm(term, -1, &error) != 0) {  // OK is the screen library's
        problem = error == -1 ? "the terminfo database cannot be found"
                              : "TERM is \"" + std::string(term) +
                                    "\", a terminal the terminfo database does not know";
        return std::nullopt;
    }
    TerminalDescription terminal;
    terminal.Name = term;
    const std::string cup = Capability("cup");
    if (cup.empty() || tigetflag(const_cast<char*>("hc")) > 0 ||
        tigetflag(const_cast<char*>("gn")) > 0) {
        problem = "TERM is \"" + std::string(term) + "\", a terminal that cannot";
        del_curterm(cur_term);
        return std::nullopt;
    }

    terminal.Clear = Plain("clear");
    if (terminal.Clear.empty()) terminal.Clear = Filled(cup, 0, 0) + Plain("ed");
    terminal.Reset = Plain("sgr0");
    terminal.Bold = Plain("bold");
    terminal.BlinkOn = Plain("blink");
    terminal.Reverse = Plain("rev");
    terminal.Underline = Plain("smul");
    terminal.HideCursor = Plain("civis");
    terminal.ShowCursor = Plain("cnorm");
    terminal.DefaultColours = Plain("op");
    terminal.CursorRight1 = Plain("cuf1");
    terminal.CursorLeft1 = Plain("cub1");
    terminal.CarriageReturn = Plain("cr");
    terminal.CursorDown1 = Plain("cud1");
    terminal.DeleteCharacter = Plain("dch1");
    terminal.BackColourErase = tigetflag(const_cast<char*>("bce")) > 0;
    terminal.EnterFullScreen = Plain("smcup");
    terminal.LeaveFullScreen = Plain("rmcup");
    const bool autoMargins = tigetflag(const_cast<char*>("am")) > 0;
    const bool deferredWrap = tigetflag(const_cast<char*>("xenl")) > 0;
    terminal.EagerWrap = autoMargins && !deferredWrap;
    terminal.WrapOff = Plain("rmam");
    terminal.WrapOn = Plain("smam");

    // Colours: ANSI order first, the PC order of setf and setb otherwise.
    const int colours = tigetnum(const_cast<char*>("colors"));
    const int noColourVideo = tigetnum(const_cast<char*>("ncv"));
    const std::string setaf = Capability("setaf"), setab = Capability("setab");
    const std::string setf = Capability("setf"), setb = Capability("setb");
    const bool ansiColours = !setaf.empty() && !setab.empty();
    const bool pcColours = !ansiColours && !setf.empty() && !setb.empty();
    if (noColour || colours < 8 || (!ansiColours && !pcColours)) {
        terminal.Colours = Palette::Monochrome;
        terminal.BrightBackgrounds = false;
    } else {
        terminal.Colours = colours >= 16 ? Palette::Colours16 : Palette::Colours8;
        terminal.BrightBackgrounds = colours >= 16;
        // Direct colour: setaf and setab take the colour's value itself, not
        // an index (the values below 8, black among them, are the
        // terminal's own palette in these entries).
        const DirectBits direct = ansiColours ? DirectColourBits(colours) : DirectBits{};
        terminal.DirectColour = direct.Red > 0;
        const int shown = colours >= 16 ? 16 : 8;
        for (int colour = 0; colour < shown; ++colour) {
            const int number = terminal.DirectColour ? DirectValue(colour, direct)
                               : ansiColours
                                   ? (colour < 8 ? AnsiColour[colour] : 8 + AnsiColour[colour - 8])
                                   : colour;
            terminal.Foreground[colour] = Filled(ansiColours ? setaf : setf, number);
            terminal.Background[colour] = Filled(ansiColours ? setab : setb, number);
            terminal.ForegroundParameters[colour] = SgrParameters(terminal.Foreground[colour]);
            terminal.BackgroundParameters[colour] = SgrParameters(terminal.Background[colour]);
        }
        if (noColourVideo > 0 && (noColourVideo & NoColourBold) != 0 &&
            terminal.Colours == Palette::Colours8)
            terminal.Bold.clear();
    }
    const bool blinkMixes = terminal.Colours == Palette::Monochrome || noColourVideo < 0 ||
                            (noColourVideo & NoColourBlink) == 0;
    terminal.Blink = !terminal.BlinkOn.empty() && blinkMixes;
    terminal.AnsiAttributes = SpeaksAnsiAttributes(terminal);

    const std::string cuf = Capability("cuf"), cub = Capability("cub"), hpa = Capability("hpa");
    for (int distance = 1; distance < ScreenColumns; ++distance) {
        terminal.CursorRight[distance] = Filled(cuf, distance);
        terminal.CursorLeft[distance] = Filled(cub, distance);
    }
    if (!hpa.empty()) {
        terminal.ColumnTo.resize(ScreenColumns);
        for (int column = 0; column < ScreenColumns; ++column)
            terminal.ColumnTo[column] = Filled(hpa, column);
    }
    terminal.CursorTo.resize(ScreenRows * ScreenColumns);
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            terminal.CursorTo[row * ScreenColumns + column] = Filled(cup, row, column);
        }
    }
    terminal.Glyphs = glyphs;
    del_curterm(cur_term);
    return terminal;
}

}  // namespace calculex::terminal
