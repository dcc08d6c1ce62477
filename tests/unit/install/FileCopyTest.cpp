// SPDX-License-Identifier: MIT
// The copy without an interpreter: contents and permission bits, what is
// left out and what is reported, what is never written through, holes,
// the size at opening, and that an unfinished copy leaves nothing. Each
// test runs with the copy made as a file without a name and under a
// temporary name, within one file system and from another one (where the
// kernel cannot copy and the bytes are read and written).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TemporaryDrives.hpp"
#include "calculex/FileCopy.hpp"

namespace calculex::platform {
namespace {

namespace fs = std::filesystem;

struct Way {
    const char* Name;
    bool TemporaryNames;
    bool SourceElsewhere;  // the source on /dev/shm, the target in /tmp
};

void PrintTo(const Way& way, std::ostream* stream) { *stream << way.Name; }

class FileCopyTest : public testing::TemporaryDrives, public ::testing::WithParamInterface<Way> {
  protected:
    void SetUp() override {
        TemporaryDrives::SetUp();
        if (GetParam().SourceElsewhere) {
            char pattern[] = "/dev/shm/calculex-copy-XXXXXX";
            if (!fs::is_directory("/dev/shm") || mkdtemp(pattern) == nullptr)
                GTEST_SKIP() << "no /dev/shm";
            elsewhere = pattern;
            source = elsewhere;
        } else {
            source = Folder("source");
        }
        target = Folder("target");
        UseTemporaryNamesOnly(GetParam().TemporaryNames);
        ASSERT_EQ(OpenHandle(source, sourceHandle), 0);
        ASSERT_EQ(OpenHandle(target, targetHandle), 0);
    }
    void TearDown() override {
        UseTemporaryNamesOnly(false);
        CloseDirectory(sourceHandle);
        CloseDirectory(targetHandle);
        std::error_code ignored;
        if (!elsewhere.empty()) fs::remove_all(elsewhere, ignored);
        TemporaryDrives::TearDown();
    }

    static int OpenHandle(const std::string& path, DirectoryHandle& handle) {
        handle.Descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return handle.Descriptor < 0 ? errno : 0;
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) return 0;
        return status.st_mode & 07777;
    }
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Copies one file to its end; "" when it was copied, "-" when it was
    // left out, otherwise the reason.
    std::string Copy(const std::string& name) {
        FileCopyJob copy;
        switch (StartFileCopy(sourceHandle, targetHandle, name, copy)) {
            case CopyStart::LeftOut:
                return "-";
            case CopyStart::Failed:
                return copy.Reason;
            case CopyStart::Started:
                break;
        }
        while (!copy.Done) {
            if (!CopyFilePart(copy)) return copy.Reason;
        }
        return FinishFileCopy(copy) ? "" : copy.Reason;
    }

    // Every entry of the source, in order, with what Copy said.
    std::vector<std::pair<std::string, std::string>> CopyAll() {
        std::vector<std::string> names;
        EXPECT_EQ(ListDirectory(sourceHandle, names), 0);
        std::vector<std::pair<std::string, std::string>> outcomes;
        for (const std::string& name : names) outcomes.emplace_back(name, Copy(name));
        return outcomes;
    }

    std::string source, target, elsewhere;
    DirectoryHandle sourceHandle, targetHandle;
};

using Outcomes = std::vector<std::pair<std::string, std::string>>;

TEST_P(FileCopyTest, CopiesEveryRegularFileWithItsContentsAndMode) {
    std::string binary(3'500'000, '\0');  // more than one part
    for (std::size_t index = 0; index < binary.size(); ++index)
        binary[index] = static_cast<char>(index * 7);
    WriteFile(source + "/program", binary, 0755);
    WriteFile(source + "/private", "secret", 0600);
    WriteFile(source + "/readonly", "fixed", 0444);
    WriteFile(source + "/empty", "", 0640);
    fs::create_directories(source + "/subfolder");
    WriteFile(source + "/subfolder/inside", "left out");
    WriteFile(folder + "/outside", "through a link", 0644);
    fs::create_symlink(folder + "/outside", source + "/linked");

    EXPECT_EQ(CopyAll(), (Outcomes{{"empty", ""},
                                   {"linked", ""},
                                   {"private", ""},
                                   {"program", ""},
                                   {"readonly", ""},
                                   {"subfolder", "-"}}));
    for (const std::string name : {"empty", "linked", "private", "program", "readonly"}) {
        EXPECT_EQ(ReadFile(target + "/" + name), ReadFile(source + "/" + name)) << name;
    }
    EXPECT_EQ(ModeOf(target + "/program"), 0755u);
    EXPECT_EQ(ModeOf(target + "/private"), 0600u);
    EXPECT_EQ(ModeOf(target + "/readonly"), 0444u);
    EXPECT_EQ(ModeOf(target + "/empty"), 0640u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target + "/linked")));
    EXPECT_EQ(Entries(target),
              (std::vector<std::string>{"empty", "linked", "private", "program", "readonly"}));
}

