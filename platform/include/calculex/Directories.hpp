// SPDX-License-Identifier: MIT
#pragma once
// Directories in the X:\PATH form, over the drive table (Drives.hpp).
//
// The current drive is the drive whose root most specifically holds the
// process's current directory; of drives with the same root, the one last
// made current. Changing directory changes the process's real current
// directory. Failures are the PC's error numbers: 3 path not
// found, 5 access denied, 15 invalid drive, 150 + n a device failure
// (150 write-protected, 152 drive not ready, 162 general failure).

#include <cstdint>
#include <string>
#include <string_view>

namespace calculex::platform {

// The current directory of the current drive: the drive letter, ":\" and
// the path, with no backslash at the end except for a root (A:\, A:\SETUP).
// When the path cannot be had (no drive holds it, or it is gone), the
// letter of the drive last made current and ":\" alone.
std::string CurrentDirectory();

// When the second character is ":", the drive named by the first (either
// case) becomes the current drive first (15 when it has no root); then, if
// anything follows, the current directory changes to the path: after a
// backslash from the drive's root, otherwise from the current directory.
// Returns 0 or the error number.
int ChangeDirectory(std::string_view path);

// Creates the directory, relative to the current directory. An existing
// directory or file of that name, or any other obstacle, gives a non-zero
// error number.
int MakeDirectory(std::string_view name);

// The PC error number for a host errno value from a directory operation.
int DirectoryErrorNumber(int hostError);

// An open directory, for reading and creating files in it by name whatever
// later changes of the current directory do. It also remembers which
// directory it is and the host path that named it when it was opened, so
// that a directory removed, moved or replaced meanwhile can be told.
struct DirectoryHandle {
    int Descriptor = -1;
    bool Identified = false;  // Device and Inode say which directory it is
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::string HostPath;  // absolute; empty when it could not be had
};

// Opens the current directory. Returns 0 or the host's errno value. When
// it cannot be opened (it may not be read, say), the handle still knows
// which directory it is and its path, as far as they can be had, so that
// DirectoryIsGone can still tell.
int OpenCurrentDirectory(DirectoryHandle& directory);
// Opens the named directory relative to the current directory, refusing a
// link in its place. Returns 0 or the host's errno value.
int OpenDirectory(std::string_view name, DirectoryHandle& directory);
// Closes the directory, if it is open.
void CloseDirectory(DirectoryHandle& directory);

// True when the directory is no longer where it was opened: removed (an
// open handle still works on a removed directory, which then lists
// nothing), or its host path now names something else or nothing. Also
// for a handle that was never opened nor identified.
bool DirectoryIsGone(const DirectoryHandle& directory);

// True when the open directory itself has been removed, wherever it was
// moved meanwhile: nothing can be made in it any more.
bool DirectoryIsRemoved(const DirectoryHandle& directory);

// Removes the named directory, relative to the current directory, when it
// is still the open one and empty. Returns 0 or the host's errno value.
int RemoveEmptyDirectory(std::string_view name, const DirectoryHandle& directory);

// Makes the open directory the current directory (and its drive the
// current drive). Returns 0 or the error number.
int ChangeToDirectory(const DirectoryHandle& directory);

}  // namespace calculex::platform
