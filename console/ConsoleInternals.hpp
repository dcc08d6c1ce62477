// SPDX-License-Identifier: MIT
#pragma once
// What the console's own files share, beyond the public operations.

namespace calculex::console::detail {

// The control codes that move the cursor instead of being shown.
inline constexpr char Backspace = 8;
inline constexpr char LineFeed = 10;
inline constexpr char CarriageReturn = 13;

// Places one character at the cursor in the current colours (wrapping and
// scrolling), or acts on one of the four control codes that are not shown.
void Put(char character);

// Ends a screen write: presents the screen and, with break check on, acts
// on a Ctrl-Break that has arrived.
void EndOfWrite();

// Forgets the typed line and the editor's template (start-up).
void ResetLineInput();

}  // namespace calculex::console::detail