TEST_P(FileCopyTest, ReportsWhatCannotBeCopiedAndLeavesNothingOfIt) {
    WriteFile(source + "/a-good", "fine");
    fs::create_symlink(folder + "/nowhere", source + "/b-dangling");
    ASSERT_EQ(mkfifo((source + "/c-pipe").c_str(), 0644), 0);
    WriteFile(source + "/d-good", "fine too");
    EXPECT_EQ(CopyAll(), (Outcomes{{"a-good", ""},
                                   {"b-dangling", "No such file or directory"},
                                   {"c-pipe", "not a regular file"},
                                   {"d-good", ""}}));
    EXPECT_EQ(Entries(target), (std::vector<std::string>{"a-good", "d-good"}));
}

TEST_P(FileCopyTest, NeverWritesThroughOrReplacesWhatIsInTheTarget) {
    WriteFile(source + "/kept", "new contents");
    WriteFile(source + "/planted", "new contents");
    WriteFile(source + "/late", "new contents");
    WriteFile(target + "/kept", "old contents", 0600);
    WriteFile(folder + "/victim", "must stay", 0644);
    fs::create_symlink(folder + "/victim", target + "/planted");
    EXPECT_EQ(Copy("kept"), "File exists");
    EXPECT_EQ(Copy("planted"), "File exists");
    // A name that turns up while the copy runs is not replaced either.
    FileCopyJob copy;
    ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "late", copy), CopyStart::Started);
    while (!copy.Done) ASSERT_TRUE(CopyFilePart(copy));
    fs::create_symlink(folder + "/victim", target + "/late");
    EXPECT_FALSE(FinishFileCopy(copy));
    EXPECT_EQ(copy.Reason, "File exists");

    EXPECT_EQ(ReadFile(target + "/kept"), "old contents");
    EXPECT_EQ(ModeOf(target + "/kept"), 0600u);
    EXPECT_EQ(ReadFile(folder + "/victim"), "must stay");
    EXPECT_TRUE(fs::is_symlink(target + "/planted"));
    EXPECT_EQ(Entries(target), (std::vector<std::string>{"kept", "late", "planted"}));
}

TEST_P(FileCopyTest, AnUnfinishedCopyHasNoNameAndLeavesNothing) {
    WriteFile(source + "/large", std::string(5'000'000, 'x'), 0755);
    for (const bool finishedParts : {false, true}) {
        FileCopyJob copy;
        ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "large", copy), CopyStart::Started);
        std::uint64_t before = copy.Position;
        ASSERT_TRUE(CopyFilePart(copy));
        EXPECT_GT(copy.Position, before);
        EXPECT_LT(copy.Position, copy.Size);  // one part is not the file
        if (finishedParts) {
            while (!copy.Done) ASSERT_TRUE(CopyFilePart(copy));
        }
        // Nothing under the real name, and at most a temporary one.
        for (const std::string& name : Entries(target))
            EXPECT_EQ(name.rfind(".copying-", 0), 0u) << name;
        AbandonFileCopy(copy);
        EXPECT_EQ(Entries(target), std::vector<std::string>{});
    }
    {
        // Dropped with the job too, as when a run ends while it copies.
        FileCopyJob copy;
        ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "large", copy), CopyStart::Started);
        ASSERT_TRUE(CopyFilePart(copy));
    }
    EXPECT_EQ(Entries(target), std::vector<std::string>{});
    {
        // Dropped for a program that ends next: the name goes at once.
        FileCopyJob copy;
        ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "large", copy), CopyStart::Started);
        ASSERT_TRUE(CopyFilePart(copy));
        AbandonFileCopyAtEnd(copy);
        EXPECT_EQ(copy.Output, -1);
        EXPECT_EQ(Entries(target), std::vector<std::string>{});
    }
}

