// SPDX-License-Identifier: MIT
// The drive table: letters to host directories and host paths to the
// X:\PATH form and back.

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "calculex/Drives.hpp"

namespace calculex::platform {

namespace {

// HOME counts only as an absolute path; otherwise the password entry of the real user id decides.
// An empty result leaves the drive without a root.
std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// One LETTER=PATH entry, the path with its escapes already taken out.
void ApplyEntry(DriveTable& table, const std::string& entry) {
    if (entry.size() < 2 || entry[1] != '=') return;
    const std::uint8_t drive = DriveNumber(entry[0]);
    if (drive == 0) return;
    const std::string path = entry.substr(2);
    // An empty path passes, so "C=" takes away the default root of C, while a relative path leaves
    // the earlier root standing.
    if (!path.empty() && path[0] != '/') return;
    table.Roots[drive - 1] = path;
}

// True when root (without a trailing "/", "" for the file-system root)
// holds path; rest receives what follows it.
bool Holds(std::string_view root, std::string_view path, std::string_view& rest) {
    if (path.substr(0, root.size()) != root) return false;
    rest = path.substr(root.size());
    // The match must end at a path boundary: root /home/al leaves "ice" of /home/alice, which is
    // refused.
    return rest.empty() || rest[0] == '/';
}

// Turns "/" into "", the form Holds expects, and lets "/" + part be appended without doubling the
// slash.
std::string WithoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// Numbers run from 1 to 26, one above the index into Roots. The 0 for anything else is turned down
// by ResolvedDriveRoot, so callers may pass it on unchecked.
std::uint8_t DriveNumber(char letter) {
    if (letter >= 'A' && letter <= 'Z') return static_cast<std::uint8_t>(letter - 'A' + 1);
    if (letter >= 'a' && letter <= 'z') return static_cast<std::uint8_t>(letter - 'a' + 1);
    return 0;
}

DriveTable DefaultDriveTable() {
    DriveTable table;
    table.Roots[0] = "/";
    table.Roots[2] = HomeDirectory();
    return table;
}

// Entries override the defaults one by one, and a later entry for the same letter wins. A
// backslash takes the next character literally: D=/a\;b gives D the root /a;b instead of ending
// the entry at the semicolon.
DriveTable ParseDriveTable(std::string_view setting) {
    DriveTable table = DefaultDriveTable();
    std::string entry;
    bool escaped = false;
    for (const char character : setting) {
        if (escaped) {
            entry += character;
            escaped = false;
        } else if (character == '\\') {
            escaped = true;
        } else if (character == ';') {
            ApplyEntry(table, entry);
            entry.clear();
        } else {
            entry += character;
        }
    }
    // A lone backslash at the very end stands for itself.
    if (escaped) entry += '\\';
    // The last entry has no semicolon after it. An empty one is dropped by ApplyEntry.
    ApplyEntry(table, entry);
    return table;
}

// Reads the variable at every call, so a change to it shows in the next table.
DriveTable CurrentDriveTable() {
    const char* setting = std::getenv(std::string(DriveTableVariable).c_str());
    if (setting == nullptr) return DefaultDriveTable();
    return ParseDriveTable(setting);
}

// An empty result means the drive cannot be used now: no root set, a path that does not resolve,
// or not a directory. Links are resolved so that the root can be compared as text with a resolved
// host path.
std::string ResolvedDriveRoot(const DriveTable& table, std::uint8_t drive) {
    if (drive < 1 || drive > DriveCount) return {};
    const std::string& root = table.Roots[drive - 1];
    if (root.empty()) return {};
    char* resolved = realpath(root.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string result = resolved;
    std::free(resolved);
    struct stat status {};
    if (stat(result.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
    return result;
}

// Compares text only, so hostPath must be absolute and already free of links. With A=/ and
// C=/home/al, /home/al/docs fits both; the lengths are 0 and 8, so the result is 3 and relative is
// \docs.
std::uint8_t DriveOfHostPath(const DriveTable& table, std::string_view hostPath,
                             std::string& relative, std::uint8_t preferred) {
    std::uint8_t best = 0;
    std::size_t bestLength = 0;
    std::string_view bestRest;
    // rest and bestRest are views into this string, so it has to outlive the loop.
    const std::string path = WithoutTrailingSlashes(std::string(hostPath));
    for (std::uint8_t drive = 1; drive <= DriveCount; ++drive) {
        const std::string resolved = ResolvedDriveRoot(table, drive);
        if (resolved.empty()) continue;
        const std::string root = WithoutTrailingSlashes(resolved);
        std::string_view rest;
        if (!Holds(root, path, rest)) continue;
        // The longest root wins; among equal roots the preferred drive,
        // else the first letter.
        if (best == 0 || root.size() > bestLength ||
            (root.size() == bestLength && drive == preferred)) {
            best = drive;
            bestLength = root.size();
            bestRest = rest;
        }
    }
    relative.clear();
    if (best == 0) return 0;
    for (const char character : bestRest) relative += character == '/' ? '\\' : character;
    return best;
}

std::string DrivePathOfHostPath(const DriveTable& table, std::string_view hostPath,
                                std::uint8_t preferred) {
    std::string relative;
    const std::uint8_t drive = DriveOfHostPath(table, hostPath, relative, preferred);
    if (drive == 0) return {};
    std::string result;
    result += DriveLetters[drive - 1];
    result += ":";
    // At the drive's root relative is empty; otherwise it already starts with a backslash.
    result += relative.empty() ? "\\" : relative;
    return result;
}

// Gives 15 for a drive without a usable root and 3 for a path climbing above it; hostPath is set
// only on success. The path counts from the root even without a leading backslash, and need not
// exist.
int HostPathOfDrivePath(const DriveTable& table, std::string_view drivePath,
                        std::string& hostPath) {
    if (drivePath.size() < 2 || drivePath[1] != ':') return 15;
    const std::string resolved = ResolvedDriveRoot(table, DriveNumber(drivePath[0]));
    if (resolved.empty()) return 15;
    const std::string root = WithoutTrailingSlashes(resolved);
    std::vector<std::string> parts;
    std::string part;
    auto takePart = [&]() {
        // Works on the text alone: with C=/home/al, C:\docs\..\x becomes /home/al/x, whatever docs
        // is. Nothing left to drop means leaving the drive, so it fails.
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (const char character : drivePath.substr(2)) {
        if (character == '\\' || character == '/') {
            if (!takePart()) return 3;
        } else {
            part += character;
        }
    }
    // Takes the last part, which no separator ended; after a trailing one it is empty and skipped.
    if (!takePart()) return 3;
    hostPath = root;
    for (const std::string& each : parts) hostPath += "/" + each;
    // Root "/" was shortened to "", so without parts the slash must come back.
    if (hostPath.empty()) hostPath = "/";
    return 0;
}

}  // namespace calculex::platform
