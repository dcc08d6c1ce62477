// SPDX-License-Identifier: MIT
// The drive table: its default, the CALCULEX_DRIVES syntax, host paths to
// the X:\PATH form and back, and the free-space query.

#include <sys/statvfs.h>

#include <limits>

#include "TemporaryDrives.hpp"
#include "calculex/Drives.hpp"

namespace calculex::platform {
namespace {

using testing::TemporaryDrives;

// Sets HOME for one test and puts it back.
class DriveTableSetting : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        // Taken before setenv, which may overwrite or move the string that getenv points at. The
        // flag is kept apart from the text so that a HOME that was set but empty is put back as
        // empty, not unset.
        hadHome = home != nullptr;
        if (hadHome) savedHome = home;
        setenv("HOME", "/home/somebody", 1);
    }
    void TearDown() override {
        if (hadHome) {
            setenv("HOME", savedHome.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    bool hadHome = false;
    std::string savedHome;
};

// Roots is indexed from 0 while drive numbers start at 1, so drive 3, C, is Roots[2]. An empty
// root means that the letter has no drive.
TEST_F(DriveTableSetting, DefaultIsTheRootAsAAndTheHomeAsC) {
    const DriveTable table = DefaultDriveTable();
    EXPECT_EQ(table.Roots[0], "/");
    EXPECT_EQ(table.Roots[1], "");
    EXPECT_EQ(table.Roots[2], "/home/somebody");
    for (int drive = 4; drive <= DriveCount; ++drive) EXPECT_EQ(table.Roots[drive - 1], "") << drive;
}

TEST_F(DriveTableSetting, EntriesChangeSingleLetters) {
    struct Case {
        const char* Setting;
        int Drive;
        const char* Root;
    };
    // Each row parses the whole setting and looks at one drive. Entries are split at semicolons
    // and at their first equals sign, and a backslash takes the next character literally: the text
    // E=/semi\;colon;F=/g gives E the root /semi;colon and F the root /g. A backslash with nothing
    // after it stays. A malformed entry leaves the default, here the HOME from SetUp, while a
    // repeated letter takes its last entry.
    const Case cases[] = {
        {"C=/home/me;D=/mnt/usb", 3, "/home/me"},
        {"C=/home/me;D=/mnt/usb", 4, "/mnt/usb"},
        {"C=/home/me;D=/mnt/usb", 1, "/"},            // not named: default kept
        {"d=/lower/case/letter", 4, "/lower/case/letter"},
        {"C=", 3, ""},                                // empty path: no drive
        {"A=;C=/x", 1, ""},
        {"C=relative/path", 3, "/home/somebody"},     // ignored
        {"CD=/x", 3, "/home/somebody"},               // ignored: no single letter
        {"1=/x;C/x", 3, "/home/somebody"},            // ignored
        {"E=/with blanks/and=equals", 5, "/with blanks/and=equals"},
        {"E=/semi\\;colon;F=/g", 5, "/semi;colon"},
        {"E=/semi\\;colon;F=/g", 6, "/g"},
        {"E=/back\\\\slash", 5, "/back\\slash"},
        {"E=/plain\\x", 5, "/plainx"},
        {"E=/ends\\", 5, "/ends\\"},
        {"E=/first;E=/second", 5, "/second"},
        {";;E=/x;;", 5, "/x"},
        {"E=/new\nline", 5, "/new\nline"},
    };
    for (const Case& each : cases) {
        const DriveTable table = ParseDriveTable(each.Setting);
        EXPECT_EQ(table.Roots[each.Drive - 1], each.Root) << each.Setting << " drive " << each.Drive;
    }
}

TEST_F(DriveTableSetting, DriveNumbersOfLetters) {
    EXPECT_EQ(DriveNumber('A'), 1);
    EXPECT_EQ(DriveNumber('c'), 3);
    EXPECT_EQ(DriveNumber('Z'), 26);
    // The characters just before A and just after Z in ASCII, where a range check that is off by
    // one would show. 0 stands for no drive.
    EXPECT_EQ(DriveNumber('@'), 0);
    EXPECT_EQ(DriveNumber('['), 0);
    EXPECT_EQ(DriveNumber('1'), 0);
    EXPECT_EQ(DriveNumber('\r'), 0);
}

using DriveTableTest = TemporaryDrives;

TEST_F(DriveTableTest, HostPathsTakeTheMostSpecificRoot) {
    // D's root lies inside C's, so a path under c/inner fits both and the longer root has to win.
    // A keeps its default root, the file system root, and catches what no other drive holds.
    MapDrives({{'C', "c"}, {'D', "c/inner"}, {'E', "e"}});
    Folder("c/SETUP/deeper");
    Folder("c/inner/x");
    const DriveTable table = CurrentDriveTable();
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c"), "C:\\");
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c/"), "C:\\");
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c/SETUP"), "C:\\SETUP");
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c/SETUP/deeper"), "C:\\SETUP\\deeper");
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c/inner"), "D:\\");
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c/inner/x"), "D:\\x");
    // A name that merely begins like a root is not inside it.
    Folder("c2");
    // A's root is the file system root, so the whole host path follows the colon with its slashes
    // turned: /tmp/t/c2 would become A:\tmp\t\c2.
    std::string expected = "A:";
    for (const char character : folder + "/c2") expected += character == '/' ? '\\' : character;
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/c2"), expected);
    EXPECT_EQ(DrivePathOfHostPath(table, "/"), "A:\\");
}

TEST_F(DriveTableTest, NoDriveHoldsAPathOutsideEveryRoot) {
    // A has to be emptied, since its default root would hold every absolute path.
    MapDrives({{'A', ""}, {'C', "c"}});
    const DriveTable table = CurrentDriveTable();
    EXPECT_EQ(DrivePathOfHostPath(table, "/usr"), "");
    // Filled beforehand to show that a failed lookup clears the output instead of leaving it
    // alone.
    std::string relative = "untouched";
    EXPECT_EQ(DriveOfHostPath(table, "/usr", relative), 0);
    EXPECT_EQ(relative, "");
}

TEST_F(DriveTableTest, RootsAreResolvedThroughLinks) {
    Folder("real/sub");
    std::filesystem::create_directory_symlink(folder + "/real", folder + "/link");
    setenv("CALCULEX_DRIVES", ("C=" + folder + "/link").c_str(), 1);
    const DriveTable table = CurrentDriveTable();
    // The host path looked up next names the real folder, which does not begin with the link's
    // path. It is found on C only because the root is resolved first.
    EXPECT_EQ(ResolvedDriveRoot(table, 3), folder + "/real");
    EXPECT_EQ(DrivePathOfHostPath(table, folder + "/real/sub"), "C:\\sub");
}

TEST_F(DriveTableTest, DrivePathsBackToHostPaths) {
    MapDrives({{'C', "c"}, {'D', "missing"}});
    // D stays in the table, but its root no longer exists.
    std::filesystem::remove(folder + "/missing");
    const DriveTable table = CurrentDriveTable();
    const std::string c = folder + "/c";
    struct Case {
        std::string DrivePath;
        int Code;
        std::string HostPath;
    };
    // Dots are worked out on the text, as the test creates neither A nor B. In C:\A\..\..\etc the
    // first pair of dots returns to the root and the second would climb above it, which gives 3.
    // Without a usable drive the answer is 15. Blanks and shell characters pass through unchanged.
    const Case cases[] = {
        {"C:\\", 0, c},
        {"C:", 0, c},
        {"c:\\", 0, c},
        {"C:\\SETUP", 0, c + "/SETUP"},
        {"C:\\A\\B\\", 0, c + "/A/B"},
        {"C:\\A\\.\\B", 0, c + "/A/B"},
        {"C:\\A\\..\\B", 0, c + "/B"},
        {"C:\\..", 3, ""},
        {"C:\\A\\..\\..\\etc", 3, ""},
        {"C:\\with blank\\$(x);`y`", 0, c + "/with blank/$(x);`y`"},
        {"D:\\", 15, ""},   // the root is missing
        {"Q:\\", 15, ""},   // no root at all
        {"1:\\", 15, ""},
        {"\\x", 15, ""},    // no drive
    };
    for (const Case& each : cases) {
        std::string host;
        EXPECT_EQ(HostPathOfDrivePath(table, each.DrivePath, host), each.Code) << each.DrivePath;
        // Only a successful call promises a host path; the empty strings in the failing rows are
        // not compared.
        if (each.Code == 0) {
            EXPECT_EQ(host, each.HostPath) << each.DrivePath;
        }
    }
}

TEST_F(DriveTableTest, TheFileSystemRootAsADrive) {
    const DriveTable table = CurrentDriveTable();
    std::string host;
    EXPECT_EQ(HostPathOfDrivePath(table, "A:\\", host), 0);
    EXPECT_EQ(host, "/");
    // This root already ends in a slash, so joining must not add a second one. The string still
    // holds the previous answer, which has to be replaced, not extended.
    EXPECT_EQ(HostPathOfDrivePath(table, "A:\\tmp", host), 0);
    EXPECT_EQ(host, "/tmp");
}

TEST_F(DriveTableTest, FreeSpaceIsWhatTheFileSystemReports) {
    MapDrives({{'C', "c"}});
    struct statvfs status {};
    ASSERT_EQ(statvfs((folder + "/c").c_str(), &status), 0);
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Both are
    // widened before multiplying so that the product is formed in 64 bits.
    const std::int64_t reported = static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
    const std::int64_t answered = DriveFreeBytes(3);
    // Other tests may write meanwhile; the figures stay close.
    EXPECT_GE(answered, 0);
    EXPECT_NEAR(static_cast<double>(answered), static_cast<double>(reported), 512.0 * 1024 * 1024);
    // The 32-bit query stops at 2147483647 where the byte count is larger.
    EXPECT_EQ(DriveFreeSpace(3), answered > std::numeric_limits<std::int32_t>::max()
                                     ? std::numeric_limits<std::int32_t>::max()
                                     : static_cast<std::int32_t>(answered));
}

TEST_F(DriveTableTest, FreeSpaceFailsForDrivesThatCannotBeQueried) {
    WriteFile(folder + "/file", "not a directory");
    setenv("CALCULEX_DRIVES", ("C=" + folder + "/missing;D=" + folder + "/file;E=").c_str(), 1);
    EXPECT_EQ(DriveFreeBytes(3), -1);   // missing folder
    EXPECT_EQ(DriveFreeBytes(4), -1);   // a file, not a folder
    EXPECT_EQ(DriveFreeBytes(5), -1);   // not mapped
    // 0 and 27 lie just outside the drive numbers 1 to 26.
    EXPECT_EQ(DriveFreeBytes(0), -1);
    EXPECT_EQ(DriveFreeBytes(27), -1);
    EXPECT_EQ(DriveFreeSpace(3), -1);
}

TEST_F(DriveTableTest, FreeSpaceBeyondThe32BitRangeStillCountsAsAvailable) {
    OverrideDriveFreeBytes(3, 5'000'000'000'000);
    // 2147483648, one more than a signed 32-bit number holds. Plain narrowing would make it
    // negative, and a drive with ample space would look like a failed query.
    OverrideDriveFreeBytes(4, std::int64_t{1} << 31);
    // A negative override comes back as -1, the same answer as a failed query, not as the number
    // given.
    OverrideDriveFreeBytes(5, -7);
    EXPECT_EQ(DriveFreeBytes(3), 5'000'000'000'000);
    EXPECT_EQ(DriveFreeSpace(3), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(DriveFreeSpace(4), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(DriveFreeBytes(5), -1);
    // Without this the 5 TB set for C could still answer, and the last check would not reach the
    // emptied mapping.
    ClearDriveFreeBytesOverrides();
    MapDrives({{'C', ""}});
    EXPECT_EQ(DriveFreeBytes(3), -1);
}

}  // namespace
}  // namespace calculex::platform
