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

void StartUpDemo();
void ShowWelcome(const std::string& title);
void RunMainMenu(const DemoProgram& program);
[[noreturn]] void ShutDownDemo();

}  // namespace calculex::shell
