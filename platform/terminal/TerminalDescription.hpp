// SPDX-License-Identifier: MIT
#pragma once
// What the renderer writes to the terminal: its control strings, taken
// from the terminfo database for the terminal that TERM names, how it can
// show the PC's colours, and how the locale writes the glyphs.
//
// The PC attribute byte becomes a Look, as the terminal can show it:
//   16 colours    the PC's 16 foreground and 8 background colours, blink;
//                 where the terminal cannot blink, the blink bit gives the
//                 bright background (as on a PC with blinking switched off);
//                 on a direct-colour terminal (terminfo's RGB) each colour
//                 goes out as the PC palette's 24-bit value
//   8 colours     the bright foregrounds as bold; where the terminal cannot
//                 blink, blinking text is steady
//   monochrome    (a terminal without colours, or NO_COLOR set) the PC's
//                 monochrome picture from the same bytes: reverse for
//                 background 7 with foreground 0 or 8, underline for
//                 foreground 1 or 9 on black, nothing shown for black on
//                 black, normal otherwise; the intensity bit is bold and
//                 bit 7 blink (where the terminal has them)
//
// Every string is ready to write: parameters filled in, padding ("$<5>")
// left out, as no terminal emulator of today waits for it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calculex/Host.hpp"

namespace calculex::terminal {

enum class Palette : std::uint8_t { Colours16, Colours8, Monochrome };

struct TerminalDescription {
    std::string Name = "xterm-256color";
    Palette Colours = Palette::Colours16;
    bool Blink = true;              // blinking text blinks
    bool BrightBackgrounds = true;  // backgrounds 8-15 (for the blink bit, where Blink is false)
    // The colours are 24-bit values (terminfo's RGB): blue as 0,0,170 and
    // so on.
    bool DirectColour = false;
    // The attributes are ECMA-48 SGR parameters that combine in one
    // "ESC [ ... m"; with colours, 22, 24, 25 and 27 switch them off.
    bool AnsiAttributes = true;
    // Erasing gives the cells the background in force (terminfo's bce).
    bool BackColourErase = true;
    // Writing the last column moves the cursor to the next row at once (a
    // terminal with automatic margins but without the deferred wrap of
    // VT100s): the bottom right cell would scroll the screen.
    bool EagerWrap = false;

    std::string Clear = "\x1b[H\x1b[2J";  // clears the screen, cursor to the top left
    std::string Reset = "\x1b[0m";        // all attributes off
    std::string Bold = "\x1b[1m", BlinkOn = "\x1b[5m", Reverse = "\x1b[7m", Underline = "\x1b[4m";
    std::array<std::string, 16> Foreground;  // by PC colour number
    std::array<std::string, 16> Background;
    // Where AnsiAttributes: the same colours as SGR parameters ("34",
    // "94", "38;2;0;0;170"), to combine with the others in one sequence.
    std::array<std::string, 16> ForegroundParameters, BackgroundParameters;
    std::string DefaultColours;  // the terminal's own colours, where Reset leaves colours on
    std::string HideCursor = "\x1b[?25l";  // empty: the cursor cannot be hidden
    std::string ShowCursor = "\x1b[?25h";
    std::string WrapOff, WrapOn;  // for the bottom right cell of an EagerWrap terminal
    std::string CursorRight1 = "\x1b[C", CursorLeft1 = "\b";
    std::string CarriageReturn = "\r", CursorDown1 = "\n";
    // Deletes the character under the cursor, the rest of the row moving
    // one column left (dch1).
    std::string DeleteCharacter = "\x1b[P";
    // Moves within the 80 by 25 screen: by n columns (index n, empty where
    // the terminal has no such move), and to a cell (row * 80 + column,
    // 0-based).
    std::array<std::string, platform::ScreenColumns> CursorRight, CursorLeft;
    std::vector<std::string> CursorTo;
    // To a column of the cursor's row (hpa; 0-based, empty without it).
    std::vector<std::string> ColumnTo;

    // The alternate screen, for the time the program runs (smcup, rmcup;
    // empty where the terminal has none).
    std::string EnterFullScreen = "\x1b[?1049h", LeaveFullScreen = "\x1b[?1049l";

    // How each code page 437 code is written (the locale's character set).
    std::array<std::string, 256> Glyphs;

    // The bytes that give the terminal back: attributes and colours off,
    // the cursor shown.
    std::string GiveBack() const { return Reset + DefaultColours + ShowCursor; }
};

// The PC palette's colours as 24-bit values (0xRRGGBB): the standard 16,
// with blue as 0,0,170, brown as 170,85,0, dark grey as 85,85,85.
std::uint32_t PcColourRgb(int colour);

// An xterm-compatible terminal with 16 colours, and UTF-8 glyphs: what the
// renderer writes when nothing else is known.
TerminalDescription AnsiTerminal();

// How a cell's attribute looks on the terminal.
struct Look {
    int Foreground = -1;  // PC colour number 0-15; -1 the terminal's own
    int Background = -1;  // 0-15; -1 the terminal's own
    bool Bold = false, Blink = false, Reverse = false, Underline = false;
    bool Hidden = false;  // nothing shown: the cell is drawn as a blank
    friend bool operator==(const Look&, const Look&) = default;
};

Look LookOf(const TerminalDescription& terminal, std::uint8_t attribute);

// The bytes that switch the terminal from the look it has (nullopt when not
// known) to the look wanted.
std::string LookChange(const TerminalDescription& terminal, const std::optional<Look>& from,
                       const Look& to);

// Reads the description of the terminal named by term from the terminfo
// database (libtinfo), with the glyphs of the character set given. Without
// a usable description, returns nullopt and says why in problem, to follow
// "needs a terminal that can place its cursor; ": TERM not set, a name the
// database lacks, or a terminal that cannot ("dumb", a printing terminal).
std::optional<TerminalDescription> DescribeTerminal(const char* term, bool noColour,
                                                    const std::array<std::string, 256>& glyphs,
                                                    std::string& problem);

}  // namespace calculex::terminal
