// SPDX-License-Identifier: MIT
// The demo programs' shared skeleton: start-up, the welcome screen with the
// maker banner sliding in, the one-key main menu, and the shut-down.

#include "calculex/DemoShell.hpp"

#include <cstdint>
#include <string>

#include "calculex/Console.hpp"
#include "calculex/ScreenKit.hpp"

namespace calculex::shell {

namespace {

// PC text palette.
constexpr std::uint8_t Black = 0, Blue = 1, LightGrey = 7, LightCyan = 11, Yellow = 14, White = 15;
// Blink is added to a text colour: Red + Blink is 132, and 128 lies above the colours 0 to 15, so
// the sum keeps both parts.
constexpr std::uint8_t Blink = 128, Red = 4;

const std::string Indent(9, ' ');

// The text has 19 characters, so resize adds 42 blanks; a text longer than 61 would be cut.
std::string MakerBanner() {
    std::string banner = "H A L V E R N O O K";
    banner.resize(61, ' ');
    return banner;
}

struct ShellState {
    std::uint16_t SavedTextMode = 3;
    bool QuitRequested = false;
};

ShellState shellState;

}  // namespace

void StartUpDemo() {
    shellState.SavedTextMode = console::GetTextMode();
    console::SetBreakCheck(false);
    const std::uint16_t mode = shellState.SavedTextMode;
    // Modes 2, 3 and 7 stay as found; from mode 1, say, the program moves to 3 while SavedTextMode
    // keeps 1 for ShutDownDemo.
    if (mode != 3 && mode != 2 && mode != 7) console::SetTextMode(3);
    console::SetTextBackground(Blue);
    console::SetTextColor(Yellow);
    // A flag still set from an earlier run would make RunMainMenu return without drawing anything.
    shellState.QuitRequested = false;
    console::ClearScreen();
}

void ShowWelcome(const std::string& title) {
    console::WriteLine();
    console::WriteLine();
    console::WriteLine();
    console::SetTextColor(White);
    screenkit::SlideInText(MakerBanner());
    console::WriteLine();
    console::WriteText(Indent);
    console::WriteText("Welcome to ");
    console::SetTextColor(Red + Blink);
    console::WriteText(title);
    console::SetTextColor(LightCyan);
    console::WriteText("  (TM) Version 1.00 1993");
    console::WriteLine();
    // The menu rows and the prompt follow in this colour, since RunMainMenu sets none itself.
    console::SetTextColor(Yellow);
    console::WriteLine();
}

void RunMainMenu(const DemoProgram& program) {
    while (!shellState.QuitRequested) {
        console::ClearScreen();
        ShowWelcome(program.Title);
        for (const MenuEntry& entry : program.Menu) {
            console::WriteText(Indent);
            console::WriteText(entry.Text);
            console::WriteLine();
        }
        console::WriteLine();
        console::WriteText(Indent);
        console::WriteText("Your choice please: ");
        const char key = console::ReadKey();
        for (const MenuEntry& entry : program.Menu) {
            // Key 0 matches no row. Like any key not listed, it runs nothing, and the outer loop
            // draws the menu again.
            if (key == 0 || entry.Keys.find(key) == std::string::npos) continue;
            switch (entry.Action) {
                case MenuAction::RunScreen:
                    if (entry.Screen != nullptr) entry.Screen();
                    break;
                case MenuAction::ShowDocumentation:
                    screenkit::ShowDocument(program.DocumentationFile);
                    break;
                case MenuAction::Quit:
                    // Only the flag changes here; the loop ends when its condition is next tested,
                    // and RunDemo goes on to ShutDownDemo.
                    shellState.QuitRequested = true;
                    break;
            }
            // Leaves the row search, which the breaks inside the switch do not, so the first row
            // with the key is the only one to act.
            break;
        }
    }
}

void ShutDownDemo() {
    screenkit::ShowCursor();
    console::SetTextBackground(Black);
    console::SetTextColor(LightGrey);
    console::ClearScreen();
    // Restores the mode StartUpDemo found, even where it had kept that mode.
    console::SetTextMode(shellState.SavedTextMode);
    console::Pause(1000);
    console::EndProgram(0);
}

void RunDemo(const DemoProgram& program) {
    StartUpDemo();
    RunMainMenu(program);
    ShutDownDemo();
}

}  // namespace calculex::shell
