// SPDX-License-Identifier: MIT
// Current directory, change of directory and creation of a directory in
// the X:\PATH form, on drives mapped to temporary folders; open directories
// that go away; the signals held back during a copy; and the environment
// lookup.

#include <signal.h>

#include <cstdio>

#include "TemporaryDrives.hpp"
#include "calculex/Directories.hpp"
#include "calculex/Environment.hpp"
#include "calculex/StopSignals.hpp"

namespace calculex::platform {
namespace {

using DirectoriesTest = testing::TemporaryDrives;

// The folder of D lies inside that of C, so a path below c/d belongs to both drives. The deeper
// folder wins, and c/d/deep/er is named from D. The plain chdir calls bypass ChangeDirectory, so
// the name must come from the real folder.
TEST_F(DirectoriesTest, CurrentDirectoryNamesTheMostSpecificDrive) {
    MapDrives({{'A', "a"}, {'C', "c"}, {'D', "c/d"}});
    Folder("a/SETUP");
    Folder("c/d/deep/er");
    ASSERT_EQ(chdir((folder + "/a").c_str()), 0);
    EXPECT_EQ(CurrentDirectory(), "A:\\");
    ASSERT_EQ(chdir("SETUP"), 0);
    EXPECT_EQ(CurrentDirectory(), "A:\\SETUP");
    ASSERT_EQ(chdir((folder + "/c").c_str()), 0);
    EXPECT_EQ(CurrentDirectory(), "C:\\");
    ASSERT_EQ(chdir((folder + "/c/d/deep/er").c_str()), 0);
    EXPECT_EQ(CurrentDirectory(), "D:\\deep\\er");
}

// All three drives fit the real folder equally well, so the path alone cannot decide. The drive
// last chosen through ChangeDirectory does, and the order of the list makes each step change the
// drive.
TEST_F(DirectoriesTest, OfDrivesOnOneFolderTheOneMadeCurrentIsNamed) {
    MapDrives({{'C', "shared"}, {'D', "shared"}, {'E', "shared"}});
    Folder("shared/sub");
    for (const char* drive : {"D:\\", "C:\\", "E:\\sub", "D:\\sub"}) {
        ASSERT_EQ(ChangeDirectory(drive), 0) << drive;
        EXPECT_EQ(CurrentDirectory(), drive);
    }
    // A relative change stays on the current drive.
    ASSERT_EQ(ChangeDirectory("E:\\"), 0);
    ASSERT_EQ(ChangeDirectory("sub"), 0);
    EXPECT_EQ(CurrentDirectory(), "E:\\sub");
}

TEST_F(DirectoriesTest, AnOpenDirectoryKnowsWhenItIsGone) {
    MapDrives({{'C', "c"}});
    const std::string kept = Folder("c/kept");
    const std::string removed = Folder("c/removed");
    const std::string moved = Folder("c/moved");
    const std::string replaced = Folder("c/replaced");
    DirectoryHandle handles[4];
    const std::string paths[4] = {kept, removed, moved, replaced};
    for (int index = 0; index < 4; ++index) {
        ASSERT_EQ(chdir(paths[index].c_str()), 0);
        ASSERT_EQ(OpenCurrentDirectory(handles[index]), 0);
        EXPECT_FALSE(DirectoryIsGone(handles[index])) << paths[index];
    }
    std::filesystem::remove(removed);
    std::filesystem::rename(moved, folder + "/c/elsewhere");
    std::filesystem::rename(replaced, folder + "/c/old");
    Folder("c/replaced");
    const bool gone[4] = {false, true, true, true};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(DirectoryIsGone(handles[index]), gone[index]) << paths[index];
        // Removed is only the one removed: the moved ones still take files.
        EXPECT_EQ(DirectoryIsRemoved(handles[index]), index == 1) << paths[index];
        // A directory that could not be opened is told by what was noted.
        DirectoryHandle unopened = handles[index];
        unopened.Descriptor = -1;
        EXPECT_EQ(DirectoryIsGone(unopened), gone[index]) << paths[index];
        CloseDirectory(handles[index]);
    }
    EXPECT_TRUE(DirectoryIsGone(DirectoryHandle{}));
    EXPECT_FALSE(DirectoryIsRemoved(DirectoryHandle{}));
}

// Removal needs both the name and the handle to agree. First the name leads to a new directory
// while the handle holds the moved one; then the right directory is back but contains a file. Only
// after that file is removed does the call succeed.
TEST_F(DirectoriesTest, RemoveEmptyDirectoryRemovesOnlyTheOneHeld) {
    MapDrives({{'C', "c"}});
    ASSERT_EQ(ChangeDirectory("C:\\"), 0);
    ASSERT_EQ(MakeDirectory("korvo"), 0);
    DirectoryHandle made;
    ASSERT_EQ(OpenDirectory("korvo", made), 0);
    // Another directory in its place is left alone, as is a full one.
    std::filesystem::rename(folder + "/c/korvo", folder + "/c/made");
    Folder("c/korvo");
    EXPECT_NE(RemoveEmptyDirectory("korvo", made), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/c/korvo"));
    std::filesystem::remove(folder + "/c/korvo");
    std::filesystem::rename(folder + "/c/made", folder + "/c/korvo");
    WriteFile(folder + "/c/korvo/file", "x");
    EXPECT_NE(RemoveEmptyDirectory("korvo", made), 0);
    std::filesystem::remove(folder + "/c/korvo/file");
    EXPECT_EQ(RemoveEmptyDirectory("korvo", made), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/c/korvo"));
    CloseDirectory(made);
}

// Drive A is the temporary folder itself, which contains the other two, so the test needs a place
// outside that folder as well. At "/" no drive fits, and the answer falls back to the root of the
// drive last in use.
TEST_F(DirectoriesTest, OutsideEveryDriveOnlyTheLastDriveIsNamed) {
    MapDrives({{'A', ""}, {'C', "c"}, {'D', "d"}});
    ASSERT_EQ(ChangeDirectory("D:\\"), 0);
    EXPECT_EQ(CurrentDirectory(), "D:\\");
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(CurrentDirectory(), "D:\\");
}

// Each change is checked on the host's real directory or on its drive form. Drive letters may be
// small: "a:\SETUP" selects drive A.
TEST_F(DirectoriesTest, ChangeDirectoryMovesTheRealCurrentDirectory) {
    MapDrives({{'A', "a"}, {'C', "c"}});
    Folder("a/SETUP/inner");
    Folder("c/with blank");
    ASSERT_EQ(ChangeDirectory("C:\\"), 0);
    EXPECT_EQ(HostCurrentDirectory(), folder + "/c");
    ASSERT_EQ(ChangeDirectory("a:\\SETUP"), 0);
    EXPECT_EQ(HostCurrentDirectory(), folder + "/a/SETUP");
    ASSERT_EQ(ChangeDirectory("inner"), 0);  // relative to the current directory
    EXPECT_EQ(CurrentDirectory(), "A:\\SETUP\\inner");
    ASSERT_EQ(ChangeDirectory("\\"), 0);  // the root of the current drive
    EXPECT_EQ(CurrentDirectory(), "A:\\");
    ASSERT_EQ(ChangeDirectory("C:\\with blank"), 0);
    EXPECT_EQ(HostCurrentDirectory(), folder + "/c/with blank");
    // The drive alone: its root, when it is not the current drive.
    ASSERT_EQ(ChangeDirectory("A:"), 0);
    EXPECT_EQ(CurrentDirectory(), "A:\\");
}

// Two codes keep the causes apart: 15 for a drive that cannot be used, 3 for a path that cannot be
// entered. After a 15 the current directory stays where it was.
TEST_F(DirectoriesTest, ChangeDirectoryFailures) {
    MapDrives({{'A', "a"}, {'C', "c"}, {'D', "d-missing"}});
    // The folder is removed after the mapping, so D is a known drive whose folder is missing,
    // unlike Q, which is not mapped.
    std::filesystem::remove(folder + "/d-missing");
    WriteFile(folder + "/c/file", "x");
    ASSERT_EQ(ChangeDirectory("A:\\"), 0);
    EXPECT_EQ(ChangeDirectory("Q:\\"), 15);  // no such drive
    EXPECT_EQ(ChangeDirectory("D:\\"), 15);  // its folder is gone
    EXPECT_EQ(ChangeDirectory("1:\\"), 15);
    EXPECT_EQ(CurrentDirectory(), "A:\\");
    // The drive changes even when the path then fails.
    EXPECT_EQ(ChangeDirectory("C:\\NOWHERE"), 3);
    EXPECT_EQ(CurrentDirectory(), "C:\\");
    // A file is not a directory to enter, and an empty path is refused too. None of these failures
    // moves the current directory from the root of C.
    EXPECT_EQ(ChangeDirectory("C:\\file"), 3);
    EXPECT_EQ(ChangeDirectory("C:\\.."), 3);  // never above the root
    EXPECT_EQ(ChangeDirectory(""), 3);
    EXPECT_EQ(CurrentDirectory(), "C:\\");
}

// A file, a directory or a link of the same name each make the call fail. Parents are not created
// on the way, so a path with missing folders fails too.
TEST_F(DirectoriesTest, MakeDirectoryRefusesAnythingInTheWay) {
    MapDrives({{'C', "c"}});
    ASSERT_EQ(ChangeDirectory("C:\\"), 0);
    EXPECT_EQ(MakeDirectory("korvo"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/c/korvo"));
    EXPECT_NE(MakeDirectory("korvo"), 0);  // already there
    WriteFile(folder + "/c/taken", "a file");
    EXPECT_NE(MakeDirectory("taken"), 0);
    std::filesystem::create_symlink(folder + "/elsewhere", folder + "/c/planted");
    EXPECT_NE(MakeDirectory("planted"), 0);  // a dangling link is in the way too
    // The link must not be followed: a directory created at its target would mean the call had
    // worked through it.
    EXPECT_FALSE(std::filesystem::exists(folder + "/elsewhere"));
    EXPECT_NE(MakeDirectory("no\\such\\parent"), 0);
}

// The link leads to a real directory, so following it would succeed; the refusal is about the link
// itself. A failed open leaves the descriptor at -1, and closing sets it back to -1.
TEST_F(DirectoriesTest, OpenDirectoryRefusesALink) {
    MapDrives({{'C', "c"}});
    Folder("real");
    std::filesystem::create_directory_symlink(folder + "/real", folder + "/c/korvo");
    ASSERT_EQ(ChangeDirectory("C:\\"), 0);
    DirectoryHandle handle;
    EXPECT_NE(OpenDirectory("korvo", handle), 0);
    EXPECT_EQ(handle.Descriptor, -1);
    Folder("c/plain");
    EXPECT_EQ(OpenDirectory("plain", handle), 0);
    EXPECT_GE(handle.Descriptor, 0);
    CloseDirectory(handle);
    EXPECT_EQ(handle.Descriptor, -1);
}

TEST(StopSignals, AreHeldUntilReleasedAndThenEndTheProgram) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        // The signal has to end a child process, since it would otherwise end the test program.
        // The default action is set first so that a released signal kills the child, and exit code
        // 1 shows that it was not recorded.
        EXPECT_EXIT(
            {
                signal(signalNumber, SIG_DFL);
                HoldStopSignals();
                raise(signalNumber);
                if (HeldStopSignal() != signalNumber) _exit(1);
                std::fputs("held\n", stderr);  // still here after the signal came
                ReleaseStopSignals();
                _exit(0);  // not reached: the signal acts on release
            },
            ::testing::KilledBySignal(signalNumber), "held")
            << signalNumber;
    }
    // The signals were raised in the children only, so the parent has none held.
    EXPECT_EQ(HeldStopSignal(), 0);
}

// The stored name is raised to upper case as well as the one asked for, so "Calculex_Mixed_Case"
// is found under its capital form.
TEST(Environment, NamesAreComparedInUpperCase) {
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    EXPECT_EQ(EnvironmentValue("COMSPEC"), "C:\\COMMAND.COM");
    EXPECT_EQ(EnvironmentValue("comspec"), "C:\\COMMAND.COM");
    unsetenv("COMSPEC");
    setenv("Calculex_Mixed_Case", "value", 1);
    EXPECT_EQ(EnvironmentValue("CALCULEX_MIXED_CASE"), "value");
    unsetenv("Calculex_Mixed_Case");
    // An unset name gives an empty string, not an error. "A=B" can match nothing, since the first
    // "=" in an entry ends its name.
    EXPECT_EQ(EnvironmentValue("COMSPEC"), "");
    EXPECT_EQ(EnvironmentValue(""), "");
    EXPECT_EQ(EnvironmentValue("A=B"), "");
}

}  // namespace
}  // namespace calculex::platform
