// SPDX-License-Identifier: MIT
// The copy and the delete.
//
// The two commands are built as the system names them (copy A:\SETUP\*.*
// C:\korvo, del C:\korvo\install.exe) and kept in the run's record, but no
// command interpreter is ever handed them: a path can hold anything, and
// nothing found on disk may change what runs. The installer does the same
// work itself on the open source directory and the new directory: every
// regular file copied with its contents and permission bits, each name
// shown as its copy starts (with how far it has come, for a large file),
// their count, then its own copy removed (the copied file named as the
// running program). What could not be copied or removed is reported by
// name with the reason, on its row and again on the last screen, and the
// run is marked incomplete.
//
// A Ctrl-Break or a SIGINT, SIGTERM or SIGHUP during the copy is held back
// until the file being copied has been dropped (nothing of it stays in the
// new directory) and the screen says how far the copy came; then the run
// ends as that key or signal ends it. The files copied before stay.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Environment.hpp"
#include "calculex/FileCopy.hpp"
#include "calculex/Numbers.hpp"
#include "calculex/StopSignals.hpp"

namespace calculex::installer {

namespace {

using Clock = std::chrono::steady_clock;

// Files larger than this show how far their copy has come, a few times a
// second.
constexpr std::uint64_t ProgressFromBytes = std::uint64_t{4} << 20;
constexpr auto ProgressInterval = std::chrono::milliseconds(250);
// "  100%": two blanks and the figure, after the name.
constexpr int ProgressWidth = 6;
// The last screen's list of failures: every row but its heading, the
// prompt below it and the row the cursor waits on.
constexpr int FailureRows = console::ScreenRows - 3;

void WriteRow(const std::string& text) {
    console::WriteText(text);
    console::WriteLine();
}

// The rows a text of this length takes when written from column 1 and
// followed by WriteLine (a text that fills its last row exactly leaves an
// empty row below it).
int RowsTaken(std::size_t length) { return static_cast<int>(length / console::ScreenColumns) + 1; }

// While the copy runs, screen writes leave a Ctrl-Break alone: it is looked
// for between two parts of a file, where the file can be dropped first.
class BreakHeldBack {
  public:
    BreakHeldBack() { console::SetBreakCheck(false); }
    ~BreakHeldBack() { console::SetBreakCheck(true); }
    BreakHeldBack(const BreakHeldBack&) = delete;
    BreakHeldBack& operator=(const BreakHeldBack&) = delete;
};

// SIGINT, SIGTERM and SIGHUP likewise wait, pending, for the copy to look.
class SignalsHeldBack {
public:
    SignalsHeldBack() { platform::HoldStopSignals(); }
    ~SignalsHeldBack() { platform::ReleaseStopSignals(); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;
};

bool StopAsked() {
    console::SetBreakCheck(true);
    const bool broken = console::BreakPending();
    console::SetBreakCheck(false);
    return broken || platform::HeldStopSignal() != 0;
}

// Where a file's progress figure goes: after its name, or at the start of
// the row below when the name leaves no room on its last row.
struct ProgressPlace {
    bool Shown = false;
    bool RowBelow = false;
    std::uint8_t Column = 1;
    std::uint8_t Row = 1;
    int Percent = -1;
    Clock::time_point Written;
};

std::string PercentText(const platform::FileCopyJob& copy) {
    const int percent = copy.Size == 0 ? 100 : static_cast<int>(copy.Position * 100 / copy.Size);
    char text[16];
    std::snprintf(text, sizeof text, "  %3d%%", percent);
    return text;
}

ProgressPlace PlaceProgress(const platform::FileCopyJob& copy) {
    ProgressPlace place;
    if (copy.Size > ProgressFromBytes) {
        if (console::CursorColumn() > console::ScreenColumns - ProgressWidth) {
            console::WriteLine();
            place.RowBelow = true;
        }
        place.Shown = true;
    }
    place.Column = console::CursorColumn();
    place.Row = console::CursorRow();
    return place;
}

void ShowProgress(ProgressPlace& place, const platform::FileCopyJob& copy, bool first) {
    if (!place.Shown) return;
    const Clock::time_point now = Clock::now();
    if (!first && now - place.Written < ProgressInterval) return;
    const int percent = copy.Size == 0 ? 100 : static_cast<int>(copy.Position * 100 / copy.Size);
    if (percent == place.Percent) return;
    console::MoveCursor(place.Column, place.Row);
    console::WriteText(PercentText(copy));
    place.Percent = percent;
    place.Written = now;
}

// Back to where the figure starts, with the figure gone.
void ClearProgress(const ProgressPlace& place) {
    console::MoveCursor(place.Column, place.Row);
    if (place.Shown) console::ClearToLineEnd();
}

void NoteFailure(Installation& installation, const std::string& text) {
    installation.Failures.push_back(text);
    installation.Incomplete = true;
}

enum class FileOutcome { Copied, NotCopied, LeftOut, Stopped };

// Stopped, the copy is left for the caller to drop once the screen says so:
// dropping a large unfinished file takes the file system a moment.
FileOutcome CopyOneFile(Installation& installation, const std::string& name,
                        platform::FileCopyJob& copy) {
    const platform::CopyStart start =
        platform::StartFileCopy(installation.Source, installation.Target, name, copy);
    if (start == platform::CopyStart::LeftOut) return FileOutcome::LeftOut;
    console::WriteText(PrintableText(name));
    ProgressPlace place = PlaceProgress(copy);
    bool failed = start == platform::CopyStart::Failed;
    if (!failed) {
        ShowProgress(place, copy, true);
        while (!copy.Done) {
            if (StopAsked()) {
                ClearProgress(place);
                console::WriteText("  stopped, not copied");
                console::WriteLine();
                return FileOutcome::Stopped;
            }
            if (!platform::CopyFilePart(copy)) break;
            ShowProgress(place, copy, false);
        }
        failed = !copy.Done || !platform::FinishFileCopy(copy);
    }
    ClearProgress(place);
    if (failed) {
        console::WriteText("  not copied: " + copy.Reason);
        NoteFailure(installation, "Cannot copy " + PrintableText(name) + ": " + copy.Reason);
    } else {
        installation.FilesCopied.push_back(name);
    }
    // The row below the name, now empty, is where the next name goes.
    if (failed || !place.RowBelow) console::WriteLine();
    return failed ? FileOutcome::NotCopied : FileOutcome::Copied;
}

void WriteCount(const Installation& installation) {
    console::WriteInteger(static_cast<std::int32_t>(installation.FilesCopied.size()), 9);
    WriteRow(" file(s) copied");
}

// After a stop: what was copied, then the end the key or signal asked for.
[[noreturn]] void EndStopped(const Installation& installation, const std::string& name,
                             platform::FileCopyJob& copy) {
    WriteCount(installation);
    console::WriteText("Installation stopped at " + PrintableText(name) +
                       ": it and the files after it were not copied.");
    platform::AbandonFileCopy(copy);
    // A signal held back acts here, and ends the program as it would have.
    platform::ReleaseStopSignals();
    // A Ctrl-Break acts at the next write: "^C", exit code 255.
    console::SetBreakCheck(true);
    console::WriteLine();
    console::EndProgram(BreakExitCode);
}

void CopyFiles(Installation& installation) {
    std::vector<std::string> names;
    const int listError = platform::ListDirectory(installation.Source, names);
    if (listError != 0) {
        const std::string text = "Cannot read " + PrintableText(installation.SourceDirectory) +
                                 ": " + platform::HostErrorText(listError);
        WriteRow(text);
        NoteFailure(installation, text);
    }
    {
        BreakHeldBack breakHeld;
        SignalsHeldBack signalsHeld;
        platform::FileCopyJob copy;
        for (const std::string& name : names) {
            if (CopyOneFile(installation, name, copy) == FileOutcome::Stopped)
                EndStopped(installation, name, copy);
        }
        WriteCount(installation);
    }
}

void RemoveInstallerCopy(Installation& installation) {
    const std::string name = platform::ProgramFileName();
    const auto& copied = installation.FilesCopied;
    // Only a file this run copied is removed; without one there is
    // nothing of the installer's in the new directory.
    if (std::find(copied.begin(), copied.end(), name) == copied.end()) return;
    const int error = platform::RemoveDirectoryFile(installation.Target, name);
    if (error != 0) {
        const std::string text =
            "Cannot remove " + PrintableText(name) + ": " + platform::HostErrorText(error);
        WriteRow(text);
        NoteFailure(installation, text);
    }
}

// The last screen of an incomplete run: every failure with its reason, as
// many as fit above the prompt, and how many more there were.
void ShowFailures(const Installation& installation) {
    WriteRow("Installation incomplete: some files were not copied or removed.");
    const std::vector<std::string>& failures = installation.Failures;
    int rows = 0;
    std::size_t shown = 0;
    for (; shown < failures.size(); ++shown) {
        const int reserve = shown + 1 < failures.size() ? 1 : 0;  // for "and N more"
        const int needed = RowsTaken(failures[shown].size());
        if (rows + needed + reserve > FailureRows) break;
        WriteRow(failures[shown]);
        rows += needed;
    }
    if (shown < failures.size())
        WriteRow("and " + std::to_string(failures.size() - shown) + " more");
    WriteRow("Press <ENTER> to continue");
}

}  // namespace

std::string CopyCommand(const std::string& sourceDirectory, const std::string& targetPath,
                        const std::string& installDirName) {
    return "copy " + sourceDirectory + "\\*.* " + targetPath + installDirName;
}

std::string DeleteCommand(const std::string& targetPath, const std::string& installDirName) {
    return "del " + targetPath + installDirName + "\\install.exe";
}

std::string CommandTail(const std::string& command) { return "/C " + command; }

void CopyInstallFiles(Installation& installation) {
    if (installation.Source.Descriptor >= 0 && platform::DirectoryIsGone(installation.Source)) {
        // Nothing can come from a source that has gone; the empty directory
        // just made would only stand in the way of the next run.
        platform::RemoveEmptyDirectory(installation.InstallDirName, installation.Target);
        console::RunTimeStop(console::stop::PathNotFound);
    }
    WriteRow("Ready to install files...");
    // Read as the system reads it; nothing here needs an interpreter.
    installation.CommandInterpreter = platform::EnvironmentValue("COMSPEC");
    installation.CommandLine = CopyCommand(installation.SourceDirectory, installation.TargetPath,
                                           installation.InstallDirName);
    installation.CommandTails.push_back(CommandTail(installation.CommandLine));

    const bool targetOpen = installation.Target.Descriptor >= 0;
    if (!targetOpen) {
        const std::string text =
            "Cannot open " + PrintableText(installation.TargetPath + installation.InstallDirName) +
            ": " + platform::HostErrorText(installation.TargetError);
        WriteRow(text);
        NoteFailure(installation, text);
    } else {
        CopyFiles(installation);
    }

    WriteRow("Removing installation file...");
    installation.CommandLine = DeleteCommand(installation.TargetPath, installation.InstallDirName);
    installation.CommandTails.push_back(CommandTail(installation.CommandLine));
    if (targetOpen) {
        RemoveInstallerCopy(installation);
        // The new names on disk too, not only the files' contents.
        const int error = platform::SyncDirectory(installation.Target);
        if (error != 0) {
            NoteFailure(installation,
                        "Cannot save " +
                            PrintableText(installation.TargetPath + installation.InstallDirName) +
                            ": " + platform::HostErrorText(error));
        }
    }

    if (installation.Incomplete) {
        ShowFailures(installation);
        console::WaitForEnter();
        return;
    }
    WriteRow("Finished copying files.");
    console::Pause(4000);
}

}  // namespace calculex::installer
