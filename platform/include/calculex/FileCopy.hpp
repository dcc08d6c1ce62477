#pragma once
// Copying the files of one directory into another, and removing a file,
// without any command interpreter: names are never parsed, so no file or
// directory name can change what is done.

#include <string>
#include <string_view>
#include <vector>

#include "calculex/Directories.hpp"

namespace calculex::platform {

// One file of the source directory, copied or not.
struct CopiedFile {
    std::string Name;
    bool Copied = false;
    std::string Reason;  // why it was not copied
};

struct CopyReport {
    int DirectoryError = 0;  // errno value when the source could not be read
    std::vector<CopiedFile> Files;  // in the order of their names
};

// Copies every regular file of source (links followed) into target with its
// contents and permission bits; subdirectories are left out. Each file is
// created anew in target: an existing entry of that name, or a link planted
// there, is never written through or replaced. A file that cannot be copied
// is reported and nothing of it is left behind in target; every other entry
// that is not a directory (a device, a pipe, a dangling link) is reported
// as not copied.
CopyReport CopyDirectoryFiles(const DirectoryHandle& source, const DirectoryHandle& target);

// Removes the named file (not a directory) from the directory. Returns 0 or
// the host's errno value.
int RemoveDirectoryFile(const DirectoryHandle& directory, std::string_view name);

// The file name of the running program (its last path component).
std::string ProgramFileName();

// The host's description of an errno value.
std::string HostErrorText(int hostError);

}  // namespace calculex::platform
