// SPDX-License-Identifier: MIT
// The installer's copy and delete, done by the program itself on open
// directory handles.
//
// Every file is opened relative to the directory handles (openat), so that
// later changes of the current directory or of the paths above do not
// matter. The copy is an O_TMPFILE file in the target directory, which has
// no name until linkat gives it one once it is complete: whatever ends the
// program meanwhile, even SIGKILL, leaves nothing. Where the file system
// cannot make such files, the copy is a file created with O_EXCL under a
// temporary name, locked (flock) for as long as it is written, and renamed
// with RENAME_NOREPLACE. A killed process leaves such a file behind, its
// lock gone with it; that is how a later run tells it from the copy of an
// installer still at work. Either way the final name is never an existing
// entry, and a link there is never followed.
//
// The data is found with SEEK_DATA and SEEK_HOLE, so that holes stay holes,
// and copied with copy_file_range (the kernel copies, or shares the blocks
// where the file system can), falling back to pread and pwrite. Writing to
// disk starts as each part is copied (sync_file_range), and fdatasync waits
// for it each time a window of data has gathered (some file systems write
// nothing for sync_file_range alone). The window follows the disk's speed:
// each wait is kept to about a tenth of a second, so that neither a wait
// nor the fsync at the end of the file, which no key or signal can cut
// short, holds a stop up for long; on a disk slower than about 2.5 MiB/s
// the smallest window takes longer.

#include "calculex/FileCopy.hpp"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace calculex::platform {

namespace {

constexpr std::uint64_t PartBytes = std::uint64_t{1} << 20;
// The data gathered before it is waited for on disk: from 256 KiB to 64
// MiB, so that each wait lasts about SyncWaitAimed. It starts small, for a
// slow disk, and doubles quickly on a fast one; a part is never larger.
constexpr std::uint64_t SmallestSyncWindow = std::uint64_t{256} << 10;
constexpr std::uint64_t FirstSyncWindow = SmallestSyncWindow;
constexpr std::uint64_t LargestSyncWindow = std::uint64_t{64} << 20;
constexpr auto SyncWaitAimed = std::chrono::milliseconds(100);
constexpr char TemporaryPrefix[] = ".copying-";
constexpr std::size_t TemporarySuffixLength = 12;  // hexadecimal digits
constexpr char NotRegular[] = "not a regular file";
constexpr char Changed[] = "it changed while it was copied";

bool temporaryNamesOnly = false;

// Files without a name can be linked into place through /proc without
// privileges; without /proc they cannot be given a name at all.
bool CanLinkUnnamedFiles() {
    static const bool available = access("/proc/self/fd", X_OK) == 0;
    return available && !temporaryNamesOnly;
}

void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

bool Fail(FileCopyJob& copy, const std::string& reason) {
    copy.Reason = reason;
    AbandonFileCopy(copy);
    return false;
}

bool FailWithError(FileCopyJob& copy, int hostError) {
    return Fail(copy, HostErrorText(hostError));
}

std::string RandomSuffix() {
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        const unsigned value = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
        std::memcpy(bytes, &value, sizeof value);
    }
    static const char digits[] = "0123456789abcdef";
    std::string suffix;
    for (const unsigned char byte : bytes) {
        suffix += digits[byte >> 4];
        suffix += digits[byte & 15];
    }
    return suffix;
}

