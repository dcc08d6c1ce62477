// SPDX-License-Identifier: MIT
// Terminal descriptions: the built-in one, and attributes as looks.

#include "TerminalDescription.hpp"

#include <string_view>

#include "CodePage437.hpp"

namespace calculex::terminal {

namespace {

using platform::ScreenColumns;
using platform::ScreenRows;

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// light grey) in the ANSI order (black, red, green, yellow, blue, magenta,
// cyan, white).
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Colours 0-7 give the codes 30-37 and 8-15 the bright ones 90-97: 1 (blue) gives 34, and 12 gives
// 90 + AnsiColour[4] = 91. The table is indexed without a check, so colour must be 0-15; a caller
// leaves out -1 beforehand.
int ForegroundCode(int colour) {
    return colour < 8 ? 30 + AnsiColour[colour] : 90 + AnsiColour[colour - 8];
}
// The same mapping from 40 and 100: 6 (brown) gives 43, 14 gives 103.
int BackgroundCode(int colour) {
    return colour < 8 ? 40 + AnsiColour[colour] : 100 + AnsiColour[colour - 8];
}

// SGR parameters gathered into one sequence. A colour given with
// sub-parameters (":", as direct colour is in xterm's form) goes in a
// sequence of its own after it: xterm misreads a second such colour in one
// sequence.
struct Sgr {
    // Held without the "ESC [" and the "m", which Bytes puts round it.
    std::string Combined;  // the parameters of the one sequence
    std::string Apart;     // whole sequences
    void Add(std::string_view parameter) {
        if (parameter.find(':') != std::string_view::npos) {
            Apart += "\x1b[";
            Apart += parameter;
            Apart += 'm';
            return;
        }
        if (!Combined.empty()) Combined += ';';
        Combined += parameter;
    }
    void Add(int code) { Add(std::to_string(code)); }
    // With nothing combined, only Apart is returned: an empty "ESC [ m" would count as a reset and
    // undo the look in force. Combined comes first, so a 0 in it cannot wipe out the colours set
    // by Apart.
    std::string Bytes() const {
        return Combined.empty() ? Apart : "\x1b[" + Combined + "m" + Apart;
    }
};

// The look from a reset: "ESC [ 0 ; fg ; bg ; 1 ; 4 ; 5 ; 7 m".
std::string AnsiLook(const TerminalDescription& terminal, const Look& look) {
    Sgr sgr;
    // The leading 0 switches off whatever was in force, so the result holds whatever the earlier
    // look was. A colour of -1 then needs no parameter, as the reset has already brought the
    // terminal's own back.
    sgr.Add(0);
    if (look.Foreground >= 0) sgr.Add(terminal.ForegroundParameters[look.Foreground]);
    if (look.Background >= 0) sgr.Add(terminal.BackgroundParameters[look.Background]);
    if (look.Bold) sgr.Add(1);
    if (look.Underline) sgr.Add(4);
    if (look.Blink) sgr.Add(5);
    if (look.Reverse) sgr.Add(7);
    return sgr.Bytes();
}

}  // namespace

std::uint32_t PcColourRgb(int colour) {
    static constexpr std::uint32_t Palette[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    // The mask keeps the index inside the table: 16 gives the same as 0.
    return Palette[colour & 0x0F];
}

TerminalDescription AnsiTerminal() {
    TerminalDescription terminal;
    for (int colour = 0; colour < 16; ++colour) {
        terminal.ForegroundParameters[colour] = std::to_string(ForegroundCode(colour));
        terminal.BackgroundParameters[colour] = std::to_string(BackgroundCode(colour));
        terminal.Foreground[colour] = "\x1b[" + terminal.ForegroundParameters[colour] + "m";
        terminal.Background[colour] = "\x1b[" + terminal.BackgroundParameters[colour] + "m";
    }
    // Index 0 stays empty, as no move is needed; 79 is the longest move within a row of 80.
    for (int distance = 1; distance < ScreenColumns; ++distance) {
        terminal.CursorRight[distance] = "\x1b[" + std::to_string(distance) + "C";
        terminal.CursorLeft[distance] = "\x1b[" + std::to_string(distance) + "D";
    }
    terminal.CursorTo.resize(ScreenRows * ScreenColumns);
    terminal.ColumnTo.resize(ScreenColumns);
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            // The index counts from 0, the sequence from 1: row 24, column 79 is entry 1999 and
            // holds "ESC [ 25 ; 80 H".
            terminal.CursorTo[row * ScreenColumns + column] =
                "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
        }
    }
    for (int column = 0; column < ScreenColumns; ++column)
        terminal.ColumnTo[column] = "\x1b[" + std::to_string(column + 1) + "G";
    for (int code = 0; code < 256; ++code)
        terminal.Glyphs[code] = std::string(CodePage437Utf8(static_cast<std::uint8_t>(code)));
    return terminal;
}

