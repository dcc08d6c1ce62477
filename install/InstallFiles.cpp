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
// their count, then its own copy removed: every copied file that is the
// running program's own file, whatever its name, and no other. What could
// not be copied or removed is reported by name with the reason, on its row
// and again on the last screen, and the run is marked incomplete. A new
// directory removed meanwhile ends the copy at once, with that one reason.
//
// A Ctrl-Break or a SIGINT, SIGTERM or SIGHUP during the copy is held back
// (Stops.cpp) and looked for between two parts of a file and once the file
// is on disk, before it is named. Then the file being copied is dropped
// (nothing of it stays in the new directory), the installer's own copy is
// removed, the screen says how far the copy came, and the run ends as that
// key or signal ends it. The files copied before stay. One that comes after
// the last file is named is acted on once the installer's copy is removed.

#include <chrono>
#include <cstdio>
#include <string>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Environment.hpp"
#include "calculex/FileCopy.hpp"
#include "calculex/Numbers.hpp"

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
// prompt below it, the row the cursor waits on and the one the line end of
// ENTER moves it to, so that nothing of the screen, which stays to be read
// after the end, scrolls away.
constexpr int FailureRows = console::ScreenRows - 4;

void WriteRow(const std::string& text) {
    console::WriteText(text);
    console::WriteLine();
}

// The rows a text of this length takes when written from column 1 and
// followed by WriteLine (a text that fills its last row exactly leaves an
// empty row below it).
int RowsTaken(std::size_t length) { return static_cast<int>(length / console::ScreenColumns) + 1; }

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

enum class FileOutcome { Copied, NotCopied, LeftOut, Stopped, TargetRemoved };

FileOutcome ShowStopped(const ProgressPlace& place) {
    ClearProgress(place);
    console::WriteText("  stopped, not copied");
    console::WriteLine();
    return FileOutcome::Stopped;
}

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
            if (StopAsked()) return ShowStopped(place);
            if (!platform::CopyFilePart(copy)) break;
            ShowProgress(place, copy, false);
        }
        failed = !copy.Done || !platform::SaveFileCopy(copy);
        // A stop that came while the file was put on disk drops it still:
        // it has no name yet.
        if (!failed && StopAsked()) return ShowStopped(place);
        failed = failed || !platform::FinishFileCopy(copy);
    }
    ClearProgress(place);
    if (failed && platform::DirectoryIsRemoved(installation.Target)) {
        // Not this file's fault: nothing can be copied any more.
        console::WriteText("  not copied");
        console::WriteLine();
        return FileOutcome::TargetRemoved;
    }
    if (failed) {
        console::WriteText("  not copied: " + copy.Reason);
        NoteFailure(installation, "Cannot copy " + PrintableText(name) + ": " + copy.Reason);
    } else {
        installation.FilesCopied.push_back(name);
        if (platform::CopiesRunningProgram(copy)) installation.ProgramCopies.push_back(name);
    }
    // The row below the name, now empty, is where the next name goes.
    if (failed || !place.RowBelow) console::WriteLine();
    return failed ? FileOutcome::NotCopied : FileOutcome::Copied;
}

void WriteCount(const Installation& installation) {
    console::WriteInteger(static_cast<std::int32_t>(installation.FilesCopied.size()), 9);
    WriteRow(" file(s) copied");
}

// The new directory is no more: one reason, and nothing else is tried.
void NoteTargetRemoved(Installation& installation) {
    const std::string text = "Cannot copy into " +
                             PrintableText(installation.TargetPath + installation.InstallDirName) +
                             ": it has been removed";
    WriteRow(text);
    NoteFailure(installation, text);
    installation.TargetRemoved = true;
}

// The copies of the installer's own file, and only those: a file of the
// user's that merely bears its name stays. Quiet after a stop.
void RemoveInstallerCopies(Installation& installation, bool report) {
    for (const std::string& name : installation.ProgramCopies) {
        const int error = platform::RemoveDirectoryFile(installation.Target, name);
        if (error != 0 && report) {
            const std::string text =
                "Cannot remove " + PrintableText(name) + ": " + platform::HostErrorText(error);
            WriteRow(text);
            NoteFailure(installation, text);
        }
    }
}

// After a stop: what was copied, then the end the key or signal asked for.
// A korvo left with nothing in it (the stop came in its first file, or only
// the installer's own copy had been made) is taken away again, as in the
// pause after it was made, so that it does not stand in the way of the
// next run; one that holds a copied file stays (the removal fails there).
[[noreturn]] void EndStopped(Installation& installation, const std::string& name,
                             platform::FileCopyJob& copy) {
    WriteCount(installation);
    console::WriteText("Installation stopped at " + PrintableText(name) +
                       ": it and the files after it were not copied.");
    platform::AbandonFileCopyAtEnd(copy);
    RemoveInstallerCopies(installation, false);
    platform::RemoveEmptyDirectory(installation.InstallDirName, installation.Target);
    EndAsStopAsked();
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
    platform::FileCopyJob copy;
    for (const std::string& name : names) {
        const FileOutcome outcome = CopyOneFile(installation, name, copy);
        if (outcome == FileOutcome::Stopped) EndStopped(installation, name, copy);
        if (outcome == FileOutcome::TargetRemoved) {
            NoteTargetRemoved(installation);
            return;
        }
    }
    WriteCount(installation);
}

}  // namespace

void NoteFailure(Installation& installation, const std::string& text) {
    installation.Failures.push_back(text);
    installation.Incomplete = true;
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

std::string CopyCommand(const std::string& sourceDirectory, const std::string& targetPath,
                        const std::string& installDirName) {
    return "copy " + sourceDirectory + "\\*.* " + targetPath + installDirName;
}

std::string DeleteCommand(const std::string& targetPath, const std::string& installDirName) {
    return "del " + targetPath + installDirName + "\\install.exe";
}

std::string CommandTail(const std::string& command) { return "/C " + command; }

void CopyInstallFiles(Installation& installation) {
    // Held since korvo was made; a step run on its own holds them here.
    HoldStops();
    if ((installation.Source.Descriptor >= 0 || installation.Source.Identified) &&
        platform::DirectoryIsGone(installation.Source)) {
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
    } else if (platform::DirectoryIsRemoved(installation.Target)) {
        NoteTargetRemoved(installation);
    } else {
        CopyFiles(installation);
    }

    if (!installation.TargetRemoved) {
        WriteRow("Removing installation file...");
        installation.CommandLine =
            DeleteCommand(installation.TargetPath, installation.InstallDirName);
        installation.CommandTails.push_back(CommandTail(installation.CommandLine));
    }
    if (targetOpen && !installation.TargetRemoved) {
        RemoveInstallerCopies(installation, true);
        // The new names on disk too, not only the files' contents.
        const int error = platform::SyncDirectory(installation.Target);
        if (error != 0) {
            NoteFailure(installation,
                        "Cannot save " +
                            PrintableText(installation.TargetPath + installation.InstallDirName) +
                            ": " + platform::HostErrorText(error));
        }
    }
    // korvo is whole now: a stop that came since the last look acts here.
    ReleaseStops();

    if (installation.Incomplete) {
        ShowFailures(installation);
        console::WaitForEnter();
        return;
    }
    WriteRow("Finished copying files.");
    console::Pause(4000);
}

}  // namespace calculex::installer
