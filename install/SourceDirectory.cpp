// SPDX-License-Identifier: MIT
// Where the installation comes from: taken before anything is shown, named
// on the second screen, and returned to at the end.
//
// The source is taken once, at the start: the directory itself, held open,
// and which directory it is (its device and inode) with the path that named
// it. The copy reads that directory. An open directory still works when it
// has been removed (it lists nothing), and follows its directory when it is
// moved, so each step that relies on the source first makes sure it is
// still the one taken, where it was; a source that is gone stops the run as
// a failed change to it would (run-time error 3), before anything is made
// or claimed. A source that cannot be opened (it may not be read) is still
// known by its path and identity, and is said before korvo is made.

#include <errno.h>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Directories.hpp"

namespace calculex::installer {

namespace {

bool SourceTaken(const Installation& installation) {
    return installation.Source.Descriptor >= 0 || installation.Source.Identified;
}

}  // namespace

void TakeSourceDirectory(Installation& installation) {
    installation.SourceError = platform::OpenCurrentDirectory(installation.Source);
}

void ShowSourceDirectory(Installation& installation) {
    // Taken at the start of a run; a step run on its own takes it here.
    if (!SourceTaken(installation)) TakeSourceDirectory(installation);
    if (installation.SourceError == ENOENT) console::RunTimeStop(console::stop::PathNotFound);
    StopIfSourceIsGone(installation);
    installation.SourceDirectory = platform::CurrentDirectory();
    console::WriteText("Your disk is in drive ");
    console::WriteText(PrintableText(installation.SourceDirectory));
    console::WriteLine();
    console::WriteText("........");
    console::WriteLine();
    console::Pause(2000);
}

void StopIfSourceIsGone(const Installation& installation) {
    if (SourceTaken(installation) && platform::DirectoryIsGone(installation.Source)) {
        console::RunTimeStop(console::stop::PathNotFound);
    }
}

void ReturnToSourceDirectory(const Installation& installation) {
    // Back to the directory itself when it is open: its X:\PATH text names
    // another directory when a name in it holds a backslash.
    StopIfSourceIsGone(installation);
    const int error = installation.Source.Descriptor >= 0
                          ? platform::ChangeToDirectory(installation.Source)
                          : platform::ChangeDirectory(installation.SourceDirectory);
    if (error != 0) console::RunTimeStop(error);
}

}  // namespace calculex::installer
