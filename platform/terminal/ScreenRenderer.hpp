// SPDX-License-Identifier: MIT
#pragma once
// Draws the 80 by 25 cell screen on a terminal by difference: the bytes
// that turn what the terminal shows into the new image.
//
// The renderer is a pure function over the terminal's description, what
// the terminal is known to show (TerminalPicture), the new image and the
// terminal's size; the host writes its result with one write.

#include <cstdint>
#include <optional>
#include <string>

#include "TerminalDescription.hpp"
#include "calculex/Host.hpp"

namespace calculex::terminal {

struct TerminalSize {
    int Columns = platform::ScreenColumns;
    int Rows = platform::ScreenRows;
};

inline bool TooSmall(TerminalSize size) {
    return size.Columns < platform::ScreenColumns || size.Rows < platform::ScreenRows;
}

// What the terminal is known to show and where it stands. A picture that
// is not Known (the first drawing, after a resize, after the program was
// stopped and continued) makes the next rendering clear the terminal and
// draw every cell.
struct TerminalPicture {
    bool Known = false;
    platform::ScreenImage Shown;
    // The notice about a too small terminal is on the screen, for this size.
    bool NoticeShown = false;
    TerminalSize NoticeSize;
    // The terminal's cursor: its place (1-based; 0 when unknown, as after
    // a character in the last column), whether it is shown (-1 unknown),
    // and the look in force (none when unknown).
    int CursorColumn = 0;
    int CursorRow = 0;
    int CursorShown = -1;
    std::optional<Look> CurrentLook;
};

// The bytes that make the terminal show image, and the picture updated to
// match. A terminal smaller than 80 by 25 gets the notice instead.
std::string RenderScreen(const TerminalDescription& terminal, TerminalPicture& picture,
                         const platform::ScreenImage& image, TerminalSize size);

// The bytes that put the terminal's cursor at the image's cursor, e.g. so
// that text written after the program ends lands there.
std::string RenderCursorPlace(const TerminalDescription& terminal, TerminalPicture& picture,
                              const platform::ScreenImage& image);

// The image's rows as text for the terminal's own screen, once the program
// has given its alternate screen back: written at the cursor, so that what
// is written next (the shell's prompt) goes on below them. Each row runs to
// its last cell that shows something, in its colours (or plainly, with
// inColour false), and ends with the attributes off and a line end; the
// rows below the last that shows something are left out. A cell shows
// nothing when it is a blank on the screen's own black, or hidden. columns
// is the terminal's width.
std::string RenderScreenRows(const TerminalDescription& terminal,
                             const platform::ScreenImage& image, int columns, bool inColour = true);

// The notice shown on a terminal smaller than 80 by 25.
std::string SmallTerminalNotice(TerminalSize size);

}  // namespace calculex::terminal
