// The cell screen onto a terminal, by difference.
//
// Escape sequences written (ECMA-48 / VT100 and xterm):
//   ESC [ r ; c H    CUP     cursor to row r, column c (ESC [ H: to 1,1)
//   ESC [ n C        CUF     cursor n columns right (n omitted for 1)
//   ESC [ n D        CUB     cursor n columns left (n omitted for 1)
//   BS (0x08)                cursor one column left
//   ESC [ 2 J        ED      erase the whole screen
//   ESC [ ... m      SGR     0 reset; 30-37 and 90-97 foreground (normal and
//                            bright); 40-47 background; 5 blink, 25 blink off
//   ESC [ ? 25 h/l   DECTCEM show/hide the cursor
//   CR LF                    line break inside the small-terminal notice
// Characters are UTF-8 through the code page 437 table. Autowrap is left on:
// after a character in the last column the cursor's place is taken as
// unknown and the next cell is reached with CUP.

#include "ScreenRenderer.hpp"

#include <string_view>

#include "CodePage437.hpp"

namespace calculex::terminal {

namespace {

using platform::ScreenColumns;
using platform::ScreenImage;
using platform::ScreenRows;

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// light grey) in the ANSI order (black, red, green, yellow, blue, magenta,
// cyan, white).
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ForegroundCode(int attribute) {
    const int colour = attribute & 0x0F;
    return colour < 8 ? 30 + AnsiColour[colour] : 90 + AnsiColour[colour - 8];
}
int BackgroundCode(int attribute) { return 40 + AnsiColour[(attribute >> 4) & 0x07]; }
bool Blinks(int attribute) { return (attribute & 0x80) != 0; }

void AppendNumber(std::string& out, int number) { out += std::to_string(number); }

void SetAttribute(std::string& out, TerminalPicture& picture, int attribute) {
    if (picture.Attribute == attribute) return;
    out += "\x1b[";
    if (picture.Attribute < 0) {
        out += AttributeParameters(static_cast<std::uint8_t>(attribute));
    } else {
        bool first = true;
        auto add = [&](int code) {
            if (!first) out += ';';
            AppendNumber(out, code);
            first = false;
        };
        if ((picture.Attribute & 0x0F) != (attribute & 0x0F)) add(ForegroundCode(attribute));
        if ((picture.Attribute & 0x70) != (attribute & 0x70)) add(BackgroundCode(attribute));
        if (Blinks(picture.Attribute) != Blinks(attribute)) add(Blinks(attribute) ? 5 : 25);
    }
    out += 'm';
    picture.Attribute = attribute;
}

void MoveCursor(std::string& out, TerminalPicture& picture, int column, int row) {
    if (picture.CursorRow == row && picture.CursorColumn == column) return;
    if (picture.CursorRow == row && picture.CursorColumn > 0) {
        const int distance = column - picture.CursorColumn;
        if (distance == -1) {
            out += '\b';
        } else {
            out += "\x1b[";
            if (distance != 1 && distance != -1)
                AppendNumber(out, distance > 0 ? distance : -distance);
            out += distance > 0 ? 'C' : 'D';
        }
    } else {
        out += "\x1b[";
        AppendNumber(out, row);
        out += ';';
        AppendNumber(out, column);
        out += 'H';
    }
    picture.CursorColumn = column;
    picture.CursorRow = row;
}

// A short gap of unchanged cells to the right is cheaper to write again
// than to jump over, when the cells are plain ASCII in the colours in force.
bool RewriteGap(std::string& out, TerminalPicture& picture, const ScreenImage& image, int column,
                int row) {
    if (picture.CursorRow != row || picture.CursorColumn <= 0) return false;
    const int gap = column - picture.CursorColumn;
    if (gap <= 0 || gap > 3) return false;
    for (int c = picture.CursorColumn; c < column; ++c) {
        const platform::Cell& cell = image.Cells[row - 1][c - 1];
        if (cell.Attribute != picture.Attribute || CodePage437Utf8(cell.Character).size() != 1) {
            return false;
        }
    }
    for (int c = picture.CursorColumn; c < column; ++c) {
        out += CodePage437Utf8(image.Cells[row - 1][c - 1].Character);
    }
    picture.CursorColumn = column;
    return true;
}

void DrawCell(std::string& out, TerminalPicture& picture, const ScreenImage& image, int column,
              int row) {
    const platform::Cell& cell = image.Cells[row - 1][column - 1];
    if (!RewriteGap(out, picture, image, column, row)) MoveCursor(out, picture, column, row);
    SetAttribute(out, picture, cell.Attribute);
    out += CodePage437Utf8(cell.Character);
    picture.Shown.Cells[row - 1][column - 1] = cell;
    // After the last column the terminal waits to wrap: where the cursor
    // stands then differs between terminals.
    picture.CursorColumn = column < ScreenColumns ? column + 1 : 0;
}

}  // namespace

std::string AttributeParameters(std::uint8_t attribute) {
    std::string text = "0;";
    AppendNumber(text, ForegroundCode(attribute));
    text += ';';
    AppendNumber(text, BackgroundCode(attribute));
    if (Blinks(attribute)) text += ";5";
    return text;
}

std::string SmallTerminalNotice(TerminalSize size) {
    const std::string text =
        "This program needs a terminal of at least 80 columns and 25 rows; this one has " +
        std::to_string(size.Columns) + "x" + std::to_string(size.Rows) + ". Please enlarge it.";
    // Broken at blanks to fit the width, lines joined by CR LF.
    const std::size_t width = size.Columns > 0 ? static_cast<std::size_t>(size.Columns) : 1;
    std::string out;
    std::size_t lineLength = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string_view word(text.data() + start, end - start);
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += "\r\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        start = end + 1;
    }
    return out;
}

