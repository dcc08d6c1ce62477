// SPDX-License-Identifier: MIT
#pragma once
// Copying the files of one open directory into another, and removing a
// file, without any command interpreter: names are never parsed, so no file
// or directory name can change what is done.
//
// A file is copied a part at a time, so that the caller can show how far it
// has come and stop between two parts:
//
//   FileCopyJob copy;
//   if (StartFileCopy(source, target, name, copy) == CopyStart::Started) {
//       while (!copy.Done && CopyFilePart(copy)) {
//           ... copy.Position of copy.Size; AbandonFileCopy(copy) to stop ...
//       }
//       if (copy.Done && SaveFileCopy(copy)) {
//           ... still AbandonFileCopy(copy) to stop ...
//           FinishFileCopy(copy);
//       }
//   }
//   // copy.Reason says why, whenever a step returned Failed or false
//
// The copy is written as a file without a name in the target (where the
// file system has no such files, under a temporary name starting with
// ".copying-"), and gets its own name only once it is complete and on disk;
// it never replaces an entry of that name, and it never follows a link
// there. A copy that fails or is abandoned leaves nothing behind; only a
// process killed outright (SIGKILL, a crash) can leave a copy under its
// temporary name, which RemoveUnfinishedCopies takes away later. Only the
// data of the source is copied (its holes stay holes), the kernel copying
// it where it can, and never more than the size the source had when it was
// opened, so that a file that grows meanwhile cannot fill the disk. The
// data is put on disk as the copy goes, so that the wait for the disk at
// the end of a file (which no key or signal can cut short) stays short,
// however large the file and however slow the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculex/Directories.hpp"

namespace calculex::platform {

// One file on its way from the source to the target.
struct FileCopyJob {
    std::string Name;
    std::uint64_t Size = 0;          // the size at opening: nothing beyond it is copied
    std::uint64_t Position = 0;      // done up to here, holes included
    bool Done = false;               // every part copied: SaveFileCopy is next
    bool Saved = false;              // complete and on disk: FinishFileCopy names it
    std::string Reason;              // why it failed
    std::uint64_t SourceDevice = 0;  // which file is copied, whatever its name
    std::uint64_t SourceInode = 0;

    // How it is done.
    int Input = -1;
    int Output = -1;
    int Target = -1;               // the target directory's descriptor, not owned
    std::string TemporaryName;     // empty for a file without a name
    unsigned Mode = 0;             // permission bits to give the copy
    std::uint64_t DataEnd = 0;     // end of the stretch of data being copied
    std::uint64_t SyncedTo = 0;    // on disk up to here
    std::uint64_t SyncWindow = 0;  // what may gather before it is put on disk
    bool KernelCopy = true;

    FileCopyJob() = default;
    FileCopyJob(const FileCopyJob&) = delete;
    FileCopyJob& operator=(const FileCopyJob&) = delete;
    ~FileCopyJob();  // abandons a copy not finished
};

// How StartFileCopy went.
enum class CopyStart {
    Started,  // both files open: copy the parts
    LeftOut,  // a directory: not copied, not reported
    Failed,   // not copied: Reason says why (nothing was made in the target)
};

// Opens the named entry of source (links followed) and a new file for its
// copy in target. Anything but a regular file or a directory fails with
// "not a regular file"; an entry of that name already in target (even a
// dangling link) fails with "File exists".
CopyStart StartFileCopy(const DirectoryHandle& source, const DirectoryHandle& target,
                        const std::string& name, FileCopyJob& copy);

// Copies the next part: at most 1 MiB of data, or the hole up to the next
// data. Sets Done when the size at opening is reached. False when it fails;
// the copy is then abandoned and Reason says why.
bool CopyFilePart(FileCopyJob& copy);

// The copy completed: gives it its length and the source's permission
// bits and puts it on disk, still without its name. False when that fails
// (Reason says why), and nothing of it is left; also when the source has
// become shorter than it was at opening, so that the copy would not be the
// file.
bool SaveFileCopy(FileCopyJob& copy);

// Saves the copy if that is still to be done, then gives it its name.
// False when that fails (Reason says why), and nothing of it is left.
bool FinishFileCopy(FileCopyJob& copy);

// Stops the copy: nothing of it is left in the target.
void AbandonFileCopy(FileCopyJob& copy);

// The same for a program that ends next: the copy's name goes at once, and
// the file system frees its blocks (which takes a while for a large file)
// after the program has ended, in a process of its own.
void AbandonFileCopyAtEnd(FileCopyJob& copy);

// The names of the directory's entries but "." and "..", in byte order.
// Returns 0 or the host's errno value.
int ListDirectory(const DirectoryHandle& directory, std::vector<std::string>& names);

// Puts the directory's entries on disk. Returns 0 or the host's errno value.
int SyncDirectory(const DirectoryHandle& directory);

// Removes the named file (not a directory) from the directory. Returns 0 or
// the host's errno value.
int RemoveDirectoryFile(const DirectoryHandle& directory, std::string_view name);

// True when the copy is of the running program's own file, by whatever
// name or link it was reached.
bool CopiesRunningProgram(const FileCopyJob& copy);

// Removes the copies that a process killed outright left in the directory
// under their temporary names, but not those that another copy still
// writes. Returns how many it removed.
int RemoveUnfinishedCopies(const DirectoryHandle& directory);

// The host's description of an errno value.
std::string HostErrorText(int hostError);

// For tests: copies under temporary names even where files without a name
// can be made.
void UseTemporaryNamesOnly(bool on);

}  // namespace calculex::platform
