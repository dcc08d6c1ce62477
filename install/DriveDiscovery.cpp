// SPDX-License-Identifier: MIT
// The drives that can take the installation: drives C, D, ... for as long
// as the free-space query of each succeeds. The first drive that fails
// (missing, empty, not ready) ends the discovery and hides every drive
// after it; A and B are never offered, and nothing goes beyond Z. Each
// routine discovers afresh, so its answer is that of the moment.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/Drives.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::installer {

namespace {

constexpr std::uint8_t FirstOfferedDrive = 3;  // C

struct AvailableDrive {
    char Letter;
    std::int64_t FreeBytes;  // the full figure, beyond the 32-bit count
};

std::vector<AvailableDrive> DiscoverDrives() {
    std::vector<AvailableDrive> drives;
    for (std::uint8_t drive = FirstOfferedDrive; drive <= platform::DriveCount; ++drive) {
        const std::int64_t freeBytes = platform::DriveFreeBytes(drive);
        if (freeBytes < 0) break;
        drives.push_back({platform::DriveLetters[drive - 1], freeBytes});
    }
    return drives;
}

}  // namespace

void ListAvailableDrives() {
    const std::vector<AvailableDrive> drives = DiscoverDrives();
    console::WriteText("Available Drives");
    console::WriteLine();
    for (const AvailableDrive& drive : drives) {
        console::WriteText(std::string(" Drive ") + drive.Letter + ": ");
        const std::int64_t kilobytes = drive.FreeBytes / 1024;
        if (kilobytes <= std::numeric_limits<std::int32_t>::max()) {
            console::WriteInteger(static_cast<std::int32_t>(kilobytes), 0);
        } else {
            // More than 2 TB free: the true figure all the same.
            console::WriteText(std::to_string(kilobytes));
        }
        console::WriteText(" K available");
        console::WriteLine();
    }
}

std::string AvailableDriveLetters() {
    std::string letters;
    for (const AvailableDrive& drive : DiscoverDrives()) {
        letters += ' ';
        letters += drive.Letter;
        letters += ' ';
    }
    return letters;
}

bool IsAvailableDrive(char letter) {
    for (const AvailableDrive& drive : DiscoverDrives()) {
        if (drive.Letter == letter) return true;
    }
    return false;
}

}  // namespace calculex::installer
