// SPDX-License-Identifier: MIT
// The three drive routines over drives mapped to temporary folders: the
// list written, the letters of the prompt, and the typed letters taken.

#include <string>
#include <vector>

#include "Installer.hpp"
#include "TemporaryDrives.hpp"
#include "ScriptedProgram.hpp"

namespace calculex::installer {
namespace {

namespace script = platform::script;

class DriveDiscoveryTest : public testing::TemporaryDrives {
protected:
    // The rows ListAvailableDrives writes, from the top of a clear screen.
    std::vector<std::string> ListedRows() {
        script::Reset();
        const script::Outcome outcome = script::Run([] { ListAvailableDrives(); });
        EXPECT_TRUE(outcome.Ended);
        std::vector<std::string> rows = script::Rows();
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    static std::string Accepted() {
        std::string accepted;
        for (int code = 1; code < 256; ++code) {
            if (IsAvailableDrive(static_cast<char>(code))) accepted += static_cast<char>(code);
        }
        return accepted;
    }
};

TEST_F(DriveDiscoveryTest, OnlyC) {
    MapDrives({{'C', "c"}});
    platform::OverrideDriveFreeBytes(3, 1'048'576);
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Available Drives", " Drive C: 1024 K available"}));
    EXPECT_EQ(AvailableDriveLetters(), " C ");
    EXPECT_EQ(Accepted(), "C");
}

TEST_F(DriveDiscoveryTest, AGapEndsTheDrives) {
    // E is not mapped at all, then mapped to a folder that is missing.
    // The figures of C and D are fixed so that other writers on the same
    // file system cannot move them; E and F are asked of the file system.
    MapDrives({{'C', "c"}, {'D', "d"}, {'F', "f"}});
    platform::OverrideDriveFreeBytes(3, 2'048'000);
    platform::OverrideDriveFreeBytes(4, 4'096'000);
    ASSERT_GE(platform::DriveFreeBytes(6), 0);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Available Drives", " Drive C: 2000 K available",
                                                          " Drive D: 4000 K available"}));
        EXPECT_EQ(AvailableDriveLetters(), " C  D ");
        EXPECT_EQ(Accepted(), "CD");
        MapDrives({{'C', "c"}, {'D', "d"}, {'F', "f"}}, "E=" + testing::EscapedDrivePath(folder + "/e-missing"));
    }
}

TEST_F(DriveDiscoveryTest, NoDriveAtAll) {
    MapDrives({{'C', ""}, {'D', "d"}});
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Available Drives"}));
    EXPECT_EQ(AvailableDriveLetters(), "");
    EXPECT_EQ(Accepted(), "");
}

TEST_F(DriveDiscoveryTest, SmallAndEmptyDrivesAreListedWithZeroK) {
    MapDrives({{'C', "c"}, {'D', "d"}, {'E', "e"}});
    platform::OverrideDriveFreeBytes(3, 1023);
    platform::OverrideDriveFreeBytes(4, 0);
    platform::OverrideDriveFreeBytes(5, 2047);
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Available Drives", " Drive C: 0 K available",
                                                      " Drive D: 0 K available", " Drive E: 1 K available"}));
    EXPECT_EQ(Accepted(), "CDE");
}

TEST_F(DriveDiscoveryTest, HugeDrivesShowTheirTrueFigure) {
    MapDrives({{'C', "c"}, {'D', "d"}});
    platform::OverrideDriveFreeBytes(3, 5'000'000'000'000);  // 5 TB
    platform::OverrideDriveFreeBytes(4, 2'147'483'648);
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Available Drives", " Drive C: 4882812500 K available",
                                                      " Drive D: 2097152 K available"}));
    EXPECT_EQ(Accepted(), "CD");
}

TEST_F(DriveDiscoveryTest, EveryDriveFromCToZ) {
    std::vector<std::pair<char, std::string>> drives;
    for (char letter = 'C'; letter <= 'Z'; ++letter) drives.push_back({letter, std::string(1, letter)});
    MapDrives(drives);
    for (char letter = 'C'; letter <= 'Z'; ++letter) platform::OverrideDriveFreeBytes(platform::DriveNumber(letter), 10240);
    const std::vector<std::string> rows = ListedRows();
    // The heading and 24 lines: the last line end scrolls the heading off.
    ASSERT_EQ(rows.size(), 24u);
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        EXPECT_EQ(rows[letter - 'C'], std::string(" Drive ") + letter + ": 10 K available");
    }
    std::string letters;
    for (char letter = 'C'; letter <= 'Z'; ++letter) letters += std::string(" ") + letter + " ";
    EXPECT_EQ(AvailableDriveLetters(), letters);
    EXPECT_EQ(Accepted(), "CDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(DriveDiscoveryTest, AAndBAreNeverOffered) {
    MapDrives({{'A', "a"}, {'B', "b"}, {'C', "c"}});
    EXPECT_EQ(AvailableDriveLetters(), " C ");
    EXPECT_FALSE(IsAvailableDrive('A'));
    EXPECT_FALSE(IsAvailableDrive('B'));
    // No case folding: the caller upper-cases first.
    EXPECT_FALSE(IsAvailableDrive('c'));
    EXPECT_FALSE(IsAvailableDrive('\r'));
    EXPECT_FALSE(IsAvailableDrive(' '));
}

TEST_F(DriveDiscoveryTest, EachCallDiscoversAfresh) {
    MapDrives({{'C', "c"}, {'D', "d"}});
    EXPECT_EQ(AvailableDriveLetters(), " C  D ");
    std::filesystem::remove(folder + "/d");
    EXPECT_EQ(AvailableDriveLetters(), " C ");
    EXPECT_FALSE(IsAvailableDrive('D'));
    platform::OverrideDriveFreeBytes(3, -1);
    EXPECT_EQ(AvailableDriveLetters(), "");
}

}  // namespace
}  // namespace calculex::installer
