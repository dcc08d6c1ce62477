// SPDX-License-Identifier: MIT
// The cell screen onto a terminal, by difference.
//
// Every control string comes from the terminal's description (terminfo);
// for an xterm they are:
//   ESC [ r ; c H    CUP     cursor to row r, column c
//   ESC [ n C        CUF     cursor n columns right (ESC [ C: one)
//   ESC [ n D        CUB     cursor n columns left
//   BS (0x08)                cursor one column left
//   ESC [ n G        HPA     cursor to column n of its row
//   CR, LF                   cursor to the row's start, one row down
//   ESC [ P          DCH     delete the character at the cursor: the rest
//                            of the row moves one column left, and a blank
//                            in the background in force comes in at its end
//   ESC [ H ESC [ 2 J        clear the whole screen
//   ESC [ ... m      SGR     attributes and colours, combined in one
//                            sequence and changed part by part where the
//                            terminal speaks ECMA-48 (TerminalDescription.cpp)
//   ESC [ ? 25 h/l   DECTCEM show/hide the cursor
//   CR LF                    line break inside the small-terminal notice
// Characters are written in the locale's character set. Autowrap is left
// on: after a character in the last column the cursor's column is taken as
// unknown (terminals differ in where it stands), its row as known on a
// terminal that waits to wrap, and the next cell is reached from the row's
// start or with CUP.

#include "ScreenRenderer.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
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

// The cheapest move along a row from one column to another: by a count,
// or one column at a time; empty when they are the same, none when the
// terminal has no such move.
std::optional<std::string> AlongRow(const TerminalDescription& terminal, int from, int to) {
    if (from == to) return std::string();
    const int distance = to - from;
    const int steps = distance > 0 ? distance : -distance;
    const std::string& counted =
        distance > 0 ? terminal.CursorRight[steps] : terminal.CursorLeft[steps];
    const std::string& one = distance > 0 ? terminal.CursorRight1 : terminal.CursorLeft1;
    std::string best = counted;
    if (steps <= 4 && !one.empty() && (best.empty() || one.size() * steps < best.size())) {
        best.clear();
        for (int i = 0; i < steps; ++i) best += one;
    }
    if (best.empty()) return std::nullopt;
    return best;
}

