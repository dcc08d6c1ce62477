// SPDX-License-Identifier: MIT
// The text cursor, switched off and on through the PC's cursor shape: a
// start line with bit 5 set shows no cursor.

#include "calculex/Console.hpp"
#include "calculex/ScreenKit.hpp"

namespace calculex::screenkit {

void HideCursor() { console::SetCursorShape(0x20, 0x00); }

void ShowCursor() { console::SetCursorShape(console::NormalCursorStart, console::NormalCursorEnd); }

}  // namespace calculex::screenkit