TEST_P(FileCopyTest, HolesStayHoles) {
    // Data at the start, in the middle and just before a hole at the end.
    constexpr off_t Size = off_t{64} << 20;
    const std::string path = source + "/sparse";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, Size), 0);
    const std::string data(100'000, 'd');
    const off_t places[] = {0, Size / 2 + 12345, Size - (off_t{3} << 20)};
    for (const off_t at : places) {
        ASSERT_EQ(pwrite(file, data.data(), data.size(), at), static_cast<ssize_t>(data.size()));
    }
    close(file);
    EXPECT_EQ(Copy("sparse"), "");
    struct stat original {
    }, copied{};
    ASSERT_EQ(stat(path.c_str(), &original), 0);
    ASSERT_EQ(stat((target + "/sparse").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_size, Size);
    // No more blocks than the data takes, give or take the file system's
    // own rounding; written out, the file would take 128 Ki blocks.
    EXPECT_LE(copied.st_blocks, original.st_blocks + 2048) << original.st_blocks;
    // The data where it was, with a byte of hole on either side; the holes
    // read as zeros whatever else.
    const int copy = open((target + "/sparse").c_str(), O_RDONLY);
    for (const off_t at : places) {
        std::string read(data.size() + 2, 'x');
        const off_t from = at == 0 ? 0 : at - 1;
        ASSERT_EQ(pread(copy, read.data(), read.size(), from), static_cast<ssize_t>(read.size()));
        const std::string expected =
            (at == 0 ? "" : std::string(1, '\0')) + data + std::string(at == 0 ? 2 : 1, '\0');
        EXPECT_TRUE(read == expected) << at;
    }
    close(copy);
}

TEST_P(FileCopyTest, OnlyTheSizeAtOpeningIsCopied) {
    const std::string first(3'000'000, 'a');
    WriteFile(source + "/growing", first);
    WriteFile(source + "/shrinking", std::string(3'000'000, 'b'));
    {
        // Grows while it is copied: the copy stops at the size it had.
        FileCopyJob copy;
        ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "growing", copy), CopyStart::Started);
        ASSERT_TRUE(CopyFilePart(copy));
        std::ofstream(source + "/growing", std::ios::app) << std::string(5'000'000, 'z');
        while (!copy.Done) ASSERT_TRUE(CopyFilePart(copy));
        EXPECT_TRUE(FinishFileCopy(copy)) << copy.Reason;
        EXPECT_EQ(ReadFile(target + "/growing"), first);
    }
    {
        // Becomes shorter: no copy at all rather than a false one.
        FileCopyJob copy;
        ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "shrinking", copy), CopyStart::Started);
        ASSERT_TRUE(CopyFilePart(copy));
        ASSERT_EQ(truncate((source + "/shrinking").c_str(), 1'500'000), 0);
        bool ok = true;
        while (ok && !copy.Done) ok = CopyFilePart(copy);
        if (ok) ok = FinishFileCopy(copy);
        EXPECT_FALSE(ok);
        EXPECT_EQ(copy.Reason, "it changed while it was copied");
        EXPECT_FALSE(fs::exists(target + "/shrinking"));
    }
}

