// The copy without an interpreter: contents and permission bits, what is
// left out and what is reported, and what is never written through.

#include <fcntl.h>
#include <sys/stat.h>

#include "TemporaryDrives.hpp"
#include "calculex/FileCopy.hpp"

namespace calculex::platform {
namespace {

class FileCopyTest : public testing::TemporaryDrives {
protected:
    void SetUp() override {
        TemporaryDrives::SetUp();
        source = Folder("source");
        target = Folder("target");
        sourceHandle.Descriptor = open(source.c_str(), O_RDONLY | O_DIRECTORY);
        targetHandle.Descriptor = open(target.c_str(), O_RDONLY | O_DIRECTORY);
    }
    void TearDown() override {
        CloseDirectory(sourceHandle);
        CloseDirectory(targetHandle);
        TemporaryDrives::TearDown();
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) return 0;
        return status.st_mode & 07777;
    }

    std::string source, target;
    DirectoryHandle sourceHandle, targetHandle;
};

TEST_F(FileCopyTest, CopiesEveryRegularFileWithItsContentsAndMode) {
    std::string binary(200000, '\0');
    for (std::size_t index = 0; index < binary.size(); ++index) binary[index] = static_cast<char>(index * 7);
    WriteFile(source + "/program", binary, 0755);
    WriteFile(source + "/private", "secret", 0600);
    WriteFile(source + "/readonly", "fixed", 0444);
    WriteFile(source + "/empty", "", 0640);
    Folder("source/subfolder");
    WriteFile(source + "/subfolder/inside", "left out");
    WriteFile(folder + "/outside", "through a link", 0644);
    std::filesystem::create_symlink(folder + "/outside", source + "/linked");

    const CopyReport report = CopyDirectoryFiles(sourceHandle, targetHandle);
    EXPECT_EQ(report.DirectoryError, 0);
    std::vector<std::string> names;
    for (const CopiedFile& file : report.Files) {
        EXPECT_TRUE(file.Copied) << file.Name << ": " << file.Reason;
        names.push_back(file.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"empty", "linked", "private", "program", "readonly"}));
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFile(target + "/" + name), ReadFile(source + "/" + name)) << name;
    }
    EXPECT_EQ(ModeOf(target + "/program"), 0755u);
    EXPECT_EQ(ModeOf(target + "/private"), 0600u);
    EXPECT_EQ(ModeOf(target + "/readonly"), 0444u);
    EXPECT_EQ(ModeOf(target + "/empty"), 0640u);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target + "/linked")));
    EXPECT_FALSE(std::filesystem::exists(target + "/subfolder"));
}

TEST_F(FileCopyTest, ReportsWhatCannotBeCopiedAndLeavesNothingOfIt) {
    WriteFile(source + "/a-good", "fine");
    std::filesystem::create_symlink(folder + "/nowhere", source + "/b-dangling");
    ASSERT_EQ(mkfifo((source + "/c-pipe").c_str(), 0644), 0);
    WriteFile(source + "/d-good", "fine too");

    const CopyReport report = CopyDirectoryFiles(sourceHandle, targetHandle);
    ASSERT_EQ(report.Files.size(), 4u);
    EXPECT_TRUE(report.Files[0].Copied);
    EXPECT_FALSE(report.Files[1].Copied);
    EXPECT_EQ(report.Files[1].Reason, "No such file or directory");
    EXPECT_FALSE(report.Files[2].Copied);
    EXPECT_EQ(report.Files[2].Reason, "not a regular file");
    EXPECT_TRUE(report.Files[3].Copied);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + "/b-dangling")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + "/c-pipe")));
}

TEST_F(FileCopyTest, NeverWritesThroughOrReplacesWhatIsInTheTarget) {
    WriteFile(source + "/kept", "new contents");
    WriteFile(source + "/planted", "new contents");
    WriteFile(target + "/kept", "old contents", 0600);
    WriteFile(folder + "/victim", "must stay", 0644);
    std::filesystem::create_symlink(folder + "/victim", target + "/planted");

    const CopyReport report = CopyDirectoryFiles(sourceHandle, targetHandle);
    ASSERT_EQ(report.Files.size(), 2u);
    for (const CopiedFile& file : report.Files) {
        EXPECT_FALSE(file.Copied) << file.Name;
        EXPECT_EQ(file.Reason, "File exists") << file.Name;
    }
    EXPECT_EQ(ReadFile(target + "/kept"), "old contents");
    EXPECT_EQ(ModeOf(target + "/kept"), 0600u);
    EXPECT_EQ(ReadFile(folder + "/victim"), "must stay");
    EXPECT_TRUE(std::filesystem::is_symlink(target + "/planted"));
}

TEST_F(FileCopyTest, AnUnreadableSourceIsReported) {
    DirectoryHandle closed;
    EXPECT_NE(CopyDirectoryFiles(closed, targetHandle).DirectoryError, 0);
    // A source directory removed under the installer lists nothing.
    std::filesystem::remove_all(source);
    const CopyReport report = CopyDirectoryFiles(sourceHandle, targetHandle);
    EXPECT_TRUE(report.Files.empty());
}

TEST_F(FileCopyTest, RemoveDirectoryFileRemovesOneFile) {
    WriteFile(target + "/install", "x");
    Folder("target/folder");
    EXPECT_EQ(RemoveDirectoryFile(targetHandle, "install"), 0);
    EXPECT_FALSE(std::filesystem::exists(target + "/install"));
    EXPECT_NE(RemoveDirectoryFile(targetHandle, "install"), 0);
    EXPECT_NE(RemoveDirectoryFile(targetHandle, "folder"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(target + "/folder"));
}

TEST(ProgramFileName, IsTheRunningProgramsOwnName) {
    EXPECT_EQ(ProgramFileName(), std::filesystem::read_symlink("/proc/self/exe").filename().string());
}

}  // namespace
}  // namespace calculex::platform
