// The real installer in a pseudo-terminal, its drives mapped to temporary
// folders through CALCULEX_DRIVES: whole runs from a root and from a
// subdirectory, the refusal, the drive prompt's answers, Ctrl-C, hostile
// names and a file that cannot be copied.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Harness.hpp"

namespace calculex::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto Slow = 20000ms;  // a whole run takes some 14 s of pauses

std::string ReadFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& contents, fs::perms mode) {
    std::ofstream(path, std::ios::binary) << contents;
    fs::permissions(path, mode);
}

std::string EscapedDrivePath(const std::string& path) {
    std::string escaped;
    for (const char character : path) {
        if (character == ';' || character == '\\') escaped += '\\';
        escaped += character;
    }
    return escaped;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::canonical(temporary.Path()).string();
        fs::create_directories(root + "/a");
        fs::create_directories(root + "/c");
        MapDrives(root + "/a");
    }

    void TearDown() override { unsetenv("CALCULEX_DRIVES"); }

    // A: the given folder, C: the target; no other drive from C on.
    void MapDrives(const std::string& a) {
        const std::string setting = "A=" + EscapedDrivePath(a) + ";C=" + EscapedDrivePath(root + "/c") + ";D=";
        setenv("CALCULEX_DRIVES", setting.c_str(), 1);
    }

    // Fills the folder as a distribution folder: the installer itself, the
    // documentation files and the programs found beside it in the build.
    void MakeDistribution(const std::string& folder) {
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(DistributionFolder())) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
        }
        WriteFile(folder + "/private.dat", std::string(70000, '\x01') + "end", fs::perms::owner_read | fs::perms::owner_write);
    }

    Session Start(const std::string& folder) {
        return Session::Start({.Program = folder + "/install", .WorkingDirectory = folder});
    }

    static std::string CurrentDirectoryOf(const Session& session) {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(session.ProcessId()) + "/cwd", error).string();
    }

    // The banner, then ENTER; waits for the drive prompt.
    static void PassBannerAndSource(Session& session, const std::string& shownSource) {
        ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
        session.Type("\r");
        ASSERT_TRUE(session.WaitForText(2, "........"));
        EXPECT_EQ(session.Row(1), "Your disk is in drive " + shownSource);
        ASSERT_TRUE(session.WaitForText(1, "Available Drives"));
        ASSERT_TRUE(session.WaitForText(7, "( C  ):"));
    }

    static void ExpectDriveScreen(const Session& session) {
        EXPECT_EQ(session.Row(1), "Available Drives");
        EXPECT_EQ(session.Row(2).rfind(" Drive C: ", 0), 0u) << session.Row(2);
        EXPECT_NE(session.Row(2).find(" K available"), std::string::npos) << session.Row(2);
        EXPECT_EQ(session.Row(3), "");
        EXPECT_EQ(session.Row(4), "Which drive do you want the program installed on?");
        EXPECT_EQ(session.Row(5), "Enter a drive letter and press <ENTER>");
        EXPECT_EQ(session.Row(6), "(Press <CTRL-Break> to exit installation at anytime)");
        EXPECT_EQ(session.Row(7), "( C  ):");
    }

    // Every file of the source is in korvo, byte for byte and mode for
    // mode, but the installer, which is gone.
    static void ExpectInstalled(const std::string& source, const std::string& korvo) {
        long count = 0;
        for (const auto& entry : fs::directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            const std::string copy = korvo + "/" + name;
            if (name == "install") {
                EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
                continue;
            }
            ++count;
            EXPECT_EQ(ReadFile(copy), ReadFile(entry.path().string())) << name;
            EXPECT_EQ(fs::status(copy).permissions(), entry.status().permissions()) << name;
        }
        EXPECT_GT(count, 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(korvo), {}), count);
    }

    // The screen of the copy, once "Finished copying files." is there.
    static void ExpectCopyScreen(Session& session, const std::vector<std::string>& names) {
        const int last = static_cast<int>(names.size()) + 4;
        ASSERT_TRUE(session.WaitForText(last, "Finished copying files.", Slow));
        EXPECT_EQ(session.Row(1), "Ready to install files...");
        for (std::size_t index = 0; index < names.size(); ++index) {
            EXPECT_EQ(session.Row(static_cast<int>(index) + 2), names[index]);
        }
        char count[32];
        std::snprintf(count, sizeof count, "%9zu file(s) copied", names.size());
        EXPECT_EQ(session.Row(last - 2), count);
        EXPECT_EQ(session.Row(last - 1), "Removing installation file...");
    }

    static std::vector<std::string> SortedNames(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder temporary;
    std::string root;
};

