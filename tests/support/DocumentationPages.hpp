// SPDX-License-Identifier: MIT
#pragma once
// Checks of a demo's documentation file as the program pages it.

#include <string>
#include <vector>

namespace calculex::testing {

using Page = std::vector<std::string>;

// The file's pages: lists of lines, without line ends and page marks.
std::vector<Page> ReadDocumentPages(const std::string& path);

// Pages the file through the program's "T" row on the scripted host, from
// the folder that holds it, and expects: carriage return and line feed
// line ends only; every page on the screen from row 1 with the viewer's
// prompt on the row after it; a last page that waits for ENTER; and ENTER
// after the last page back at the menu, whose prompt stands on menuPromptRow.
void ExpectDocumentPagesFit(void (*run)(), const std::string& path, int menuPromptRow);

}  // namespace calculex::testing
