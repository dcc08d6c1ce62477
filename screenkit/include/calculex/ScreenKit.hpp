// SPDX-License-Identifier: MIT
#pragma once
// Screen effects: the text cursor switched off and on, a banner whose letters
// slide in from the right edge of the screen, and the paged viewer of the
// kits' documentation files.

#include <string>

namespace calculex::screenkit {

// The row every banner slides onto.
inline constexpr int BannerRow = 5;

// Switches the text cursor off; it stays off through all later output and
// input until ShowCursor or a new text mode.
void HideCursor();
// Switches the text cursor on with the normal shape of the text mode.
void ShowCursor();

// Hides the cursor and shows text centred on row 5, each character sliding
// in from column 80 to its place, one after the other, 3 ms a step.
// Blanks are not drawn. Meant for texts of at most 80 characters.
void SlideInText(std::string text);

// Clears the screen and copies the named text file to it, line by line; a
// line ending in "&" ends a page: "Press <ENTER> to continue", then ENTER,
// then a cleared screen. "&" is never shown; a Ctrl-Z ends the file. A file
// that cannot be opened stops the program (run-time error 2 when it does
// not exist).
void ShowDocument(std::string name);

}  // namespace calculex::screenkit