// Splits the byte into foreground (bits 0-3), background (bits 4-6) and blink (bit 7), then fits
// them to the palette: 0x9E is foreground 14 on background 1, blinking.
Look LookOf(const TerminalDescription& terminal, std::uint8_t attribute) {
    Look look;
    const int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    const bool blink = (attribute & 0x80) != 0;
    switch (terminal.Colours) {
        case Palette::Colours16:
            look.Foreground = foreground;
            // Without blinking, 0x9E gets background 1 + 8 = 9. Where bright backgrounds are
            // lacking too, the background stays 1 and the blink bit has no effect.
            if (blink && !terminal.Blink && terminal.BrightBackgrounds) background += 8;
            look.Background = background;
            look.Blink = blink && terminal.Blink;
            break;
        case Palette::Colours8:
            // Foreground 14 becomes 6 with bold, so the colour stays within 0-7.
            look.Foreground = foreground & 0x07;
            look.Bold = (foreground & 0x08) != 0;
            look.Background = background;
            look.Blink = blink && terminal.Blink;
            break;
        case Palette::Monochrome:
            // The mask 0x77 leaves out the intensity and blink bits, so 0x70, 0x78 and 0xF0 all
            // match here.
            if ((attribute & 0x77) == 0x70) {
                look.Reverse = true;
            } else if ((attribute & 0x77) == 0x00) {
                look.Hidden = true;
                // Returns before Blink is set, so that 0x00, 0x08, 0x80 and 0x88 give equal looks.
                return look;
            } else {
                look.Underline = (attribute & 0x77) == 0x01;
                look.Bold = (foreground & 0x08) != 0;
            }
            look.Blink = blink && terminal.Blink;
            break;
    }
    return look;
}

// Returns nothing when both looks draw alike, the differing parameters where they can be switched
// one by one, and otherwise the whole look from a reset, which does not depend on from.
std::string LookChange(const TerminalDescription& terminal, const std::optional<Look>& from,
                       const Look& to) {
    // A hidden cell is drawn as a blank in the terminal's own colours.
    Look wanted = to;
    if (wanted.Hidden) wanted = Look{};
    if (from) {
        Look had = *from;
        // Hidden is replaced on both sides, so going between a hidden cell and the terminal's
        // plain look writes no bytes.
        if (had.Hidden) had = Look{};
        if (had == wanted) return {};
        if (terminal.AnsiAttributes && terminal.Colours != Palette::Monochrome) {
            // Only what differs, in one sequence.
            Sgr sgr;
            if (had.Foreground != wanted.Foreground) {
                // The parameter tables have no entry for -1, so going back to the terminal's own
                // colour takes a reset and the whole look; what sgr has gathered is dropped.
                if (wanted.Foreground < 0) return AnsiLook(terminal, wanted);
                sgr.Add(terminal.ForegroundParameters[wanted.Foreground]);
            }
            if (had.Background != wanted.Background) {
                if (wanted.Background < 0) return AnsiLook(terminal, wanted);
                sgr.Add(terminal.BackgroundParameters[wanted.Background]);
            }
            // From light grey on black to yellow (14) on blue, the colours alone differ, and the
            // result is "ESC [ 93 ; 44 m".
            if (had.Bold != wanted.Bold) sgr.Add(wanted.Bold ? 1 : 22);
            if (had.Underline != wanted.Underline) sgr.Add(wanted.Underline ? 4 : 24);
            if (had.Blink != wanted.Blink) sgr.Add(wanted.Blink ? 5 : 25);
            if (had.Reverse != wanted.Reverse) sgr.Add(wanted.Reverse ? 7 : 27);
            return sgr.Bytes();
        }
    }
    // Reached when the look in force is unknown, and for each change of look on a monochrome
    // terminal.
    if (terminal.AnsiAttributes) return AnsiLook(terminal, wanted);
    // The terminal's own strings, after a reset.
    std::string out = terminal.Reset;
    // The colours and attributes must follow Reset, which would switch them off again.
    if (wanted.Foreground >= 0) out += terminal.Foreground[wanted.Foreground];
    if (wanted.Background >= 0) out += terminal.Background[wanted.Background];
    if (wanted.Bold) out += terminal.Bold;
    if (wanted.Underline) out += terminal.Underline;
    if (wanted.Blink) out += terminal.BlinkOn;
    if (wanted.Reverse) out += terminal.Reverse;
    return out;
}

}  // namespace calculex::terminal