// The cheapest way to the cell: a move along the row (by a count, or one
// column at a time), writing the cells in between again, an absolute move,
// or from the row's start. Where the column is unknown after the last one
// was written, the row still is on a terminal that waits to wrap: a
// column move (hpa) or a carriage return finds the column again, and a
// carriage return and a line feed reach the row below.
void MoveTo(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
            const ScreenImage* image, int column, int row) {
    if (picture.CursorRow == row && picture.CursorColumn == column) return;
    std::string best = terminal.CursorTo[(row - 1) * ScreenColumns + (column - 1)];
    std::size_t bestSize = best.size();
    bool rewrite = false;
    const auto consider = [&](std::string candidate) {
        if (candidate.size() < bestSize) {
            best = std::move(candidate);
            bestSize = best.size();
            rewrite = false;
        }
    };
    if (picture.CursorRow == row && picture.CursorColumn > 0) {
        if (auto along = AlongRow(terminal, picture.CursorColumn, column)) consider(*along);
        if (column > picture.CursorColumn && image != nullptr) {
            const std::size_t size = GapRewriteSize(terminal, picture, *image, column, row);
            if (size != 0 && size < bestSize) {
                bestSize = size;
                rewrite = true;
            }
        }
    }
    const bool rowKnown =
        picture.CursorRow > 0 && (picture.CursorColumn > 0 || !terminal.EagerWrap);
    if (rowKnown && !terminal.CarriageReturn.empty()) {
        if (picture.CursorRow == row && picture.CursorColumn == 0) {
            if (!terminal.ColumnTo.empty() && !terminal.ColumnTo[column - 1].empty())
                consider(terminal.ColumnTo[column - 1]);
            if (auto along = AlongRow(terminal, 1, column))
                consider(terminal.CarriageReturn + *along);
        }
        if (picture.CursorRow + 1 == row && !terminal.CursorDown1.empty()) {
            if (auto along = AlongRow(terminal, 1, column))
                consider(terminal.CarriageReturn + terminal.CursorDown1 + *along);
        }
    }
    if (rewrite) {
        for (int c = picture.CursorColumn; c < column; ++c) {
            const platform::Cell& cell = image->Cells[row - 1][c - 1];
            out += GlyphOf(terminal, cell, *picture.CurrentLook);
        }
    } else {
        out += best;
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

void DrawRow(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
             const ScreenImage& image, int row, TerminalSize size, bool everything) {
    for (int column = 1; column <= ScreenColumns; ++column) {
        if (everything ||
            !(picture.Shown.Cells[row - 1][column - 1] == image.Cells[row - 1][column - 1])) {
            DrawCell(out, terminal, picture, image, column, row, size);
        }
    }
}

bool IsBlank(std::uint8_t character) {
    return character == ' ' || character == 0 || character == 0xFF;
}

// Erasing in this look shows a blank in the background's colour: nothing
// else of the look shows on an erased cell.
bool ErasesPlainly(const Look& look) {
    return look.Background >= 0 && !look.Reverse && !look.Underline && !look.Hidden;
}

// Where the row's new cells are its old ones from the first changed column
// on, moved one column left, with a blank brought in at the right edge (a
// letter of the banner sliding left): that column, or 0. Deleting the
// character there (dch1) then draws the row, on a terminal whose erased
// cells take the background in force and whose right edge is the screen's.
int DeletionColumn(const TerminalDescription& terminal, const TerminalPicture& picture,
                   const ScreenImage& image, int row, TerminalSize size) {
    if (terminal.DeleteCharacter.empty() || !terminal.BackColourErase ||
        size.Columns != ScreenColumns)
        return 0;
    const auto& shown = picture.Shown.Cells[row - 1];
    const auto& wanted = image.Cells[row - 1];
    int first = 1;
    while (first <= ScreenColumns && shown[first - 1] == wanted[first - 1]) ++first;
    if (first >= ScreenColumns) return 0;
    for (int column = first; column < ScreenColumns; ++column) {
        if (!(wanted[column - 1] == shown[column])) return 0;
    }
    const platform::Cell& brought = wanted[ScreenColumns - 1];
    if (!IsBlank(brought.Character) || !ErasesPlainly(LookOf(terminal, brought.Attribute)))
        return 0;
    return first;
}

// The row drawn by deleting the character at column.
void DrawByDeletion(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
                    const ScreenImage& image, int row, int column) {
    MoveTo(out, terminal, picture, nullptr, column, row);
    const Look brought = LookOf(terminal, image.Cells[row - 1][ScreenColumns - 1].Attribute);
    if (!picture.CurrentLook || !ErasesPlainly(*picture.CurrentLook) ||
        picture.CurrentLook->Background != brought.Background)
        SetLook(out, terminal, picture, brought);
    out += terminal.DeleteCharacter;
    std::copy(std::begin(image.Cells[row - 1]), std::end(image.Cells[row - 1]),
              std::begin(picture.Shown.Cells[row - 1]));
}

// Draws the row's changed cells, by deletion where that costs fewer bytes,
// counting the way back to where the change began: the slide goes on
// there, and the deletion leaves the cursor on the spot.
void DrawChangedRow(std::string& out, const TerminalDescription& terminal, TerminalPicture& picture,
                    const ScreenImage& image, int row, TerminalSize size) {
    const int deletion = DeletionColumn(terminal, picture, image, row, size);
    if (deletion == 0) {
        DrawRow(out, terminal, picture, image, row, size, false);
        return;
    }
    TerminalPicture plain = picture;
    std::string plainBytes;
    DrawRow(plainBytes, terminal, plain, image, row, size, false);
    std::string back;
    const int plainColumn = plain.CursorColumn, plainRow = plain.CursorRow;
    MoveTo(back, terminal, plain, nullptr, deletion, row);
    plain.CursorColumn = plainColumn;
    plain.CursorRow = plainRow;
    TerminalPicture deleted = picture;
    std::string deletedBytes;
    DrawByDeletion(deletedBytes, terminal, deleted, image, row, deletion);
    if (deletedBytes.size() <= plainBytes.size() + back.size()) {
        out += deletedBytes;
        picture = std::move(deleted);
    } else {
        out += plainBytes;
        picture = std::move(plain);
    }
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
        if (everything) {
            DrawRow(out, terminal, picture, image, row, size, true);
        } else {
            DrawChangedRow(out, terminal, picture, image, row, size);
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

std::string RenderScreenRows(const TerminalDescription& terminal, const ScreenImage& image,
                             int columns, bool inColour) {
    if (columns < 1) columns = ScreenColumns;
    // The screen's own ground: the background of light grey on black.
    const Look ground = LookOf(terminal, 0x07);
    const auto showsNothing = [&](const platform::Cell& cell) {
        const Look look = LookOf(terminal, cell.Attribute);
        return look.Hidden || (IsBlank(cell.Character) && !look.Reverse && !look.Underline &&
                               look.Background == ground.Background);
    };
    // How far each row goes, and the last row that shows something.
    int lengths[ScreenRows] = {};
    int rows = 0;
    for (int row = 1; row <= ScreenRows; ++row) {
        const auto& cells = image.Cells[row - 1];
        int length = ScreenColumns;
        while (length > 0 && showsNothing(cells[length - 1])) --length;
        lengths[row - 1] = length;
        if (length > 0) rows = row;
    }
    std::string out;
    // The look the terminal has after the program is not known.
    std::optional<Look> current;
    for (int row = 1; row <= rows; ++row) {
        const int length = lengths[row - 1];
        for (int column = 1; column <= length; ++column) {
            const platform::Cell& cell = image.Cells[row - 1][column - 1];
            const Look look = LookOf(terminal, cell.Attribute);
            if (inColour) {
                out += LookChange(terminal, current, look);
                current = look;
            }
            out += GlyphOf(terminal, cell, look);
        }
        // The attributes go off before the line end, so that a row the
        // terminal scrolls in is blank in its own colours.
        if (current && !(*current == Look{})) {
            out += terminal.Reset;
            out += terminal.DefaultColours;
            current = Look{};
        }
        // A terminal that wraps at once is on the next row already after a
        // character in its last column.
        const bool wrapped = terminal.EagerWrap && length > 0 && length % columns == 0;
        if (!wrapped) out += "\r\n";
    }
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
