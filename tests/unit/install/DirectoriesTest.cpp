// Current directory, change of directory and creation of a directory in
// the X:\PATH form, on drives mapped to temporary folders; and the
// environment lookup.

#include "TemporaryDrives.hpp"
#include "calculex/Directories.hpp"
#include "calculex/Environment.hpp"

namespace calculex::platform {
namespace {

using DirectoriesTest = testing::TemporaryDrives;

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

TEST_F(DirectoriesTest, OutsideEveryDriveOnlyTheLastDriveIsNamed) {
    MapDrives({{'A', ""}, {'C', "c"}, {'D', "d"}});
    ASSERT_EQ(ChangeDirectory("D:\\"), 0);
    EXPECT_EQ(CurrentDirectory(), "D:\\");
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(CurrentDirectory(), "D:\\");
}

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

TEST_F(DirectoriesTest, ChangeDirectoryFailures) {
    MapDrives({{'A', "a"}, {'C', "c"}, {'D', "d-missing"}});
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
    EXPECT_EQ(ChangeDirectory("C:\\file"), 3);
    EXPECT_EQ(ChangeDirectory("C:\\.."), 3);  // never above the root
    EXPECT_EQ(ChangeDirectory(""), 3);
    EXPECT_EQ(CurrentDirectory(), "C:\\");
}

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
    EXPECT_FALSE(std::filesystem::exists(folder + "/elsewhere"));
    EXPECT_NE(MakeDirectory("no\\such\\parent"), 0);
}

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

TEST(Environment, NamesAreComparedInUpperCase) {
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    EXPECT_EQ(EnvironmentValue("COMSPEC"), "C:\\COMMAND.COM");
    EXPECT_EQ(EnvironmentValue("comspec"), "C:\\COMMAND.COM");
    unsetenv("COMSPEC");
    setenv("Calculex_Mixed_Case", "value", 1);
    EXPECT_EQ(EnvironmentValue("CALCULEX_MIXED_CASE"), "value");
    unsetenv("Calculex_Mixed_Case");
    EXPECT_EQ(EnvironmentValue("COMSPEC"), "");
    EXPECT_EQ(EnvironmentValue(""), "");
    EXPECT_EQ(EnvironmentValue("A=B"), "");
}

}  // namespace
}  // namespace calculex::platform
