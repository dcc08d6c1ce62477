// SPDX-License-Identifier: MIT
// The cell screen onto a terminal, by difference.
//
// Every control string comes from the terminal's description (terminfo);
// for an xterm they are:
//   ESC [ r ; c H    CUP     cursor to row r, column c
//   ESC [ n C        CUF     cursor n columns right (ESC [ C: one)
//   ESC [ n D        CUB     cursor n columns left
//   BS (0x08)                cursor one column left
//   ESC [ H ESC [ 2 J        clear the whole screen
//   ESC [ ... m      SGR     attributes and colours, combined in one
//                            sequence and changed part by part where the
//                            terminal speaks ECMA-48 (TerminalDescription.cpp)
//   ESC [ ? 25 h/l   DECTCEM show/hide the cursor
//   CR LF                    line break inside the small-terminal notice
// Characters are written in the locale's character set. Autowrap is left
// on: after a character in the last column the cursor's place is taken as
// unknown and the next cell is reached with CUP.

#include "ScreenRenderer.hpp"

#include <string_view>

namespace calculex::terminal {

namespace {

using platform::ScreenColumns;
using platform::ScreenImage;
using platform::ScreenRows;

void SetLook(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
             const Look& look) {
    out += LookChange(terminal, picture.CurrentLook, look);
    picture.CurrentLook = look;
}

std::string_view GlyphOf(const TerminalDescription& terminal, const platform::Cell& cell,
                         const Look& look) {
    return look.Hidden ? std::string_view(" ") : std::string_view(terminal.Glyphs[cell.Character]);
}

// The size of the bytes that rewrite the cells between the cursor and
// column, or 0 when one of them is not in the look in force (rewriting it
// would change more than the cursor's place).
std::size_t GapRewriteSize(const TerminalDescription& terminal, const TerminalPicture& picture,
                           const ScreenImage& image, int column, int row) {
    if (!picture.CurrentLook) return 0;
    std::size_t size = 0;
    for (int c = picture.CursorColumn; c < column; ++c) {
        const platform::Cell& cell = image.Cells[row - 1][c - 1];
        const Look look = LookOf(terminal, cell.Attribute);
        if (!(look == *picture.CurrentLook)) return 0;
        size += GlyphOf(terminal, cell, look).size();
    }
    return size;
}

// The cheapest way to the cell: a move along the row (by a count, or one
// column at a time), writing the cells in between again, or an absolute
// move.
void MoveTo(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
            const ScreenImage* image, int column, int row) {
    if (picture.CursorRow == row && picture.CursorColumn == column) return;
    const std::string* best = &terminal.CursorTo[(row - 1) * ScreenColumns + (column - 1)];
    std::size_t bestSize = best->size();
    const std::string* single = nullptr;  // one column at a time, this many times
    int times = 0;
    bool rewrite = false;
    if (picture.CursorRow == row && picture.CursorColumn > 0) {
        const int distance = column - picture.CursorColumn;
        const int steps = distance > 0 ? distance : -distance;
        const std::string& counted =
            distance > 0 ? terminal.CursorRight[steps] : terminal.CursorLeft[steps];
        if (!counted.empty() && counted.size() < bestSize) {
            best = &counted;
            bestSize = counted.size();
        }
        const std::string& one = distance > 0 ? terminal.CursorRight1 : terminal.CursorLeft1;
        if (steps <= 4 && !one.empty() && one.size() * steps < bestSize) {
            single = &one;
            times = steps;
            bestSize = one.size() * steps;
        }
        if (distance > 0 && image != nullptr) {
            const std::size_t size = GapRewriteSize(terminal, picture, *image, column, row);
            if (size != 0 && size < bestSize) {
                rewrite = true;
                bestSize = size;
            }
        }
    }
    if (rewrite) {
        for (int c = picture.CursorColumn; c < column; ++c) {
            const platform::Cell& cell = image->Cells[row - 1][c - 1];
            out += GlyphOf(terminal, cell, *picture.CurrentLook);
        }
    } else if (single != nullptr) {
        for (int i = 0; i < times; ++i) out += *single;
    } else {
        out += *best;
    }
    picture.CursorColumn = column;
    picture.CursorRow = row;
}

void DrawCell(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
              const ScreenImage& image, int column, int row, TerminalSize size) {
    const platform::Cell& cell = image.Cells[row - 1][column - 1];
    picture.Shown.Cells[row - 1][column - 1] = cell;
    // On a terminal that wraps at once, the bottom right cell of an 80 by
    // 25 terminal would scroll it: written with the wrap off, or not at all.
    const bool lastCell = column == size.Columns && row == size.Rows;
    if (lastCell && terminal.EagerWrap && (terminal.WrapOff.empty() || terminal.WrapOn.empty()))
        return;
    MoveTo(out, terminal, picture, &image, column, row);
    const Look look = LookOf(terminal, cell.Attribute);
    SetLook(out, terminal, picture, look);
    if (lastCell && terminal.EagerWrap) out += terminal.WrapOff;
    out += GlyphOf(terminal, cell, look);
    if (lastCell && terminal.EagerWrap) out += terminal.WrapOn;
    // After the last column the terminal waits to wrap, or has wrapped:
    // where the cursor stands then differs between terminals.
    picture.CursorColumn = column < ScreenColumns ? column + 1 : 0;
}

// Starts a picture from a cleared terminal.
void ClearTerminal(std::string& out, const TerminalDescription& terminal,
                   TerminalPicture& picture) {
    out += terminal.Reset;
    out += terminal.DefaultColours;
    out += terminal.HideCursor;
    out += terminal.Clear;
    picture.CurrentLook = Look{};
    picture.CursorShown = terminal.HideCursor.empty() ? 1 : 0;
    picture.CursorColumn = 1;
    picture.CursorRow = 1;
}

}  // namespace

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

std::string RenderScreen(const TerminalDescription& terminal, TerminalPicture& picture,
                         const ScreenImage& image, TerminalSize size) {
    std::string out;
    if (TooSmall(size)) {
        if (!picture.NoticeShown || picture.NoticeSize.Columns != size.Columns ||
            picture.NoticeSize.Rows != size.Rows) {
            picture = TerminalPicture{};
            ClearTerminal(out, terminal, picture);
            out += SmallTerminalNotice(size);
            picture.NoticeShown = true;
            picture.NoticeSize = size;
        }
        return out;
    }
    const bool everything = !picture.Known;
    if (everything) {
        // The cursor is hidden while the whole screen is drawn, so that it
        // does not run across it.
        ClearTerminal(out, terminal, picture);
    }
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int column = 1; column <= ScreenColumns; ++column) {
            if (everything ||
                !(picture.Shown.Cells[row - 1][column - 1] == image.Cells[row - 1][column - 1])) {
                DrawCell(out, terminal, picture, image, column, row, size);
            }
        }
    }
    if (image.CursorVisible || terminal.HideCursor.empty()) {
        // A cursor that cannot be hidden waits where the program's stands.
        MoveTo(out, terminal, picture, nullptr, image.CursorColumn, image.CursorRow);
        if (picture.CursorShown != 1) out += terminal.ShowCursor;
        picture.CursorShown = 1;
    } else {
        if (picture.CursorShown != 0) out += terminal.HideCursor;
        picture.CursorShown = 0;
    }
    picture.Shown.CursorColumn = image.CursorColumn;
    picture.Shown.CursorRow = image.CursorRow;
    picture.Shown.CursorVisible = image.CursorVisible;
    picture.Known = true;
    picture.NoticeShown = false;
    return out;
}

std::string RenderCursorPlace(const TerminalDescription& terminal, TerminalPicture& picture,
                              const ScreenImage& image) {
    std::string out;
    if (!picture.Known) return out;
    MoveTo(out, terminal, picture, nullptr, image.CursorColumn, image.CursorRow);
    return out;
}

}  // namespace calculex::terminal