TEST_F(InstallTest, AWholeRunFromTheRootOfA) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    Session session = Start(source);

    // The banner: bright, then the blinking yellow title, then grey.
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    ASSERT_TRUE(session.WaitForText(5, "H A L V E R N O O K"));
    EXPECT_EQ(session.Row(5), "          H A L V E R N O O K");
    EXPECT_EQ(session.Row(7), "          OSTRAKON PROGRAM INSTALLER Version 1.20");
    EXPECT_EQ(session.Row(9), "          Press <ENTER> to start installation");
    const CellLook title = session.Look(11, 7);
    EXPECT_EQ(title.Foreground, 14);
    EXPECT_TRUE(title.Blink);
    EXPECT_EQ(session.Look(11, 9).Foreground, 7);
    EXPECT_FALSE(session.Look(11, 9).Blink);
    EXPECT_FALSE(session.CursorVisible());
    EXPECT_EQ(CurrentDirectoryOf(session), source);

    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(2, "........"));
    EXPECT_EQ(session.Row(1), "Your disk is in drive A:\\");
    ASSERT_TRUE(session.WaitForText(7, "( C  ):"));
    ExpectDriveScreen(session);
    EXPECT_EQ(session.Look(1, 5).Foreground, 14);
    EXPECT_TRUE(session.Look(1, 5).Blink);

    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(1, "C:\\korvo has been made..."));
    EXPECT_EQ(session.Row(1), "C:\\korvo has been made...");
    EXPECT_EQ(CurrentDirectoryOf(session), root + "/c");
    ExpectCopyScreen(session, SortedNames(source));

    const ProgramEnd end = session.WaitForEnd(Slow);
    ASSERT_FALSE(end.TimedOut);
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.StandardOutput, "");
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    ExpectInstalled(source, root + "/c/korvo");
}

TEST_F(InstallTest, AWholeRunFromASubdirectory) {
    const std::string source = root + "/a/SETUP";
    MakeDistribution(source);
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\SETUP");
    EXPECT_EQ(session.Row(1), "Available Drives");
    session.Type("c\r");  // lower case is taken as C
    ASSERT_TRUE(session.WaitForText(1, "C:\\korvo has been made..."));
    ExpectCopyScreen(session, SortedNames(source));
    const ProgramEnd end = session.WaitForEnd(Slow);
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    ExpectInstalled(source, root + "/c/korvo");
}

TEST_F(InstallTest, AnExistingKorvoIsRefusedAndAnyKeyEnds) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    fs::create_directories(root + "/c/korvo");
    WriteFile(root + "/c/korvo/mine.txt", "my material", fs::perms::owner_read | fs::perms::owner_write);
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(6, "Press <ENTER> to continue"));
    const char* refusal[] = {"A KORVO subdirectory has been detected on this drive.",
                             "This program will not overwrite your material.",
                             "Please change the name of the subdirectory and start again.",
                             "Resetting original drive...",
                             "Terminating installation...",
                             "Press <ENTER> to continue"};
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(session.Row(row), refusal[row - 1]);
    session.WaitForQuiet(300ms);
    EXPECT_TRUE(session.Running());
    session.Type("x");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 1);
    EXPECT_EQ(end.StandardOutput, "");
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    // The screen is left as it was.
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(session.Row(row), refusal[row - 1]);
    EXPECT_EQ(ReadFile(root + "/c/korvo/mine.txt"), "my material");
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/c/korvo"), {}), 1);
}

