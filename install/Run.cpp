// SPDX-License-Identifier: MIT
// The installer's main sequence.

#include "Installer.hpp"
#include "calculex/Console.hpp"

namespace calculex::installer {

// Builds one record on the first call and hands that same record to each later caller, so a run's
// findings outlast its steps.
Installation& CurrentInstallation() {
    static Installation installation;
    return installation;
}

void Run() {
    // Every end but a successful one leaves its reason on the last screen
    // (the refusal, what could not be copied, how far a stopped copy
    // came): it stays to be read after the end.
    console::KeepScreenOnFailure(true);
    Installation& installation = CurrentInstallation();
    platform::CloseDirectory(installation.Source);
    platform::CloseDirectory(installation.Target);
    installation = Installation{};
    TakeSourceDirectory(installation);
    console::ClearScreen();
    ShowInstallerBanner();
    ShowSourceDirectory(installation);
    console::ClearScreen();
    ChooseTargetDrive(installation);
    console::ClearScreen();
    CreateInstallDirectory(installation);
    console::ClearScreen();
    CopyInstallFiles(installation);
    ReturnToSourceDirectory(installation);
    platform::CloseDirectory(installation.Source);
    platform::CloseDirectory(installation.Target);
    // An incomplete copy leaves its report on the screen.
    if (installation.Incomplete) console::EndProgram(IncompleteExitCode);
    console::ClearScreen();
    console::EndProgram(0);
}

}  // namespace calculex::installer
