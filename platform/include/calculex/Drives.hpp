// SPDX-License-Identifier: MIT
#pragma once
// Drives on a host without drive letters.
//
// A drive table maps each of the 26 letters to a host directory (its root)
// or to nothing. Without any setting, A: is the file-system root and C: the
// user's home directory. The environment variable CALCULEX_DRIVES changes
// single letters:
//
//   CALCULEX_DRIVES='C=/home/me;D=/mnt/usb'
//
// Entries are LETTER=PATH, separated by ";". Inside a path a backslash
// takes the next character as it is, so "\;" is a semicolon and "\\" a
// backslash; any other character stands for itself. An empty path takes
// the letter off the table ("C=" leaves no C:). Letters may be given in
// either case; entries without a letter and "=", or with a relative path,
// are ignored. Letters the variable does not name keep their default.
//
// The same table turns host paths into the X:\PATH form (the drive whose
// root is the most specific one holding the path) and back.

#include <cstdint>
#include <string>
#include <string_view>

namespace calculex::platform {

// The letters of drives 1 to 26, their number, and the setting that maps
// them to host directories.
inline constexpr std::string_view DriveLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int DriveCount = 26;
inline constexpr std::string_view DriveTableVariable = "CALCULEX_DRIVES";

// The root of each drive, index 0 for A; empty for a letter with no drive.
struct DriveTable {
    std::string Roots[DriveCount];
};

// The table without any setting: A: the root of the file system, C: the
// user's home directory (when there is one).
DriveTable DefaultDriveTable();

// The default table changed by the entries of a CALCULEX_DRIVES value.
DriveTable ParseDriveTable(std::string_view setting);

// The table in force: read afresh from the environment at each call, so
// that it reflects the setting at the moment of the question.
DriveTable CurrentDriveTable();

// The drive number (1 for A .. 26 for Z) of a letter in either case, or 0.
std::uint8_t DriveNumber(char letter);

// The root of drive 1..26 as an existing directory with every link resolved;
// empty when the drive has no root or the root cannot be found.
std::string ResolvedDriveRoot(const DriveTable& table, std::uint8_t drive);

// The drive (1..26) whose resolved root is the most specific one holding
// the absolute host path, 0 when none does; relative receives the rest of
// the path in the X:\PATH form ("" for the root itself, else "\A\B").
// Of drives with the same root, preferred wins when it is one of them,
// otherwise the first letter.
std::uint8_t DriveOfHostPath(const DriveTable& table, std::string_view hostPath,
                             std::string& relative, std::uint8_t preferred = 0);

// The X:\PATH form of an absolute host path: "C:\" for a root, "C:\A\B"
// below it; empty when no drive holds the path. Drives of the same root
// are chosen between as DriveOfHostPath does.
std::string DrivePathOfHostPath(const DriveTable& table, std::string_view hostPath,
                                std::uint8_t preferred = 0);

// The host path of an X:\PATH form whose path is absolute (starts with a
// backslash, or is empty for the root). "." and ".." are taken lexically;
// ".." never climbs above the drive's root. Returns 0 and sets hostPath,
// 15 when the drive has no root, or 3 when ".." would leave the root.
int HostPathOfDrivePath(const DriveTable& table, std::string_view drivePath, std::string& hostPath);

// ---- Free space -----------------------------------------------------------

// The free bytes the file system reports for drive 1..26 (available to an
// ordinary user), or -1 when the drive has no root, the root is missing or
// not a directory, or the query fails. Never asks the user anything.
std::int64_t DriveFreeBytes(std::uint8_t drive);

// The same as a signed 32-bit count: more than 2147483647 free bytes give
// 2147483647, so that such a drive still counts as available.
std::int32_t DriveFreeSpace(std::uint8_t drive);

// For tests: makes DriveFreeBytes answer bytes for the drive (a negative
// value answers -1) without asking the file system, until cleared.
void OverrideDriveFreeBytes(std::uint8_t drive, std::int64_t bytes);
// Ends every answer that OverrideDriveFreeBytes set.
void ClearDriveFreeBytesOverrides();

}  // namespace calculex::platform