// The file the copy is written to; -1 with errno set when none can be made.
int CreateCopyFile(FileCopyJob& copy) {
    if (CanLinkUnnamedFiles()) {
        const int unnamed = openat(copy.Target, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (unnamed >= 0) return unnamed;
        // Only a file system without such files is a reason to go on.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryPrefix + RandomSuffix();
        const int named =
            openat(copy.Target, name.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (named < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // Locked (where the file system has locks), and still under that
        // name: a run that removes what a killed one left may have taken it
        // for a leftover in the moment before, and will remove it.
        const bool taken = flock(named, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat made {
        }, listed{};
        if (!taken && fstat(named, &made) == 0 &&
            fstatat(copy.Target, name.c_str(), &listed, AT_SYMLINK_NOFOLLOW) == 0 &&
            made.st_dev == listed.st_dev && made.st_ino == listed.st_ino) {
            copy.TemporaryName = name;
            return named;
        }
        close(named);
    }
    errno = EEXIST;
    return -1;
}

bool KernelCannotCopy(int hostError) {
    return hostError == EXDEV || hostError == EINVAL || hostError == ENOSYS ||
           hostError == EOPNOTSUPP || hostError == EPERM || hostError == EBADF;
}

// Copies up to length bytes at the position; the count, 0 at the source's
// end, or -1 with errno set.
ssize_t CopyBytes(FileCopyJob& copy, std::size_t length) {
    while (copy.KernelCopy) {
        loff_t from = static_cast<loff_t>(copy.Position);
        loff_t to = from;
        const ssize_t copied = copy_file_range(copy.Input, &from, copy.Output, &to, length, 0);
        if (copied > 0) return copied;
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && !KernelCannotCopy(errno)) return -1;
        // Refused, or nothing copied before the end (some file systems
        // answer so for data they hold): read and write the bytes instead.
        copy.KernelCopy = false;
    }
    static char buffer[256 * 1024];
    length = std::min(length, sizeof buffer);
    ssize_t got;
    do {
        got = pread(copy.Input, buffer, length, static_cast<off_t>(copy.Position));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return got;
    for (ssize_t written = 0; written < got;) {
        const ssize_t count =
            pwrite(copy.Output, buffer + written, static_cast<std::size_t>(got - written),
                   static_cast<off_t>(copy.Position) + written);
        if (count < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        written += count;
    }
    return got;
}

// Starts writing the part just copied to disk, and once a window of data
// has gathered, waits until it is there.
void SyncBehind(FileCopyJob& copy, std::uint64_t partStart) {
    sync_file_range(copy.Output, static_cast<off_t>(partStart),
                    static_cast<off_t>(copy.Position - partStart), SYNC_FILE_RANGE_WRITE);
    if (copy.Position - copy.SyncedTo < copy.SyncWindow) return;
    const auto started = std::chrono::steady_clock::now();
    // A failure here shows again in the fsync that ends the file.
    if (fdatasync(copy.Output) != 0) return;
    const auto waited = std::chrono::steady_clock::now() - started;
    if (waited > SyncWaitAimed) {
        copy.SyncWindow = std::max(copy.SyncWindow / 2, SmallestSyncWindow);
    } else if (waited < SyncWaitAimed / 4) {
        copy.SyncWindow = std::min(copy.SyncWindow * 2, LargestSyncWindow);
    }
    // Written: its pages need not stay in memory, where they would only
    // have to be thrown away if the copy is abandoned.
    const auto from = static_cast<off_t>(copy.SyncedTo);
    posix_fadvise(copy.Output, from, static_cast<off_t>(copy.Position) - from, POSIX_FADV_DONTNEED);
    copy.SyncedTo = copy.Position;
}

bool IsTemporaryName(const std::string& name) {
    const std::size_t prefix = sizeof TemporaryPrefix - 1;
    if (name.size() != prefix + TemporarySuffixLength ||
        name.compare(0, prefix, TemporaryPrefix) != 0)
        return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(), [](char character) {
            return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
        });
}

// Gives the complete copy its name; 0 or the errno value.
int LinkIntoPlace(FileCopyJob& copy) {
    if (copy.TemporaryName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(copy.Output);
        if (linkat(AT_FDCWD, self.c_str(), copy.Target, copy.Name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return errno;
        return 0;
    }
    if (renameat2(copy.Target, copy.TemporaryName.c_str(), copy.Target, copy.Name.c_str(),
                  RENAME_NOREPLACE) == 0) {
        copy.TemporaryName.clear();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // No RENAME_NOREPLACE here: a second link refuses an existing name too.
    if (linkat(copy.Target, copy.TemporaryName.c_str(), copy.Target, copy.Name.c_str(), 0) != 0)
        return errno;
    unlinkat(copy.Target, copy.TemporaryName.c_str(), 0);
    copy.TemporaryName.clear();
    return 0;
}

}  // namespace

FileCopyJob::~FileCopyJob() { AbandonFileCopy(*this); }

std::string HostErrorText(int hostError) { return std::strerror(hostError); }

void UseTemporaryNamesOnly(bool on) { temporaryNamesOnly = on; }

int ListDirectory(const DirectoryHandle& directory, std::vector<std::string>& names) {
    names.clear();
    if (directory.Descriptor < 0) return EBADF;
    const int copy = dup(directory.Descriptor);
    DIR* stream = copy >= 0 ? fdopendir(copy) : nullptr;
    if (stream == nullptr) {
        const int error = errno;
        if (copy >= 0) close(copy);
        return error;
    }
    rewinddir(stream);
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    const int error = errno;
    closedir(stream);
    std::sort(names.begin(), names.end());
    return error;
}

CopyStart StartFileCopy(const DirectoryHandle& source, const DirectoryHandle& target,
                        const std::string& name, FileCopyJob& copy) {
    AbandonFileCopy(copy);
    copy.Name = name;
    copy.Size = copy.Position = copy.DataEnd = copy.SyncedTo = 0;
    copy.SourceDevice = copy.SourceInode = 0;
    copy.SyncWindow = FirstSyncWindow;
    copy.Done = copy.Saved = false;
    copy.KernelCopy = true;
    copy.Reason.clear();
    if (source.Descriptor < 0 || target.Descriptor < 0) {
        copy.Reason = HostErrorText(EBADF);
        return CopyStart::Failed;
    }
    struct stat status {};
    if (fstatat(source.Descriptor, name.c_str(), &status, 0) != 0) {
        copy.Reason = HostErrorText(errno);
        return CopyStart::Failed;
    }
    if (S_ISDIR(status.st_mode)) return CopyStart::LeftOut;
    if (!S_ISREG(status.st_mode)) {
        copy.Reason = NotRegular;
        return CopyStart::Failed;
    }
    // Refused now rather than after the copy, which would be refused too.
    struct stat existing {};
    if (fstatat(target.Descriptor, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        copy.Reason = HostErrorText(EEXIST);
        return CopyStart::Failed;
    }
    copy.Input =
        openat(source.Descriptor, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (copy.Input < 0 || fstat(copy.Input, &status) != 0) {
        copy.Reason = HostErrorText(errno);
        AbandonFileCopy(copy);
        return CopyStart::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        // Changed into something else since it was looked at.
        copy.Reason = NotRegular;
        AbandonFileCopy(copy);
        return CopyStart::Failed;
    }
    copy.Size = static_cast<std::uint64_t>(status.st_size);
    copy.Mode = status.st_mode & 0777;
    copy.SourceDevice = status.st_dev;
    copy.SourceInode = status.st_ino;
    copy.Target = target.Descriptor;
    copy.Output = CreateCopyFile(copy);
    if (copy.Output < 0) {
        copy.Reason = HostErrorText(errno);
        AbandonFileCopy(copy);
        return CopyStart::Failed;
    }
    return CopyStart::Started;
}

bool CopyFilePart(FileCopyJob& copy) {
    if (copy.Done) return true;
    if (copy.Output < 0) return Fail(copy, HostErrorText(EBADF));
    if (copy.Position >= copy.DataEnd && copy.Position < copy.Size) {
        // The next stretch of data; what lies before it is a hole.
        const off_t data = lseek(copy.Input, static_cast<off_t>(copy.Position), SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO) {
                // No holes to be had here: everything left is data.
                copy.DataEnd = copy.Size;
            } else {
                copy.Position = copy.Size;  // only a hole up to the end (or the file shrank)
            }
        } else {
            const off_t hole = lseek(copy.Input, data, SEEK_HOLE);
            copy.Position = std::min(static_cast<std::uint64_t>(data), copy.Size);
            copy.DataEnd =
                hole < 0 ? copy.Size : std::min(static_cast<std::uint64_t>(hole), copy.Size);
        }
    }
    if (copy.Position >= copy.Size) {
        copy.Position = copy.Size;
        copy.Done = true;
        return true;
    }
    const std::uint64_t length =
        std::min({PartBytes, copy.SyncWindow, copy.DataEnd - copy.Position});
    const std::uint64_t partStart = copy.Position;
    const ssize_t copied = CopyBytes(copy, static_cast<std::size_t>(length));
    if (copied < 0) return FailWithError(copy, errno);
    if (copied == 0) return Fail(copy, Changed);  // ended before its size
    copy.Position += static_cast<std::uint64_t>(copied);
    SyncBehind(copy, partStart);
    if (copy.Position >= copy.Size) copy.Done = true;
    return true;
}

bool SaveFileCopy(FileCopyJob& copy) {
    if (copy.Saved) return true;
    if (copy.Output < 0 || !copy.Done)
        return Fail(copy, copy.Reason.empty() ? HostErrorText(EBADF) : copy.Reason);
    struct stat now {};
    if (fstat(copy.Input, &now) != 0) return FailWithError(copy, errno);
    if (static_cast<std::uint64_t>(now.st_size) < copy.Size) return Fail(copy, Changed);
    // The length, holes at the end included; then the bits; then the disk.
    if (ftruncate(copy.Output, static_cast<off_t>(copy.Size)) != 0)
        return FailWithError(copy, errno);
    if (fchmod(copy.Output, copy.Mode) != 0) return FailWithError(copy, errno);
    if (fsync(copy.Output) != 0) return FailWithError(copy, errno);
    copy.Saved = true;
    return true;
}

bool FinishFileCopy(FileCopyJob& copy) {
    if (!SaveFileCopy(copy)) return false;
    const int error = LinkIntoPlace(copy);
    if (error != 0) return FailWithError(copy, error);
    CloseDescriptor(copy.Output);
    CloseDescriptor(copy.Input);
    return true;
}

void AbandonFileCopy(FileCopyJob& copy) {
    if (!copy.TemporaryName.empty() && copy.Target >= 0)
        unlinkat(copy.Target, copy.TemporaryName.c_str(), 0);
    copy.TemporaryName.clear();
    CloseDescriptor(copy.Output);
    CloseDescriptor(copy.Input);
}

void AbandonFileCopyAtEnd(FileCopyJob& copy) {
    if (!copy.TemporaryName.empty() && copy.Target >= 0)
        unlinkat(copy.Target, copy.TemporaryName.c_str(), 0);
    copy.TemporaryName.clear();
    // Freeing the blocks of an unfinished copy takes the file system time in
    // proportion to its size (some 0.4 s a GiB here), which the end of the
    // program would wait for when it closes the last descriptor of the file.
    // A child holding nothing but that descriptor closes it instead; it
    // finishes on its own after the program has ended. Without a child, the
    // program waits for it here.
    if (copy.Output >= 0 && fork() == 0) {
        if (copy.Output > 0) close_range(0, static_cast<unsigned>(copy.Output) - 1, 0);
        close_range(static_cast<unsigned>(copy.Output) + 1, ~0U, 0);
        close(copy.Output);
        _exit(0);
    }
    CloseDescriptor(copy.Output);
    CloseDescriptor(copy.Input);
}

int SyncDirectory(const DirectoryHandle& directory) {
    if (directory.Descriptor < 0) return EBADF;
    return fsync(directory.Descriptor) == 0 ? 0 : errno;
}

int RemoveDirectoryFile(const DirectoryHandle& directory, std::string_view name) {
    if (directory.Descriptor < 0) return EBADF;
    if (unlinkat(directory.Descriptor, std::string(name).c_str(), 0) != 0) return errno;
    return 0;
}

bool CopiesRunningProgram(const FileCopyJob& copy) {
    struct stat program {};
    // The link leads to the program's file, even one removed or replaced
    // since it was started. Opened rather than looked at with stat, so
    // that an emulator running the program (qemu-user) gives the
    // program's file and not its own.
    const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool known = fstat(file, &program) == 0;
    close(file);
    if (!known) return false;
    return copy.SourceDevice == program.st_dev && copy.SourceInode == program.st_ino &&
           copy.SourceInode != 0;
}

int RemoveUnfinishedCopies(const DirectoryHandle& directory) {
    std::vector<std::string> names;
    if (ListDirectory(directory, names) != 0) return 0;
    int removed = 0;
    for (const std::string& name : names) {
        if (!IsTemporaryName(name)) continue;
        const int file = openat(directory.Descriptor, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0) continue;
        // Only a regular file that no copy holds locked, still under its name.
        struct stat opened {
        }, listed{};
        if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) &&
            flock(file, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(directory.Descriptor, name.c_str(), &listed, AT_SYMLINK_NOFOLLOW) == 0 &&
            listed.st_dev == opened.st_dev && listed.st_ino == opened.st_ino &&
            unlinkat(directory.Descriptor, name.c_str(), 0) == 0) {
            ++removed;
        }
        close(file);
    }
    return removed;
}

}  // namespace calculex::platform