TEST_F(InstallTest, RefusedAnswersAtTheDrivePrompt) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    // A letter not offered; a digit; then an empty answer, which needs a
    // second line, so that the message comes a row lower.
    struct Answer {
        std::string_view Keys;
        int Row;
    };
    for (const Answer answer : {Answer{"E\r", 8}, Answer{"7\r", 8}, Answer{"\rzzz\r", 9}}) {
        session.Type(answer.Keys);
        ASSERT_TRUE(session.WaitForText(answer.Row, "Invalid drive request...")) << answer.Keys;
        EXPECT_EQ(session.Row(answer.Row), "Invalid drive request...");
        // Two seconds later the screen is drawn anew.
        ASSERT_TRUE(session.WaitUntil([&] { return session.Row(answer.Row).empty(); }, 5000ms)) << answer.Keys;
        ASSERT_TRUE(session.WaitForText(7, "( C  ):"));
        session.WaitForQuiet(100ms);
        ExpectDriveScreen(session);
    }
    session.Type("\x03");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 255);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_FALSE(fs::exists(root + "/c/korvo"));
}

TEST_F(InstallTest, CtrlCAtTheBannerEndsWith255) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    Session session = Start(source);
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    session.Type("\x03");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 255);
    EXPECT_EQ(end.StandardOutput, "");
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_TRUE(session.WaitForText(10, "^C", 1000ms));
    EXPECT_TRUE(session.CursorVisible());
    EXPECT_FALSE(fs::exists(root + "/c/korvo"));
}

TEST_F(InstallTest, HostileNamesAreCopiedExactlyAndNothingRuns) {
    // Were any of these names handed to a shell, a file RAN1 .. RAN7 would
    // appear in the installer's current directory (the source or C:\).
    const std::string hostile = "dist $(touch RAN1) `touch RAN2`; touch RAN3 \"q\" 'q' * \\ new\nline";
    const std::string source = root + "/a/" + hostile;
    MakeDistribution(source);
    const std::vector<std::string> names = {
        "a b", "\"quoted\"", "'single'", "x; touch RAN4", "$(touch RAN5)", "`touch RAN6`",
        "*",   "*.*",        "new\nline", "&& touch RAN7", "|",            "-rf"};
    for (const std::string& name : names) WriteFile(source + "/" + name, "contents of " + name, fs::perms::owner_all);
    Session session = Start(source);
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(1, "Your disk is in drive A:\\dist $(touch "));
    ASSERT_TRUE(session.WaitForText(7, "( C  ):"));
    session.Type("C\r");
    ASSERT_TRUE(session.WaitUntil(
        [&] {
            for (int row = 1; row <= 25; ++row) {
                if (session.Row(row) == "Finished copying files.") return true;
            }
            return false;
        },
        Slow));
    // Shown with "?" for the newline.
    bool shown = false;
    for (int row = 1; row <= 25; ++row) shown = shown || session.Row(row) == "new?line";
    EXPECT_TRUE(shown);
    const ProgramEnd end = session.WaitForEnd(Slow);
    EXPECT_EQ(end.ExitCode, 0);
    ExpectInstalled(source, root + "/c/korvo");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        EXPECT_EQ(entry.path().filename().string().rfind("RAN", 0), std::string::npos) << entry.path();
    }
}

TEST_F(InstallTest, AFileThatCannotBeCopiedIsReported) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    // A link to nothing: even root cannot read it.
    fs::create_symlink(root + "/nowhere", source + "/broken.doc");
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitUntil(
        [&] {
            for (int row = 1; row <= 25; ++row) {
                if (session.Row(row) == "Press <ENTER> to continue") return true;
            }
            return false;
        },
        Slow));
    bool reported = false;
    bool finished = false;
    for (int row = 1; row <= 25; ++row) {
        reported = reported || session.Row(row) == "Cannot copy broken.doc: No such file or directory";
        finished = finished || session.Row(row) == "Finished copying files.";
    }
    EXPECT_TRUE(reported);
    EXPECT_FALSE(finished);
    session.Type("\r");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 4);
    EXPECT_EQ(end.StandardOutput, "");
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_FALSE(fs::exists(fs::symlink_status(root + "/c/korvo/broken.doc")));
    EXPECT_FALSE(fs::exists(root + "/c/korvo/install"));
    EXPECT_TRUE(fs::exists(root + "/c/korvo/korvo.doc"));
}

}  // namespace
}  // namespace calculex::e2e
