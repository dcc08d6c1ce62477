// SPDX-License-Identifier: MIT
// Current directory, change of directory and creation of a directory in
// the X:\PATH form, on the process's real current directory.

#include "calculex/Directories.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "calculex/Drives.hpp"

namespace calculex::platform {

namespace {

// The drive last made current, for when the current directory lies on no
// drive of the table.
std::uint8_t lastDrive = 1;

std::string HostCurrentPath() {
    std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    return path ? std::string(path.get()) : std::string();
}

bool IsSeparator(char character) { return character == '\\' || character == '/'; }

// A name in the X:\PATH manner (backslashes) as the host writes it.
std::string HostName(std::string_view name) {
    std::string hostName;
    for (const char character : name) hostName += character == '\\' ? '/' : character;
    return hostName;
}

// Notes which directory the open handle holds; closes it when that fails.
int Identify(DirectoryHandle& directory) {
    struct stat status {};
    if (fstat(directory.Descriptor, &status) != 0) {
        const int error = errno;
        CloseDirectory(directory);
        return error;
    }
    directory.Device = status.st_dev;
    directory.Inode = status.st_ino;
    directory.Identified = true;
    return 0;
}

// Where a path in the X:\PATH form (drive and leading backslash optional)
// lies on the host. Sets drive to the drive it names and switchDrive when
// that is not the current drive.
int ResolvePath(const DriveTable& table, std::string_view path, std::string& hostPath,
                std::uint8_t& drive, bool& switchDrive) {
    std::string relative;
    const std::string current = HostCurrentPath();
    std::uint8_t currentDrive =
        current.empty() ? 0 : DriveOfHostPath(table, current, relative, lastDrive);
    if (currentDrive == 0) {
        currentDrive = lastDrive;
        relative.clear();
    }
    drive = currentDrive;
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        drive = DriveNumber(path[0]);
        if (ResolvedDriveRoot(table, drive).empty()) return 15;
        rest = path.substr(2);
        if (drive != currentDrive) relative.clear();
    }
    switchDrive = drive != currentDrive;
    std::string full;
    full += DriveLetters[drive - 1];
    full += ':';
    if (rest.empty() || IsSeparator(rest[0])) {
        full += rest;
    } else {
        full += relative;
        full += '\\';
        full += rest;
    }
    return HostPathOfDrivePath(table, full, hostPath);
}

}  // namespace

int DirectoryErrorNumber(int hostError) {
    switch (hostError) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EROFS:
            return 150;
        case EIO:
            return 162;
        default:
            // Access denied: permissions, an existing entry, a full disk.
            return 5;
    }
}

std::string CurrentDirectory() {
    const DriveTable table = CurrentDriveTable();
    const std::string current = HostCurrentPath();
    const std::string path =
        current.empty() ? std::string() : DrivePathOfHostPath(table, current, lastDrive);
    if (!path.empty()) {
        lastDrive = DriveNumber(path[0]);
        return path;
    }
    std::string root;
    root += DriveLetters[lastDrive - 1];
    root += ":\\";
    return root;
}

int ChangeDirectory(std::string_view path) {
    const DriveTable table = CurrentDriveTable();
    if (path.empty()) return 3;
    std::string hostPath;
    std::uint8_t drive = 0;
    bool switchDrive = false;
    const int code = ResolvePath(table, path, hostPath, drive, switchDrive);
    if (code == 15) return code;
    if (switchDrive) {
        // The drive becomes current even when the path then fails.
        if (chdir(ResolvedDriveRoot(table, drive).c_str()) != 0) return 15;
        lastDrive = drive;
    }
    if (code != 0) return code;
    if (chdir(hostPath.c_str()) != 0) return DirectoryErrorNumber(errno);
    lastDrive = drive;
    return 0;
}

int MakeDirectory(std::string_view name) {
    const DriveTable table = CurrentDriveTable();
    if (name.empty()) return 3;
    std::string hostPath;
    std::uint8_t drive = 0;
    bool switchDrive = false;
    const int code = ResolvePath(table, name, hostPath, drive, switchDrive);
    if (code != 0) return code;
    if (mkdir(hostPath.c_str(), 0777) != 0) return DirectoryErrorNumber(errno);
    return 0;
}

int OpenCurrentDirectory(DirectoryHandle& directory) {
    CloseDirectory(directory);
    directory.HostPath = HostCurrentPath();
    directory.Descriptor = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory.Descriptor < 0) {
        const int error = errno;
        struct stat status {};
        if (!directory.HostPath.empty() && stat(directory.HostPath.c_str(), &status) == 0) {
            directory.Device = status.st_dev;
            directory.Inode = status.st_ino;
            directory.Identified = true;
        }
        return error;
    }
    return Identify(directory);
}

int OpenDirectory(std::string_view name, DirectoryHandle& directory) {
    CloseDirectory(directory);
    const std::string hostName = HostName(name);
    directory.Descriptor = open(hostName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory.Descriptor < 0) return errno;
    if (!hostName.empty() && hostName[0] == '/') {
        directory.HostPath = hostName;
    } else {
        const std::string current = HostCurrentPath();
        if (!current.empty()) directory.HostPath = (current == "/" ? "" : current) + "/" + hostName;
    }
    return Identify(directory);
}

bool DirectoryIsGone(const DirectoryHandle& directory) {
    if (directory.Descriptor >= 0) {
        if (DirectoryIsRemoved(directory)) return true;
    } else if (!directory.Identified) {
        return true;
    }
    // Without its path (or with one the host cannot look up, too long or
    // not to be searched) the link count is all there is to go by.
    if (directory.HostPath.empty()) return false;
    struct stat named {};
    if (stat(directory.HostPath.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR;
    return named.st_dev != directory.Device || named.st_ino != directory.Inode;
}

bool DirectoryIsRemoved(const DirectoryHandle& directory) {
    if (directory.Descriptor < 0) return false;
    struct stat status {};
    return fstat(directory.Descriptor, &status) != 0 || status.st_nlink == 0;
}

int RemoveEmptyDirectory(std::string_view name, const DirectoryHandle& directory) {
    const std::string hostName = HostName(name);
    struct stat named {};
    if (fstatat(AT_FDCWD, hostName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    // Only the directory this handle holds, never one put in its place.
    if (directory.Descriptor < 0 || named.st_dev != directory.Device ||
        named.st_ino != directory.Inode) {
        return ESTALE;
    }
    if (unlinkat(AT_FDCWD, hostName.c_str(), AT_REMOVEDIR) != 0) return errno;
    return 0;
}

int ChangeToDirectory(const DirectoryHandle& directory) {
    if (directory.Descriptor < 0) return 3;
    if (fchdir(directory.Descriptor) != 0) return DirectoryErrorNumber(errno);
    CurrentDirectory();  // remembers its drive
    return 0;
}

void CloseDirectory(DirectoryHandle& directory) {
    if (directory.Descriptor >= 0) close(directory.Descriptor);
    directory = DirectoryHandle{};
}

}  // namespace calculex::platform
