// The installer's copy and delete, done by the program itself on open
// directory handles.
//
// Every file is opened relative to the directory handles (openat), so that
// later changes of the current directory or of the paths above do not
// matter; the target file is created with O_CREAT | O_EXCL | O_NOFOLLOW,
// which never opens an existing file and never follows a link.

#include "calculex/FileCopy.hpp"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace calculex::platform {

namespace {

std::vector<std::string> EntryNames(int directory, int& error) {
    std::vector<std::string> names;
    const int copy = dup(directory);
    DIR* stream = copy >= 0 ? fdopendir(copy) : nullptr;
    if (stream == nullptr) {
        error = errno;
        if (copy >= 0) close(copy);
        return names;
    }
    rewinddir(stream);
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    error = errno;
    closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the data of one open file to another; returns 0 or the errno value.
int CopyData(int input, int output) {
    static char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(input, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        if (!WriteAll(output, buffer, static_cast<std::size_t>(got))) return errno;
    }
}

// Copies one regular file; returns 0 or the errno value of the failure.
int CopyFile(int source, int target, const std::string& name, bool& notRegular) {
    notRegular = false;
    const int input = openat(source, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (input < 0) return errno;
    struct stat status {};
    if (fstat(input, &status) != 0) {
        const int error = errno;
        close(input);
        return error;
    }
    if (!S_ISREG(status.st_mode)) {
        // Changed into something else since it was looked at.
        notRegular = true;
        close(input);
        return 0;
    }
    const int output = openat(target, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (output < 0) {
        const int error = errno;
        close(input);
        return error;
    }
    int error = CopyData(input, output);
    if (error == 0 && fchmod(output, status.st_mode & 0777) != 0) error = errno;
    if (close(output) != 0 && error == 0) error = errno;
    close(input);
    // Leave no half-written file behind; it is the one just created.
    if (error != 0) unlinkat(target, name.c_str(), 0);
    return error;
}

}  // namespace

std::string HostErrorText(int hostError) { return std::strerror(hostError); }

CopyReport CopyDirectoryFiles(const DirectoryHandle& source, const DirectoryHandle& target) {
    CopyReport report;
    if (source.Descriptor < 0) {
        report.DirectoryError = EBADF;
        return report;
    }
    int error = 0;
    const std::vector<std::string> names = EntryNames(source.Descriptor, error);
    if (error != 0) {
        report.DirectoryError = error;
        return report;
    }
    for (const std::string& name : names) {
        CopiedFile file;
        file.Name = name;
        struct stat status {};
        if (fstatat(source.Descriptor, name.c_str(), &status, 0) != 0) {
            file.Reason = HostErrorText(errno);
        } else if (S_ISDIR(status.st_mode)) {
            continue;
        } else if (!S_ISREG(status.st_mode)) {
            file.Reason = "not a regular file";
        } else if (target.Descriptor < 0) {
            file.Reason = HostErrorText(EBADF);
        } else {
            bool notRegular = false;
            const int copyError = CopyFile(source.Descriptor, target.Descriptor, name, notRegular);
            if (notRegular) {
                file.Reason = "not a regular file";
            } else if (copyError != 0) {
                file.Reason = HostErrorText(copyError);
            } else {
                file.Copied = true;
            }
        }
        report.Files.push_back(file);
    }
    return report;
}

int RemoveDirectoryFile(const DirectoryHandle& directory, std::string_view name) {
    if (directory.Descriptor < 0) return EBADF;
    if (unlinkat(directory.Descriptor, std::string(name).c_str(), 0) != 0) return errno;
    return 0;
}

std::string ProgramFileName() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "install";
    std::string name(path, static_cast<std::size_t>(length));
    // A program file replaced while it runs is shown with this mark.
    const std::string deleted = " (deleted)";
    if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0) {
        name.erase(name.size() - deleted.size());
    }
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name.empty() ? "install" : name;
}

}  // namespace calculex::platform
