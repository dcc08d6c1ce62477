// SPDX-License-Identifier: MIT
// The difference renderer, checked on the bytes it writes to an xterm (the
// built-in description); TerminfoTest.cpp has the other terminals.

#include <gtest/gtest.h>

#include <string>

#include "ScreenRenderer.hpp"

namespace calculex::terminal {
namespace {

using platform::ScreenImage;

// Built on the first call and then shared by the tests, which can hold the reference because the
// static object lives until the program ends.
const TerminalDescription& Xterm() {
    static const TerminalDescription terminal = AnsiTerminal();
    return terminal;
}

// Leaves out the description, so tests pass just the picture, the image and the size. The call
// updates the picture, so a second call with the same picture returns the difference from the
// first. The qualified name selects the four-argument function of the enclosing namespace, not
// this helper.
std::string RenderScreen(TerminalPicture& picture, const ScreenImage& image, TerminalSize size) {
    return terminal::RenderScreen(Xterm(), picture, image, size);
}

// The cursor's place keeps its default, which the first test below sees as column 1, row 1.
ScreenImage Filled(std::uint8_t attribute, bool cursorVisible) {
    ScreenImage image;
    for (auto& row : image.Cells) {
        for (auto& cell : row) cell = {' ', attribute};
    }
    image.CursorVisible = cursorVisible;
    return image;
}

// Takes the column first, both counted from 1: Put(image, 10, 5, ...) sets Cells[4][9], which the
// terminal addresses as "5;10". Column must be 1 to 80 and row 1 to 25; nothing checks them. The
// cast keeps codes above 0x7F positive where char is signed.
void Put(ScreenImage& image, int column, int row, char character, std::uint8_t attribute) {
    image.Cells[row - 1][column - 1] = {static_cast<std::uint8_t>(character), attribute};
}

// A picture that already shows image.
TerminalPicture Showing(const ScreenImage& image) {
    // The output of this first drawing is dropped; what counts is the state it leaves in the
    // picture, including where the terminal's cursor stands.
    TerminalPicture picture;
    RenderScreen(picture, image, {});
    return picture;
}

TEST(ScreenRenderer, FirstDrawingClearsTheTerminalAndDrawsEveryCell) {
    TerminalPicture picture;
    ScreenImage image = Filled(0x07, true);
    Put(image, 1, 1, 'A', 0x07);
    const std::string out = RenderScreen(picture, image, {});
    // The prefix is 4 + 6 + 3 + 4 = 17 bytes: reset, hide cursor, home, clear. The colour sequence
    // takes the next 8, so the cells start at offset 25.
    EXPECT_EQ(out.substr(0, 17), "\x1b[0m\x1b[?25l\x1b[H\x1b[2J");
    EXPECT_EQ(out.substr(17, 8), "\x1b[37;40m");
    EXPECT_EQ(out.substr(25, 2), "A ");
    // 2000 cells, one CUP per row after the first, the cursor put back and shown.
    EXPECT_LT(out.size(), 2000u + 25 * 8 + 40);
    EXPECT_EQ(out.substr(out.size() - 12), "\x1b[1;1H\x1b[?25h");
    EXPECT_TRUE(picture.Known);
}

TEST(ScreenRenderer, AnUnchangedImageWritesNothing) {
    const ScreenImage image = Filled(0x1E, false);
    TerminalPicture picture = Showing(image);
    EXPECT_EQ(RenderScreen(picture, image, {}), "");
}

TEST(ScreenRenderer, WritesOnlyTheChangedCells) {
    ScreenImage image = Filled(0x1F, false);
    TerminalPicture picture = Showing(image);
    Put(image, 10, 5, 'H', 0x1F);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[5;10HH");
    Put(image, 11, 5, 'A', 0x1F);  // right where the terminal's cursor stands
    EXPECT_EQ(RenderScreen(picture, image, {}), "A");
    Put(image, 14, 5, 'L', 0x1F);  // a short gap is written again, not jumped
    // After the A the cursor stands in column 12. Rewriting the blanks of columns 12 and 13 costs
    // 2 bytes, a move right by two would cost 4.
    EXPECT_EQ(RenderScreen(picture, image, {}), "  L");
    Put(image, 40, 5, 'V', 0x1F);
    // From column 15 to 40 is 25 to the right: 5 bytes, against 7 for an absolute placement.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[25CV");
    Put(image, 20, 5, 'E', 0x1F);
    // The V left the cursor in column 41, so column 20 is 21 to the left.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[21DE");
    Put(image, 20, 6, 'R', 0x1F);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[6;20HR");
    Put(image, 20, 6, 'N', 0x1F);
    // The R left the cursor in column 21; one step back is a single backspace.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\bN");
}

// After the last column the terminal waits to wrap: the column is lost,
// the row is not.
TEST(ScreenRenderer, AfterTheLastColumnTheRowIsFoundAgainFromItsStart) {
    ScreenImage image = Filled(0x07, false);
    TerminalPicture picture = Showing(image);
    Put(image, 80, 3, 'x', 0x07);
    Put(image, 1, 4, 'y', 0x07);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[3;80Hx\r\ny");
    Put(image, 80, 4, 'z', 0x07);
    Put(image, 70, 4, 'w', 0x07);
    Put(image, 71, 4, 'v', 0x07);
    // Row by row: 70 and 71 first, then 80; then back along the row.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[68Cwv\x1b[8Cz");
    Put(image, 79, 4, 'u', 0x07);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[79Gu");
}

TEST(ScreenRenderer, ColoursMapFromThePcPaletteToTheTerminals) {
    // The low four bits of an attribute are the foreground, the next three the background, the top
    // bit blink. The PC counts blue as 1 and red as 4, ANSI the reverse: 0x94 is foreground 4,
    // hence 31, background 1, hence 44, and blink, hence 5.
    struct Case {
        std::uint8_t Attribute;
        const char* Sequence;
    } cases[] = {
        {0x07, "0;37;40"}, {0x00, "0;30;40"},   {0x1E, "0;93;44"},   {0x1F, "0;97;44"},
        {0x1B, "0;96;44"}, {0x94, "0;31;44;5"}, {0x84, "0;31;40;5"}, {0x08, "0;90;40"},
        {0x61, "0;34;43"}, {0x52, "0;32;45"},   {0x2C, "0;91;42"},   {0x3D, "0;95;46"},
        {0x46, "0;33;41"}, {0x70, "0;30;47"},   {0xF9, "0;94;47;5"}, {0x03, "0;36;40"},
    };
    for (const Case& c : cases) {
        // With no previous look to compare with, the sequence starts with a reset (0) and names
        // both colours.
        EXPECT_EQ(LookChange(Xterm(), std::nullopt, LookOf(Xterm(), c.Attribute)),
                  "\x1b[" + std::string(c.Sequence) + "m")
            << int(c.Attribute);
    }
}

TEST(ScreenRenderer, ChangesOnlyTheColourPartsThatDiffer) {
    ScreenImage image = Filled(0x1F, false);
    TerminalPicture picture = Showing(image);
    Put(image, 1, 6, 'C', 0x94);
    // From 0x1F to 0x94 the background stays 1, so 44 is left out; the next step turns blink off
    // with 25 instead of resetting everything.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[6;1H\x1b[31;5mC");
    Put(image, 2, 6, ' ', 0x1B);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[96;25m ");
    Put(image, 3, 6, ' ', 0x07);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[37;40m ");
}

TEST(ScreenRenderer, CharactersGoOutAsUtf8OfCodePage437) {
    ScreenImage image = Filled(0x07, false);
    TerminalPicture picture = Showing(image);
    Put(image, 1, 2, '\x01', 0x07);
    Put(image, 2, 2, '\xc9', 0x07);
    Put(image, 3, 2, '\x00', 0x07);
    // The glyphs take three bytes each in UTF-8 but one column, so no cursor move may appear
    // between them.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[2;1H☺╔ ");  // code 0 shows as a blank
}

TEST(ScreenRenderer, ShowsAndHidesTheCursorOnlyWhenThatChanges) {
    ScreenImage image = Filled(0x07, true);
    TerminalPicture picture = Showing(image);
    image.CursorColumn = 5;
    image.CursorRow = 3;
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[3;5H");
    image.CursorVisible = false;
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[?25l");
    image.CursorColumn = 9;  // a hidden cursor is not followed
    EXPECT_EQ(RenderScreen(picture, image, {}), "");
    image.CursorVisible = true;
    // The terminal's cursor stayed in column 5 while hidden, so the move of 4 to column 9 is made
    // up before it is shown.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[4C\x1b[?25h");
    EXPECT_EQ(RenderCursorPlace(Xterm(), picture, image), "");
}

TEST(ScreenRenderer, ACursorPlacedForTheEndGoesWhereTheImageSaysEvenWhenHidden) {
    ScreenImage image = Filled(0x07, false);
    TerminalPicture picture = Showing(image);
    image.CursorColumn = 1;
    image.CursorRow = 7;
    EXPECT_EQ(RenderCursorPlace(Xterm(), picture, image), "\x1b[7;1H");
}

TEST(ScreenRenderer, ATooSmallTerminalGetsTheNoticeUntilItIsLargeEnough) {
    ScreenImage image = Filled(0x1E, false);
    TerminalPicture picture = Showing(image);
    // One column too few is enough for the notice, although 30 rows would do.
    const std::string notice = RenderScreen(picture, image, {79, 30});
    EXPECT_EQ(notice.substr(0, 17), "\x1b[0m\x1b[?25l\x1b[H\x1b[2J");
    EXPECT_NE(notice.find("This program needs a terminal of at least 80 columns and 25 rows;"),
              std::string::npos);
    EXPECT_NE(notice.find("79x30. Please enlarge it."), std::string::npos);
    Put(image, 1, 1, 'x', 0x1E);
    EXPECT_EQ(RenderScreen(picture, image, {79, 30}), "");  // nothing drawn over the notice
    // Another size that is still too small rewrites the notice, since its text names the size.
    EXPECT_NE(RenderScreen(picture, image, {60, 20}).find("60x20"), std::string::npos);
    const std::string back = RenderScreen(picture, image, {100, 40});
    EXPECT_EQ(back.substr(0, 17), "\x1b[0m\x1b[?25l\x1b[H\x1b[2J");
    // The notice replaced the picture, so the 2000 cells are drawn again.
    EXPECT_GT(back.size(), 2000u);
    EXPECT_EQ(RenderScreen(picture, image, {100, 40}), "");
}

TEST(ScreenRenderer, TheNoticeIsBrokenAtBlanksToFitANarrowTerminal) {
    const std::string notice = SmallTerminalNotice({30, 10});
    std::size_t start = 0;
    while (start <= notice.size()) {
        std::size_t end = notice.find("\r\n", start);
        // The last line has no line break after it; taking the end of the text there puts start
        // past the size, which ends the loop.
        if (end == std::string::npos) end = notice.size();
        EXPECT_LE(end - start, 30u);
        start = end + 2;
    }
    EXPECT_NE(notice.find("30x10."), std::string::npos);
}

TEST(ScreenRenderer, AnUnknownPictureIsDrawnWhole) {
    const ScreenImage image = Filled(0x1E, false);
    TerminalPicture picture = Showing(image);
    // The cells still match the image, so this flag alone has to force the full drawing.
    picture.Known = false;  // after a resize or a stop
    EXPECT_GT(RenderScreen(picture, image, {}).size(), 2000u);
}

// The welcome banner's slide, drawn step by step as the console shows it:
// each step writes the letter one column further left and blanks the copy
// to its right. Returns the bytes per step; the picture must end as the
// image.
double BannerSlideBytesPerStep(const TerminalDescription& terminal, TerminalSize size) {
    ScreenImage image = Filled(0x1E, false);
    TerminalPicture picture;
    terminal::RenderScreen(terminal, picture, image, size);
    std::size_t bytes = 0;
    int steps = 0;
    for (int target = 10; target <= 28; target += 2) {
        for (int x = 80; x >= target; --x) {
            Put(image, x, 5, 'H', 0x1F);
            for (int column = x + 1; column <= 80; ++column) Put(image, column, 5, ' ', 0x1F);
            bytes += terminal::RenderScreen(terminal, picture, image, size).size();
            ++steps;
        }
    }
    EXPECT_EQ(steps, 620);
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(picture.Shown.Cells[4][column - 1], image.Cells[4][column - 1]) << column;
    return static_cast<double>(bytes) / steps;
}

// Three backspaces, the letter and a blank are the least a step costs in
// plain writes; deleting the character before the letter (dch1) moves it
// in four bytes, where erased cells take the background in force and the
// row ends at the screen's edge.
TEST(ScreenRenderer, TheBannerSlideDeletesACharacterAStepWhereThatDrawsRight) {
    EXPECT_LT(BannerSlideBytesPerStep(Xterm(), {}), 4.2);
    TerminalDescription noBackgroundErase = Xterm();
    noBackgroundErase.BackColourErase = false;
    const double plain = BannerSlideBytesPerStep(noBackgroundErase, {});
    EXPECT_GE(plain, 5.0);
    EXPECT_LT(plain, 5.12);
    // On a wider terminal the row goes on past column 80.
    EXPECT_EQ(BannerSlideBytesPerStep(Xterm(), {100, 25}), plain);
}

// A character rubbed out at the end of a typed line could be deleted too;
// the blank written over it is cheaper, and the next character goes where
// that blank left the cursor.
TEST(ScreenRenderer, ACharacterRubbedOutIsWrittenOverWhereThatIsCheaper) {
    ScreenImage image = Filled(0x1E, false);
    TerminalPicture picture = Showing(image);
    Put(image, 10, 1, '7', 0x1E);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[1;10H7");
    Put(image, 10, 1, ' ', 0x1E);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\b ");
    Put(image, 10, 1, '5', 0x1E);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\b5");
}

TEST(ScreenRenderer, ADeletionBringsInABlankOfTheRowsBackground) {
    ScreenImage image = Filled(0x1E, false);
    for (int column = 1; column <= 80; ++column) Put(image, column, 5, ' ', 0x1F);
    Put(image, 79, 5, 'H', 0x1F);
    TerminalPicture picture = Showing(image);
    Put(image, 78, 5, 'H', 0x1F);
    Put(image, 79, 5, ' ', 0x1F);
    // The yellow on blue in force erases in blue.
    EXPECT_EQ(RenderScreen(picture, image, {}), "\x1b[5;78H\x1b[P");
    // A blank of another background: that background first.
    Put(image, 77, 5, 'H', 0x1F);
    Put(image, 78, 5, ' ', 0x1F);
    Put(image, 80, 5, ' ', 0x2F);
    EXPECT_EQ(RenderScreen(picture, image, {}), "\b\x1b[97;42m\x1b[P");
    // A character brought in is no erased cell.
    Put(image, 76, 5, 'H', 0x1F);
    Put(image, 77, 5, ' ', 0x1F);
    Put(image, 80, 5, 'x', 0x1F);
    EXPECT_EQ(RenderScreen(picture, image, {}).find("\x1b[P"), std::string::npos);
}

// The last screen for the shell's screen: the rows that show something,
// each to its last such cell, from an unknown look, the attributes off
// before each line end.
TEST(ScreenRenderer, TheRowsForTheShellsScreenEndWhereTheirTextDoes) {
    ScreenImage image = Filled(0x07, false);
    EXPECT_EQ(RenderScreenRows(Xterm(), image, 80), "");
    Put(image, 1, 1, 'A', 0x07);
    Put(image, 2, 1, 'B', 0x07);
    Put(image, 2, 3, 'C', 0x8E);  // blinking yellow
    Put(image, 5, 4, ' ', 0x17);  // a blank on blue shows
    Put(image, 80, 5, ' ', 0x07);
    EXPECT_EQ(RenderScreenRows(Xterm(), image, 80),
              "\x1b[0;37;40mAB\x1b[0m\r\n"
              "\r\n"
              "\x1b[37;40m \x1b[93;5mC\x1b[0m\r\n"
              "\x1b[37;40m    \x1b[44m \x1b[0m\r\n");
    EXPECT_EQ(RenderScreenRows(Xterm(), image, 80, false), "AB\r\n\r\n C\r\n     \r\n");
}

TEST(ScreenRenderer, ARowToTheLastColumnOfAnEagerlyWrappingTerminalHasNoLineEnd) {
    TerminalDescription terminal = AnsiTerminal();
    terminal.EagerWrap = true;
    ScreenImage image = Filled(0x07, false);
    Put(image, 80, 1, 'x', 0x07);
    Put(image, 79, 2, 'y', 0x07);
    const std::string rows = RenderScreenRows(terminal, image, 80, false);
    EXPECT_EQ(rows, std::string(79, ' ') + "x" + std::string(78, ' ') + "y\r\n");
    // On a wider terminal the row ends as any other.
    EXPECT_EQ(RenderScreenRows(terminal, image, 100, false).find("x\r\n"), 79u);
}

}  // namespace
}  // namespace calculex::terminal
