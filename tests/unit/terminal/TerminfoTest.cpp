// SPDX-License-Identifier: MIT
// Terminal descriptions read from captured terminfo entries (terminfo/*.src,
// compiled into the build's own database), and what the renderer writes to
// each of those terminals.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "CharacterSet.hpp"
#include "ScreenRenderer.hpp"
#include "TerminalDescription.hpp"

namespace calculex::terminal {
namespace {

using platform::ScreenImage;

// The set is built on the first call and kept until the program ends, so the reference handed out
// stays valid. It serves as the default argument of Describe, which is evaluated anew at each call
// that leaves it out.
const std::array<std::string, 256>& Utf8Glyphs() {
    static const CharacterSet set = CharacterSetNamed("UTF-8");
    return set.Glyphs;
}

// Gives the result back unchecked, with the reason in problem, for tests that expect a refusal or
// pass their own glyphs. Calls with one or two arguments go to the overload below instead.
std::optional<TerminalDescription> Describe(
    const char* term, bool noColour, std::string& problem,
    const std::array<std::string, 256>& glyphs = Utf8Glyphs()) {
    // Only the captured entries: TERMINFO names the one directory searched.
    setenv("TERMINFO", CALCULEX_TEST_TERMINFO, 1);
    // The terminfo library can also search the directories listed here, where an entry of the same
    // name could stand in for the captured one. This variable is not put back afterwards.
    unsetenv("TERMINFO_DIRS");
    auto terminal = DescribeTerminal(term, noColour, glyphs, problem);
    // The environment belongs to the whole process, so TERMINFO is removed again before later
    // tests run.
    unsetenv("TERMINFO");
    return terminal;
}

// For tests that need a description to go on with. A refusal is recorded as a failure with its
// reason, and the built-in description takes its place so that the rest of the test still has
// something to work on.
TerminalDescription Describe(const char* term, bool noColour = false) {
    std::string problem;
    auto terminal = Describe(term, noColour, problem);
    EXPECT_TRUE(terminal.has_value()) << term << ": " << problem;
    return terminal.value_or(AnsiTerminal());
}

TEST(Terminfo, TerminalsThatCannotPlaceTheCursorAreRefusedWithTheReason) {
    struct Case {
        const char* Term;
        const char* Reason;
    } cases[] = {
        {nullptr, "TERM is not set"},
        {"", "TERM is not set"},
        {"dumb", "TERM is \"dumb\", a terminal that cannot"},
        {"no-such-terminal",
         "TERM is \"no-such-terminal\", a terminal the terminfo database does not know"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(Describe(c.Term, false, problem).has_value());
        // Each reason is only a part of the message, so text may follow it.
        EXPECT_NE(problem.find(c.Reason), std::string::npos) << problem;
    }
}

TEST(Terminfo, EachTerminalIsDescribedAsItsEntrySays) {
    const TerminalDescription xterm = Describe("xterm-256color");
    EXPECT_EQ(xterm.Colours, Palette::Colours16);
    EXPECT_TRUE(xterm.Blink && xterm.BrightBackgrounds && xterm.AnsiAttributes);
    EXPECT_FALSE(xterm.EagerWrap);
    EXPECT_EQ(xterm.Clear, "\x1b[H\x1b[2J");
    EXPECT_EQ(xterm.Reset, "\x1b(B\x1b[m");
    // The table runs row by row, 80 columns to a row, counted from 0: 4 * 80 + 9 is row 5, column
    // 10. CursorRight below is indexed by the number of columns to move instead.
    EXPECT_EQ(xterm.CursorTo[4 * 80 + 9], "\x1b[5;10H");
    EXPECT_EQ(xterm.CursorRight[25], "\x1b[25C");
    EXPECT_EQ(xterm.CursorLeft1, "\b");
    // Colours are indexed by their PC number. 14 is yellow, one of the bright eight, hence SGR 93
    // and not 33; 1 is blue, which ANSI numbers 4, hence 44.
    EXPECT_EQ(xterm.Foreground[14], "\x1b[93m");
    EXPECT_EQ(xterm.Background[1], "\x1b[44m");
    EXPECT_EQ(xterm.HideCursor, "\x1b[?25l");
    EXPECT_EQ(xterm.GiveBack(), "\x1b(B\x1b[m\x1b[39;49m\x1b[?12l\x1b[?25h");

    const TerminalDescription linux = Describe("linux");
    EXPECT_EQ(linux.Colours, Palette::Colours8);
    EXPECT_TRUE(linux.Blink && linux.AnsiAttributes);
    EXPECT_FALSE(linux.BrightBackgrounds);
    // With eight colours the entry gives PC colour 6 as ANSI 3. Yellow, 14, uses the same number
    // and differs by bold, as the attribute test below shows.
    EXPECT_EQ(linux.Foreground[6], "\x1b[33m");
    EXPECT_EQ(linux.Clear, "\x1b[H\x1b[J");

    // vt100: no colours, and padding in nearly every string.
    const TerminalDescription vt100 = Describe("vt100");
    EXPECT_EQ(vt100.Colours, Palette::Monochrome);
    EXPECT_TRUE(vt100.Blink && vt100.AnsiAttributes);
    EXPECT_EQ(vt100.Clear, "\x1b[H\x1b[J");
    EXPECT_EQ(vt100.CursorTo[0], "\x1b[1;1H");
    // The trailing 0x0f is the shift-in control, which goes back to the normal character set, so
    // the reset covers line drawing as well as attributes.
    EXPECT_EQ(vt100.Reset, "\x1b[m\x0f");
    EXPECT_EQ(vt100.HideCursor, "");

    const TerminalDescription pc = Describe("calculex-pc");
    EXPECT_EQ(pc.Colours, Palette::Colours8);
    EXPECT_FALSE(pc.AnsiAttributes || pc.Blink);
    EXPECT_TRUE(pc.EagerWrap);
    EXPECT_EQ(pc.WrapOff, "\x1b[?7l");
    EXPECT_EQ(pc.Foreground[4], "\x1b[=4F");  // red, in the PC's order
    EXPECT_EQ(pc.CursorRight[3], "");         // no cuf: moves by cuf1 or cup

    const TerminalDescription noBlink = Describe("calculex-noblink");
    EXPECT_EQ(noBlink.Colours, Palette::Colours16);
    EXPECT_FALSE(noBlink.Blink);
    EXPECT_TRUE(noBlink.BrightBackgrounds && noBlink.EagerWrap && noBlink.AnsiAttributes);
    // This terminal wraps at once and offers no way to stop it, which is the case the bottom right
    // cell test needs. calculex-pc is its counterpart, with wrapping that can be switched off.
    EXPECT_EQ(noBlink.WrapOff, "");

    EXPECT_EQ(Describe("xterm-256color", true).Colours, Palette::Monochrome);  // NO_COLOR

    // What the programs take over and give back, and how they draw a slide.
    EXPECT_EQ(xterm.EnterFullScreen, "\x1b[?1049h\x1b[22;0;0t");
    EXPECT_EQ(xterm.LeaveFullScreen, "\x1b[?1049l\x1b[23;0;0t");
    EXPECT_EQ(xterm.DeleteCharacter, "\x1b[P");
    EXPECT_TRUE(xterm.BackColourErase);
    // Counted from 0 like CursorTo, so entry 78 goes to column 79. A terminal without this
    // movement has an empty table, as vt100 does below, so the size has to be checked before
    // indexing.
    EXPECT_EQ(xterm.ColumnTo[78], "\x1b[79G");
    const TerminalDescription tmux = Describe("tmux-256color");
    // Here a deleted character does not bring in a blank of the background in force, so a slide
    // cannot count on DeleteCharacter.
    EXPECT_FALSE(tmux.BackColourErase);
    EXPECT_EQ(tmux.EnterFullScreen, "\x1b[?1049h");
    EXPECT_EQ(linux.EnterFullScreen, "");  // the console has no second screen
    EXPECT_EQ(vt100.ColumnTo.size(), 0u);
}

// A direct-colour terminal (RGB) takes each PC colour as its 24-bit value,
// in its own form of the SGR sequence; the values below 8 are its palette's
// in these entries, so black is the terminal's own.
TEST(Terminfo, DirectColourTerminalsGetThePcPaletteAsTwentyFourBitValues) {
    // The last entry packs 5 bits a part into one number: 31 * 1024 + 31 * 32 + 10 = 32746.
    struct Case {
        const char* Term;
        int Colour;
        std::string_view Foreground, Background;
    } cases[] = {
        {"xterm-direct", 14, "\x1b[38:2::255:255:85m", "\x1b[48:2::255:255:85m"},
        {"xterm-direct", 1, "\x1b[38:2::0:0:170m", "\x1b[48:2::0:0:170m"},
        {"xterm-direct", 11, "\x1b[38:2::85:255:255m", "\x1b[48:2::85:255:255m"},
        {"xterm-direct", 6, "\x1b[38:2::170:85:0m", "\x1b[48:2::170:85:0m"},
        {"xterm-direct", 0, "\x1b[30m", "\x1b[40m"},
        {"konsole-direct", 15, "\x1b[38;2;255;255;255m", "\x1b[48;2;255;255;255m"},
        {"konsole-direct", 8, "\x1b[38;2;85;85;85m", "\x1b[48;2;85;85;85m"},
        {"vte-direct", 1, "\x1b[38;2;0;0;170m", "\x1b[48;2;0;0;170m"},
        {"st-direct", 14, "\x1b[38;2;255;255;85m", "\x1b[48;2;255;255;85m"},
        {"alacritty-direct", 12, "\x1b[38;2;255;85;85m", "\x1b[48;2;255;85;85m"},
        // 5 bits each: yellow is 31, 31, 10
        {"calculex-rgb15", 14, "\x1b[38;5;32746m", "\x1b[48;5;32746m"},
    };
    for (const Case& c : cases) {
        const TerminalDescription terminal = Describe(c.Term);
        EXPECT_TRUE(terminal.DirectColour) << c.Term;
        EXPECT_EQ(terminal.Colours, Palette::Colours16) << c.Term;
        EXPECT_EQ(terminal.Foreground[c.Colour], c.Foreground) << c.Term << " " << c.Colour;
        EXPECT_EQ(terminal.Background[c.Colour], c.Background) << c.Term << " " << c.Colour;
    }
    // Black is left out because its value, 0, is below 8 and so comes out as a palette colour.
    // Blue, the smallest of the others, is already 170.
    for (int colour = 1; colour < 16; ++colour) {
        const std::uint32_t rgb = PcColourRgb(colour);
        // Red is in the top byte of the 24 bits and blue in the lowest: yellow, 0xFFFF55, becomes
        // 255;255;85.
        const std::string value = std::to_string(rgb >> 16) + ";" +
                                  std::to_string((rgb >> 8) & 0xFF) + ";" +
                                  std::to_string(rgb & 0xFF);
        EXPECT_EQ(Describe("konsole-direct").Foreground[colour], "\x1b[38;2;" + value + "m");
    }
    // Yellow on blue, the menu's colours: in one sequence with ";", in
    // sequences of their own with ":", which xterm misreads in one.
    const TerminalDescription xterm = Describe("xterm-direct");
    EXPECT_TRUE(xterm.AnsiAttributes);
    // 0x94 is the blink bit, background 1 and foreground 4. With no known look before it,
    // everything is set, starting from a reset.
    EXPECT_EQ(LookChange(xterm, std::nullopt, LookOf(xterm, 0x94)),
              "\x1b[0;5m\x1b[38:2::170:0:0m\x1b[48:2::0:0:170m");
    // Both attributes have background 1, so only the blink is ended and the foreground changed.
    EXPECT_EQ(LookChange(xterm, LookOf(xterm, 0x94), LookOf(xterm, 0x1E)),
              "\x1b[25m\x1b[38:2::255:255:85m");
    const TerminalDescription konsole = Describe("konsole-direct");
    EXPECT_EQ(LookChange(konsole, std::nullopt, LookOf(konsole, 0x1E)),
              "\x1b[0;38;2;255;255;85;48;2;0;0;170m");
    EXPECT_FALSE(Describe("xterm-256color").DirectColour);
}

// The attribute bytes the programs use, and those of the monochrome
// picture, as each terminal shows them.
TEST(Terminfo, AttributesLookAsEachTerminalCanShowThem) {
    // The high bit asks for blink, the next three bits give the background and the low four the
    // foreground. Without blink, calculex-noblink makes background 1 of 0x94 bright: 1 + 8 = 9,
    // bright blue, SGR 104. In monochrome, foreground 1 is underlined, a bright foreground is bold
    // and 0x70 is reversed, while 0x78 is reversed without bold.
    struct Case {
        const char* Term;
        bool NoColour;
        std::uint8_t Attribute;
        std::string_view Bytes;
    } cases[] = {
        {"xterm-256color", false, 0x1E, "\x1b[0;93;44m"},
        {"xterm-256color", false, 0x94, "\x1b[0;31;44;5m"},
        {"linux", false, 0x1E, "\x1b[0;33;44;1m"},  // bright as bold
        {"linux", false, 0x94, "\x1b[0;31;44;5m"},
        {"linux", false, 0x08, "\x1b[0;30;40;1m"},
        {"calculex-noblink", false, 0x94, "\x1b[0;31;104m"},  // blink as a bright background
        {"calculex-noblink", false, 0x1F, "\x1b[0;97;44m"},
        {"calculex-pc", false, 0x1E, "\x1b[0;10m\x1b[=6F\x1b[=1G\x1b[1m"},
        {"calculex-pc", false, 0x94, "\x1b[0;10m\x1b[=4F\x1b[=1G"},  // no blink: steady
        // The PC's monochrome picture, on vt100 and with NO_COLOR
        {"vt100", false, 0x07, "\x1b[0m"},
        {"vt100", false, 0x0F, "\x1b[0;1m"},
        {"vt100", false, 0x1E, "\x1b[0;1m"},
        {"vt100", false, 0x70, "\x1b[0;7m"},
        {"vt100", false, 0x78, "\x1b[0;7m"},
        {"vt100", false, 0x01, "\x1b[0;4m"},
        {"vt100", false, 0x09, "\x1b[0;1;4m"},
        {"vt100", false, 0x94, "\x1b[0;5m"},
        {"vt100", false, 0xF0, "\x1b[0;5;7m"},
        {"vt100", false, 0x00, "\x1b[0m"},  // black on black: nothing shown
        {"xterm-256color", true, 0x1E, "\x1b[0;1m"},
        {"xterm-256color", true, 0x70, "\x1b[0;7m"},
        {"xterm-256color", true, 0x94, "\x1b[0;5m"},
    };
    for (const Case& c : cases) {
        const TerminalDescription terminal = Describe(c.Term, c.NoColour);
        // Starting from no known look makes each case show its whole sequence, independent of the
        // case before it.
        EXPECT_EQ(LookChange(terminal, std::nullopt, LookOf(terminal, c.Attribute)), c.Bytes)
            << c.Term << (c.NoColour ? " NO_COLOR" : "") << " attribute " << int(c.Attribute);
    }
    // The bytes for 0x00 equal those for 0x07, so this flag alone tells the two apart. Neither the
    // blink bit nor the bright bit of 0x88 makes black on black visible.
    EXPECT_TRUE(LookOf(Describe("vt100"), 0x00).Hidden);
    EXPECT_TRUE(LookOf(Describe("vt100"), 0x88).Hidden);
}

// The cursor is off, so on terminals that can hide it the expected bytes hold no move to the
// cursor's place at the end.
ScreenImage Filled(std::uint8_t attribute) {
    ScreenImage image;
    for (auto& row : image.Cells) {
        for (auto& cell : row) cell = {' ', attribute};
    }
    image.CursorVisible = false;
    return image;
}

// On a terminal that wraps at once, a character in row 25, column 80 would move the cursor past
// the bottom and scroll the screen up. The renderer either turns wrapping off around that one cell
// or leaves the cell out.
TEST(Terminfo, TheBottomRightCellNeverScrollsATerminalThatWrapsAtOnce) {
    ScreenImage image = Filled(0x1E);
    image.Cells[24][79] = {'Z', 0x1E};
    // A picture records what one terminal shows. Each terminal here gets a fresh one, so each is
    // drawn whole and the last cell is bound to come up.
    TerminalPicture picture;
    const std::string withWrapOff = RenderScreen(Describe("calculex-pc"), picture, image, {});
    EXPECT_NE(withWrapOff.find("\x1b[?7lZ\x1b[?7h"), std::string::npos);
    TerminalPicture other;
    const std::string noWayToStop = RenderScreen(Describe("calculex-noblink"), other, image, {});
    EXPECT_EQ(noWayToStop.find('Z'), std::string::npos);
    // A larger terminal does not wrap there at all.
    TerminalPicture larger;
    EXPECT_NE(RenderScreen(Describe("calculex-noblink"), larger, image, {81, 25}).find('Z'),
              std::string::npos);
}

// vt100 has an empty HideCursor, so the cursor stays in sight although the image has it off. The
// drawing therefore ends by moving it to the image's position, where a cursor that can be hidden
// would not be followed.
TEST(Terminfo, ACursorThatCannotBeHiddenWaitsWhereTheProgramsStands) {
    const TerminalDescription vt100 = Describe("vt100");
    ScreenImage image = Filled(0x07);
    image.CursorColumn = 5;
    image.CursorRow = 3;
    TerminalPicture picture;
    const std::string out = RenderScreen(vt100, picture, image, {});
    EXPECT_TRUE(out.ends_with("\x1b[3;5H")) << out.substr(out.size() - 10);
    EXPECT_EQ(out.find("\x1b[?25"), std::string::npos);
}

TEST(Terminfo, GlyphsGoOutInTheLocalesCharacterSet) {
    std::string problem;
    const CharacterSet latin1 = CharacterSetNamed("ISO-8859-1");
    auto terminal = Describe("xterm-256color", false, problem, latin1.Glyphs);
    // Stops the test here, since the description is dereferenced below.
    ASSERT_TRUE(terminal.has_value());
    ScreenImage image = Filled(0x07);
    TerminalPicture picture;
    // This first drawing only fills the picture, so the next one writes just the three changed
    // cells.
    RenderScreen(*terminal, picture, image, {});
    image.Cells[1][0] = {0x82, 0x07};  // é
    image.Cells[1][1] = {0xC9, 0x07};  // ╔
    image.Cells[1][2] = {0x01, 0x07};  // ☺
    EXPECT_EQ(RenderScreen(*terminal, picture, image, {}), "\x1b[2;1H\xe9+o");
}

TEST(Terminfo, MonochromeBlackOnBlackShowsABlank) {
    const TerminalDescription terminal = Describe("xterm-256color", true);
    ScreenImage image = Filled(0x07);
    TerminalPicture picture;
    RenderScreen(terminal, picture, image, {});
    image.Cells[0][0] = {'X', 0x00};
    image.Cells[0][1] = {'Y', 0x70};
    // The X is replaced by a blank, and as its look equals the normal one already in force, no
    // sequence comes before it. The Y needs reverse video, which is set after a reset.
    EXPECT_EQ(RenderScreen(terminal, picture, image, {}), "\x1b[1;1H \x1b[0;7mY");
}

}  // namespace
}  // namespace calculex::terminal
