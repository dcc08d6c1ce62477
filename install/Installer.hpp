// SPDX-License-Identifier: MIT
#pragma once
// The installer: copies the folder it is started from into a new directory
// "korvo" in the root of the drive the user picks, and never overwrites
// anything.
//
// The steps run once each, in the order of Run. Each keeps what it found
// in the run's record, so that tests can look at the paths and command
// texts of a run after it ends.

#include <string>
#include <vector>

#include "calculex/Directories.hpp"

namespace calculex::installer {

// Exit codes beyond the run-time stops.
inline constexpr int RefusalExitCode = 1;
// A file not copied, or the installer's copy not removed; the source folder
// unreadable; korvo removed during the run.
inline constexpr int IncompleteExitCode = 4;
inline constexpr int BreakExitCode = 255;  // as the console ends a run on Ctrl-Break

inline constexpr char InstallDirectoryName[] = "korvo";

// The record of a run.
struct Installation {
    std::string SourceDirectory;  // as CurrentDirectory gave it at the start: A:\ or A:\SETUP
    std::string TargetPath;       // the chosen letter, then the target drive's root (C:\ for C)
    std::string InstallDirName;
    std::string CommandLine;                 // the last command built
    std::string CommandInterpreter;          // the COMSPEC value, empty when not set
    std::vector<std::string> CommandTails;   // each command as handed over: "/C copy ..."
    std::vector<std::string> FilesCopied;    // the names copied, in order
    std::vector<std::string> ProgramCopies;  // those that are copies of the installer's own file
    std::vector<std::string> Failures;       // what was not copied or removed, and why, as shown
    bool Incomplete = false;                 // something was not copied or not removed
    platform::DirectoryHandle Source;        // the source directory itself, taken at the start
    int SourceError = 0;                     // why it could not be opened then
    platform::DirectoryHandle Target;        // the new directory, opened as soon as it is made
    int TargetError = 0;                     // why it could not be opened
    bool TargetRemoved = false;              // the new directory was removed during the run
};

// The record of the run in progress, or of the last run.
Installation& CurrentInstallation();

// The whole run: banner, source, drive choice, directory, copy, return;
// ends with exit code 0, or 1 after the refusal, or 4 when the copy was
// incomplete; 255 after Ctrl-Break, also during the copy. What the last
// screen says at every end but the one with exit code 0 stays to be read
// after it (console::KeepScreenOnFailure).
void Run();

// Takes hold of the directory the installer is started from, before
// anything is shown: the directory itself, not its name, is the source
// from then on.
void TakeSourceDirectory(Installation& installation);
void ShowInstallerBanner();
void ShowSourceDirectory(Installation& installation);
void ChooseTargetDrive(Installation& installation);
void CreateInstallDirectory(Installation& installation);
void CopyInstallFiles(Installation& installation);
void ReturnToSourceDirectory(const Installation& installation);

// Stops the run with run-time error 3 when the source directory has been
// removed, moved or replaced since it was taken.
void StopIfSourceIsGone(const Installation& installation);

// From just before korvo is made until its copy is done, Ctrl-Break and
// the signals SIGINT, SIGTERM and SIGHUP are held back: the key stays
// unread and the signal pending until the installer looks for them
// (StopAsked), between two steps where korvo is whole or empty. The run
// then tidies up and ends as the key or signal asked (EndAsStopAsked).
void HoldStops();
void ReleaseStops();
bool StopAsked();
// Ends the run as a stop held back asks: as the signal ends a program, or
// with "^C" and exit code 255 for Ctrl-Break.
[[noreturn]] void EndAsStopAsked();

// What could not be copied or removed, and why, on the run's last screen:
// as many as fit above the prompt "Press <ENTER> to continue".
void NoteFailure(Installation& installation, const std::string& text);
void ShowFailures(const Installation& installation);

// The drive routines behind the drive prompt. Each runs the discovery
// afresh: the consecutive drives from C for which the free-space query
// succeeds, up to the first that fails, never beyond Z.
void ListAvailableDrives();
std::string AvailableDriveLetters();
bool IsAvailableDrive(char letter);

// The two command texts, built as the system names them.
std::string CopyCommand(const std::string& sourceDirectory, const std::string& targetPath,
                        const std::string& installDirName);
std::string DeleteCommand(const std::string& targetPath, const std::string& installDirName);
// The command tail handed to the command interpreter.
std::string CommandTail(const std::string& command);

// A host name as it is shown: its characters in the PC's character set,
// and those it lacks, control characters among them (a newline in a file
// name, say), as "?", so that a name cannot move the cursor or ring the
// bell.
std::string PrintableText(const std::string& text);

}  // namespace calculex::installer
