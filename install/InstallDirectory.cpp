// SPDX-License-Identifier: MIT
// The installation directory: made in the root of the target drive, or,
// when it cannot be made (most often because it is already there), the
// refusal that ends the installer without touching anything.

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Directories.hpp"

namespace calculex::installer {

namespace {

void WriteRow(const char* text) {
    console::WriteText(text);
    console::WriteLine();
}

}  // namespace

void CreateInstallDirectory(Installation& installation) {
    const int error = platform::ChangeDirectory(installation.TargetPath + ":\\");
    if (error != 0) console::RunTimeStop(error);
    // Nothing is made for a source that has gone.
    StopIfSourceIsGone(installation);
    installation.InstallDirName = InstallDirectoryName;
    if (platform::MakeDirectory(installation.InstallDirName) != 0) {
        WriteRow("A KORVO subdirectory has been detected on this drive.");
        WriteRow("This program will not overwrite your material.");
        WriteRow("Please change the name of the subdirectory and start again.");
        WriteRow("Resetting original drive...");
        WriteRow("Terminating installation...");
        WriteRow("Press <ENTER> to continue");
        // Any key ends the wait; it is left for whatever reads the keyboard
        // next. Ctrl-Break ends the installer as at every prompt.
        console::WaitForKeyPressed();
        ReturnToSourceDirectory(installation);
        console::EndProgram(RefusalExitCode);
    }
    // Held at once, links refused: the copy goes into this directory even
    // if another is put in its place during the pause.
    installation.TargetError =
        platform::OpenDirectory(installation.InstallDirName, installation.Target);
    installation.TargetPath = platform::CurrentDirectory();
    console::WriteText(PrintableText(installation.TargetPath + installation.InstallDirName) +
                       " has been made...");
    console::WriteLine();
    console::Pause(4000);
}

}  // namespace calculex::installer
