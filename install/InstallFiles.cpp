// The copy and the delete.
//
// The two commands are built as the system names them (copy A:\SETUP\*.*
// C:\korvo, del C:\korvo\install.exe) and kept in the run's record, but no
// command interpreter is ever handed them: a path can hold anything, and
// nothing found on disk may change what runs. The installer does the same
// work itself on the open source directory and the new directory: every
// regular file copied with its contents and permission bits, the names
// shown as they are copied with their count, then its own copy removed
// (the copied file named as the running program). A file that could not
// be copied, or a copy of the installer that could not be removed, is
// reported by name with the reason, and the run is marked incomplete.

#include <algorithm>
#include <string>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Environment.hpp"
#include "calculex/FileCopy.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::installer {

namespace {

void WriteRow(const std::string& text) {
    console::WriteText(text);
    console::WriteLine();
}

void CopyFiles(Installation& installation, const platform::DirectoryHandle& target) {
    const platform::CopyReport report = platform::CopyDirectoryFiles(installation.Source, target);
    if (report.DirectoryError != 0) {
        WriteRow("Cannot read " + PrintableText(installation.SourceDirectory) + ": " +
                 platform::HostErrorText(report.DirectoryError));
        installation.Incomplete = true;
    }
    for (const platform::CopiedFile& file : report.Files) {
        if (file.Copied) {
            installation.FilesCopied.push_back(file.Name);
            WriteRow(PrintableText(file.Name));
        } else {
            WriteRow("Cannot copy " + PrintableText(file.Name) + ": " + file.Reason);
            installation.Incomplete = true;
        }
    }
    console::WriteInteger(static_cast<std::int32_t>(installation.FilesCopied.size()), 9);
    WriteRow(" file(s) copied");
}

void RemoveInstallerCopy(Installation& installation, const platform::DirectoryHandle& target) {
    const std::string name = platform::ProgramFileName();
    const auto& copied = installation.FilesCopied;
    // Only a file this run copied is removed; without one there is
    // nothing of the installer's in the new directory.
    if (std::find(copied.begin(), copied.end(), name) == copied.end()) return;
    const int error = platform::RemoveDirectoryFile(target, name);
    if (error != 0) {
        WriteRow("Cannot remove " + PrintableText(name) + ": " + platform::HostErrorText(error));
        installation.Incomplete = true;
    }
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
    WriteRow("Ready to install files...");
    // Read as the system reads it; nothing here needs an interpreter.
    installation.CommandInterpreter = platform::EnvironmentValue("COMSPEC");
    installation.CommandLine =
        CopyCommand(installation.SourceDirectory, installation.TargetPath, installation.InstallDirName);
    installation.CommandTails.push_back(CommandTail(installation.CommandLine));

    platform::DirectoryHandle target;
    const int openError = platform::OpenDirectory(installation.InstallDirName, target);
    if (openError != 0) {
        WriteRow("Cannot open " + PrintableText(installation.TargetPath + installation.InstallDirName) +
                 ": " + platform::HostErrorText(openError));
        installation.Incomplete = true;
    } else {
        CopyFiles(installation, target);
    }

    WriteRow("Removing installation file...");
    installation.CommandLine = DeleteCommand(installation.TargetPath, installation.InstallDirName);
    installation.CommandTails.push_back(CommandTail(installation.CommandLine));
    if (openError == 0) RemoveInstallerCopy(installation, target);
    platform::CloseDirectory(target);

    if (installation.Incomplete) {
        WriteRow("Installation incomplete: some files were not copied or removed.");
        WriteRow("Press <ENTER> to continue");
        console::WaitForEnter();
        return;
    }
    WriteRow("Finished copying files.");
    console::Pause(4000);
}

}  // namespace calculex::installer