TEST_P(FileCopyTest, AnUnreadableSourceIsReported) {
    DirectoryHandle closed;
    std::vector<std::string> names;
    EXPECT_NE(ListDirectory(closed, names), 0);
    FileCopyJob copy;
    EXPECT_EQ(StartFileCopy(closed, targetHandle, "anything", copy), CopyStart::Failed);
    EXPECT_EQ(copy.Reason, "Bad file descriptor");
    // A source directory removed under the installer lists nothing.
    WriteFile(source + "/file", "x");
    fs::remove_all(source);
    EXPECT_EQ(ListDirectory(sourceHandle, names), 0);
    EXPECT_TRUE(names.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, FileCopyTest,
                         ::testing::Values(Way{"Unnamed", false, false},
                                           Way{"TemporaryName", true, false},
                                           Way{"UnnamedFromElsewhere", false, true},
                                           Way{"TemporaryNameFromElsewhere", true, true}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.Name);
                         });

using RemoveTest = testing::TemporaryDrives;

TEST_F(RemoveTest, RemoveDirectoryFileRemovesOneFile) {
    const std::string target = Folder("target");
    DirectoryHandle handle;
    handle.Descriptor = open(target.c_str(), O_RDONLY | O_DIRECTORY);
    WriteFile(target + "/install", "x");
    Folder("target/folder");
    EXPECT_EQ(RemoveDirectoryFile(handle, "install"), 0);
    EXPECT_FALSE(fs::exists(target + "/install"));
    EXPECT_NE(RemoveDirectoryFile(handle, "install"), 0);
    EXPECT_NE(RemoveDirectoryFile(handle, "folder"), 0);
    EXPECT_TRUE(fs::is_directory(target + "/folder"));
    EXPECT_EQ(SyncDirectory(handle), 0);
    CloseDirectory(handle);
}

TEST_P(FileCopyTest, TheRunningProgramsFileIsKnownByWhatItIsNotItsName) {
    // The program reached through a link under another name, beside a
    // file that only bears the program's name.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    fs::create_symlink(program, source + "/setup");
    WriteFile(source + "/" + program.filename().string(), "a script of the user's", 0755);
    for (const auto& [name, isProgram] :
         {std::pair{std::string("setup"), true}, std::pair{program.filename().string(), false}}) {
        FileCopyJob copy;
        ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, name, copy), CopyStart::Started);
        while (!copy.Done) ASSERT_TRUE(CopyFilePart(copy));
        ASSERT_TRUE(FinishFileCopy(copy)) << copy.Reason;
        EXPECT_EQ(CopiesRunningProgram(copy), isProgram) << name;
    }
}

TEST_P(FileCopyTest, OnlyUnfinishedCopiesThatNoCopyHoldsAreRemoved) {
    // What a killed run left; what looks like it but is not; and, where
    // copies have temporary names, the copy of a run still at work.
    WriteFile(target + "/.copying-0123456789ab", "half a file", 0600);
    WriteFile(target + "/.copying-notours", "the user's", 0600);
    WriteFile(target + "/.copying-0123456789abc", "the user's", 0600);
    fs::create_directory(target + "/.copying-aaaaaaaaaaaa");
    WriteFile(folder + "/victim", "must stay", 0644);
    fs::create_symlink(folder + "/victim", target + "/.copying-bbbbbbbbbbbb");
    WriteFile(source + "/large", std::string(3'000'000, 'l'));
    FileCopyJob working;
    ASSERT_EQ(StartFileCopy(sourceHandle, targetHandle, "large", working), CopyStart::Started);
    ASSERT_TRUE(CopyFilePart(working));
    std::vector<std::string> kept = {".copying-0123456789abc", ".copying-aaaaaaaaaaaa",
                                     ".copying-bbbbbbbbbbbb", ".copying-notours"};
    if (!working.TemporaryName.empty()) kept.push_back(working.TemporaryName);
    std::sort(kept.begin(), kept.end());

    EXPECT_EQ(RemoveUnfinishedCopies(targetHandle), 1);
    EXPECT_EQ(Entries(target), kept);
    EXPECT_EQ(ReadFile(folder + "/victim"), "must stay");
    // The copy at work finishes as if nothing had happened.
    while (!working.Done) ASSERT_TRUE(CopyFilePart(working));
    EXPECT_TRUE(FinishFileCopy(working)) << working.Reason;
    EXPECT_EQ(ReadFile(target + "/large"), ReadFile(source + "/large"));
}

}  // namespace
}  // namespace calculex::platform