std::string RenderScreen(TerminalPicture& picture, const ScreenImage& image, TerminalSize size) {
    std::string out;
    if (size.Columns < ScreenColumns || size.Rows < ScreenRows) {
        if (!picture.NoticeShown || picture.NoticeSize.Columns != size.Columns ||
            picture.NoticeSize.Rows != size.Rows) {
            out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + SmallTerminalNotice(size);
            picture = TerminalPicture{};
            picture.NoticeShown = true;
            picture.NoticeSize = size;
            picture.CursorShown = 0;
        }
        return out;
    }
    const bool everything = !picture.Known;
    if (everything) {
        // The cursor is hidden while the whole screen is drawn, so that it
        // does not run across it.
        out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
        picture.Attribute = -1;
        picture.CursorShown = 0;
        picture.CursorColumn = 1;
        picture.CursorRow = 1;
    }
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int column = 1; column <= ScreenColumns; ++column) {
            if (everything ||
                !(picture.Shown.Cells[row - 1][column - 1] == image.Cells[row - 1][column - 1])) {
                DrawCell(out, picture, image, column, row);
            }
        }
    }
    if (image.CursorVisible) {
        MoveCursor(out, picture, image.CursorColumn, image.CursorRow);
        if (picture.CursorShown != 1) out += "\x1b[?25h";
        picture.CursorShown = 1;
    } else {
        if (picture.CursorShown != 0) out += "\x1b[?25l";
        picture.CursorShown = 0;
    }
    picture.Shown.CursorColumn = image.CursorColumn;
    picture.Shown.CursorRow = image.CursorRow;
    picture.Shown.CursorVisible = image.CursorVisible;
    picture.Known = true;
    picture.NoticeShown = false;
    return out;
}

std::string RenderCursorPlace(TerminalPicture& picture, const ScreenImage& image) {
    std::string out;
    if (!picture.Known) return out;
    MoveCursor(out, picture, image.CursorColumn, image.CursorRow);
    return out;
}

}  // namespace calculex::terminal
