// SPDX-License-Identifier: MIT
// The drive-choice loop: the drives and their free space, the prompt, and
// the typed letter, until it names an available drive.

#include <string>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Directories.hpp"

namespace calculex::installer {

namespace {

constexpr std::uint8_t BlinkingYellow = 142;
constexpr std::uint8_t LightGrey = 7;

// Shifts only the ASCII letters a to z and returns any other character unchanged: 'c' gives 'c' -
// 'a' + 'A' = 2 + 65 = 67, 'C'.
char UpperCase(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

}  // namespace

void ChooseTargetDrive(Installation& installation) {
    // No limit on attempts: the return after an accepted letter is the loop's one exit, and each
    // retry lists the drives again.
    for (;;) {
        ListAvailableDrives();
        console::WriteLine();
        console::WriteText("Which drive do you want the program installed on? ");
        console::WriteLine();
        console::SetTextColor(BlinkingYellow);
        console::WriteText("Enter a drive letter and press <ENTER>");
        console::WriteLine();
        console::WriteText("(Press <CTRL-Break> to exit installation at anytime)");
        console::WriteLine();
        console::SetTextColor(LightGrey);
        console::WriteChar('(');
        console::WriteText(AvailableDriveLetters());
        console::WriteText(" ): ");
        const char letter = UpperCase(console::ReadLineChar());
        if (IsAvailableDrive(letter)) {
            // Holds the bare upper-case letter, such as "C"; the colon and backslash are added
            // just for the call below, which gets the root "C:\".
            installation.TargetPath = std::string(1, letter);
            const int error = platform::ChangeDirectory(installation.TargetPath + ":\\");
            // A failed change goes to the run-time stop with its code, not back to the prompt.
            if (error != 0) console::RunTimeStop(error);
            console::Pause(2000);
            return;
        }
        console::WriteText("Invalid drive request...");
        console::WriteLine();
        // Waits before clearing, or the message would vanish at once.
        console::Pause(2000);
        console::ClearScreen();
    }
}

}  // namespace calculex::installer
