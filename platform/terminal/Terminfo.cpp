// SPDX-License-Identifier: MIT
// A terminal's description from the terminfo database, through libtinfo
// (the low-level part of ncurses: setupterm, tigetstr, tigetnum,
// tigetflag, tiparm; none of its screen library).
//
// Capabilities read:
//   cup, cuf, cub, cuf1, cub1   cursor moves (without cup: refused)
//   clear                       clearing the screen
//   sgr0, bold, blink, rev,     attributes
//   smul
//   colors, setaf, setab,       colours, in ANSI order (setaf, setab) or
//   setf, setb, op, ncv         the PC's own (setf, setb)
//   civis, cnorm                the cursor's visibility
//   am, xenl, rmam, smam        what writing the last column does
//   hc, gn                      printing and generic terminals: refused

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

// The terminal's attribute strings are the ECMA-48 SGR sequences, which
// then combine in one sequence.
bool SpeaksAnsiAttributes(const TerminalDescription& terminal, const std::string& setaf,
                          const std::string& setab) {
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
    if (Filled(setaf, 1) != "\x1b[31m" || Filled(setab, 4) != "\x1b[44m") return false;
    if (terminal.Colours == Palette::Colours16 && Filled(setaf, 9) != "\x1b[91m") return false;
    if (terminal.BrightBackgrounds && Filled(setab, 9) != "\x1b[101m") return false;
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
        const int shown = colours >= 16 ? 16 : 8;
        for (int colour = 0; colour < shown; ++colour) {
            const int number = ansiColours
                                   ? (colour < 8 ? AnsiColour[colour] : 8 + AnsiColour[colour - 8])
                                   : colour;
            terminal.Foreground[colour] = Filled(ansiColours ? setaf : setf, number);
            terminal.Background[colour] = Filled(ansiColours ? setab : setb, number);
        }
        if (noColourVideo > 0 && (noColourVideo & NoColourBold) != 0 &&
            terminal.Colours == Palette::Colours8)
            terminal.Bold.clear();
    }
    const bool blinkMixes = terminal.Colours == Palette::Monochrome || noColourVideo < 0 ||
                            (noColourVideo & NoColourBlink) == 0;
    terminal.Blink = !terminal.BlinkOn.empty() && blinkMixes;
    terminal.AnsiAttributes = SpeaksAnsiAttributes(terminal, setaf, setab);

    const std::string cuf = Capability("cuf"), cub = Capability("cub");
    for (int distance = 1; distance < ScreenColumns; ++distance) {
        terminal.CursorRight[distance] = Filled(cuf, distance);
        terminal.CursorLeft[distance] = Filled(cub, distance);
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
