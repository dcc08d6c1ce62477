// Where the installation comes from: named on the second screen, and
// returned to at the end.

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Directories.hpp"

namespace calculex::installer {

void ShowSourceDirectory(Installation& installation) {
    installation.SourceDirectory = platform::CurrentDirectory();
    // The copy reads the directory itself rather than a path rebuilt from
    // the text above, so that what is copied is exactly what is shown.
    platform::OpenCurrentDirectory(installation.Source);
    console::WriteText("Your disk is in drive ");
    console::WriteText(PrintableText(installation.SourceDirectory));
    console::WriteLine();
    console::WriteText("........");
    console::WriteLine();
    console::Pause(2000);
}

void ReturnToSourceDirectory(const Installation& installation) {
    // Back to the directory itself when it is open: its X:\PATH text names
    // another directory when a name in it holds a backslash.
    const int error = installation.Source.Descriptor >= 0
                          ? platform::ChangeToDirectory(installation.Source)
                          : platform::ChangeDirectory(installation.SourceDirectory);
    if (error != 0) console::RunTimeStop(error);
}

}  // namespace calculex::installer
