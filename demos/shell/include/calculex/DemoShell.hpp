// SPDX-License-Identifier: MIT
#pragma once
// The skeleton the three demo programs share: start-up, the animated
// welcome screen, the one-key main menu, and the shut-down.

#include <string>
#include <vector>

namespace calculex::shell {

enum class MenuAction { RunScreen, ShowDocumentation, Quit };

struct MenuEntry {
    std::string Keys;  // the characters that select the row: "1", or "Aa"
    std::string Text;  // shown after nine blanks
    MenuAction Action = MenuAction::RunScreen;
    void (*Screen)() = nullptr;  // for RunScreen
};

struct DemoProgram {
    std::string Title;               // on the welcome line, blinking red
    std::string DocumentationFile;   // for the ShowDocumentation row
    std::vector<MenuEntry> Menu;     // in display order
};

// The whole program: StartUpDemo, RunMainMenu, ShutDownDemo. Does not return.
[[noreturn]] void RunDemo(const DemoProgram& program);

// Remembers the text mode, switches the Ctrl-Break stop off, forces
// 80-column colour mode unless the mode is 2, 3 or 7, and clears the
// screen in yellow on blue.
void StartUpDemo();
// Draws the welcome screen from the cursor down: the maker's banner
// sliding in and the welcome line with the program's title.
void ShowWelcome(const std::string& title);
// The menu loop: the welcome screen, the menu, one key, its action, until
// the quit key.
void RunMainMenu(const DemoProgram& program);
// Shows the cursor, clears the screen in light grey on black, sets the text
// mode found at start-up again, pauses a second and ends the program with
// exit code 0.
[[noreturn]] void ShutDownDemo();

}  // namespace calculex::shell
