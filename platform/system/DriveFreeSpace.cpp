// SPDX-License-Identifier: MIT
// The free space of a drive: what the file system holding its root reports.

#include <sys/statvfs.h>

#include <limits>

#include "calculex/Drives.hpp"

namespace calculex::platform {

namespace {

// Answers given by tests in place of the file system.
struct FreeBytesOverride {
    bool Set = false;
    std::int64_t Bytes = 0;
};
FreeBytesOverride overrides[DriveCount];

}  // namespace

void OverrideDriveFreeBytes(std::uint8_t drive, std::int64_t bytes) {
    if (drive < 1 || drive > DriveCount) return;
    overrides[drive - 1] = {true, bytes < 0 ? -1 : bytes};
}

void ClearDriveFreeBytesOverrides() {
    for (FreeBytesOverride& each : overrides) each = {};
}

std::int64_t DriveFreeBytes(std::uint8_t drive) {
    if (drive < 1 || drive > DriveCount) return -1;
    if (overrides[drive - 1].Set) return overrides[drive - 1].Bytes;
    const std::string root = ResolvedDriveRoot(CurrentDriveTable(), drive);
    if (root.empty()) return -1;
    struct statvfs status {};
    if (statvfs(root.c_str(), &status) != 0) return -1;
    // The blocks free to an ordinary user, in the fragment size the counts
    // are given in; saturate rather than wrap on an enormous file system.
    const unsigned long long blockSize = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
    const unsigned long long blocks = status.f_bavail;
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    if (blockSize != 0 && blocks > limit / blockSize) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(blocks * blockSize);
}

std::int32_t DriveFreeSpace(std::uint8_t drive) {
    const std::int64_t bytes = DriveFreeBytes(drive);
    if (bytes > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(bytes);
}

}  // namespace calculex::platform
