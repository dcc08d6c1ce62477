// SPDX-License-Identifier: MIT
// The installation directory: made in the root of the target drive, or,
// when it cannot be made (most often because it is already there), the
// refusal that ends the installer without touching anything but what a
// run cut short left there. A source that cannot be read is said before
// anything is made.
//
// From just before korvo is made, stops are held back (Stops.cpp): the
// pause that follows looks for one every tenth of a second, and takes the
// empty korvo away again before the run ends as the stop asks.

#include <string>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Directories.hpp"
#include "calculex/FileCopy.hpp"

namespace calculex::installer {

namespace {

constexpr int MadePause = 4000;
constexpr std::uint16_t PauseStep = 100;

void WriteRow(const std::string& text) {
    console::WriteText(text);
    console::WriteLine();
}

// Nothing can be copied from a source that cannot be read: said now, with
// nothing made.
[[noreturn]] void EndForUnreadableSource(Installation& installation) {
    NoteFailure(installation, "Cannot read " + PrintableText(installation.SourceDirectory) + ": " +
                                  platform::HostErrorText(installation.SourceError));
    ShowFailures(installation);
    console::WaitForEnter();
    ReturnToSourceDirectory(installation);
    console::EndProgram(IncompleteExitCode);
}

// The copies that an installation killed in the middle of a file left under
// temporary names are of no use to anyone: removed, and said.
void RemoveUnfinishedCopies(const Installation& installation) {
    platform::DirectoryHandle existing;
    if (platform::OpenDirectory(installation.InstallDirName, existing) != 0) return;
    const int removed = platform::RemoveUnfinishedCopies(existing);
    platform::CloseDirectory(existing);
    if (removed > 0) {
        WriteRow("Removed " + std::to_string(removed) + " unfinished file(s) left in " +
                 PrintableText(platform::CurrentDirectory() + installation.InstallDirName) +
                 " by an installation cut short.");
    }
}

[[noreturn]] void Refuse(Installation& installation) {
    RemoveUnfinishedCopies(installation);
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

// The pause after "... has been made...", in steps, each followed by a look
// for a stop: one that comes takes the directory just made away again
// (nothing is in it yet), then ends the run.
void PauseUnlessStopped(Installation& installation) {
    for (int waited = 0; waited < MadePause; waited += PauseStep) {
        console::Pause(PauseStep);
        if (StopAsked()) {
            platform::RemoveEmptyDirectory(installation.InstallDirName, installation.Target);
            EndAsStopAsked();
        }
    }
}

}  // namespace

void CreateInstallDirectory(Installation& installation) {
    const int error = platform::ChangeDirectory(installation.TargetPath + ":\\");
    if (error != 0) console::RunTimeStop(error);
    // Nothing is made for a source that has gone, or that cannot be read.
    StopIfSourceIsGone(installation);
    if (installation.SourceError != 0) EndForUnreadableSource(installation);
    installation.InstallDirName = InstallDirectoryName;
    HoldStops();
    if (platform::MakeDirectory(installation.InstallDirName) != 0) {
        ReleaseStops();
        Refuse(installation);
    }
    // Held at once, links refused: the copy goes into this directory even
    // if another is put in its place during the pause.
    installation.TargetError =
        platform::OpenDirectory(installation.InstallDirName, installation.Target);
    installation.TargetPath = platform::CurrentDirectory();
    console::WriteText(PrintableText(installation.TargetPath + installation.InstallDirName) +
                       " has been made...");
    console::WriteLine();
    PauseUnlessStopped(installation);
}

}  // namespace calculex::installer
