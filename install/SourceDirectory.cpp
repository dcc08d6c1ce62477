// SPDX-License-Identifier: MIT
// Where the installation comes from: named on the second screen, and
// returned to at the end.
//
// The source is held open from the start, and the copy reads that
// directory itself. An open directory still works when it has been
// removed (it lists nothing), so each step that relies on the source first
// makes sure it is still there; a source that is gone stops the run as a
// failed change to it would (run-time error 3), before anything is made or
// claimed.

#include <errno.h>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Directories.hpp"

namespace calculex::installer {

void ShowSourceDirectory(Installation& installation) {
    const int error = platform::OpenCurrentDirectory(installation.Source);
    if (error == ENOENT || (error == 0 && platform::DirectoryIsGone(installation.Source))) {
        console::RunTimeStop(console::stop::PathNotFound);
    }
    installation.SourceDirectory = platform::CurrentDirectory();
    console::WriteText("Your disk is in drive ");
    console::WriteText(PrintableText(installation.SourceDirectory));
    console::WriteLine();
    console::WriteText("........");
    console::WriteLine();
    console::Pause(2000);
}

void StopIfSourceIsGone(const Installation& installation) {
    if (installation.Source.Descriptor >= 0 && platform::DirectoryIsGone(installation.Source)) {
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
