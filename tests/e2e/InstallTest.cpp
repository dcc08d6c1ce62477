// SPDX-License-Identifier: MIT
// The real installer in a pseudo-terminal, its drives mapped to temporary
// folders through CALCULEX_DRIVES: whole runs from a root and from a
// subdirectory, the refusal, the drive prompt's answers, Ctrl-C at the
// waits and during the copy, the waits' cost while nobody types, SIGTERM
// during the copy, a source that goes away or is moved, two drives on one
// folder, a directory swapped in, sparse and growing files, hostile names
// and files that cannot be copied; and the other ways a run can end: the
// terminal closed during the copy, a stop during a file's fsync or in the
// pause before the copy, a run killed outright and the run after it, an
// unreadable source, korvo removed before the copy, and the installer
// started under another name beside a user's own file named install.
// LD_PRELOAD shims (e2e/shims) give the installer what this machine lacks:
// no unnamed files, a slow disk, a slow fsync, a folder it may not read.
// The installer draws on the terminal's alternate screen; what a test reads
// after the end is the shell's screen, where every end but a successful one
// leaves the last screen's rows: below the shell's lines, in their colours,
// before a run-time stop's message, and only once with CALCULEX_KEEP_SCREEN.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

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

// What the process has used so far: processor time in clock ticks and
// the times it gave up the processor to wait.
struct ProcessUse {
    long Ticks = 0;
    long Waits = 0;
};

ProcessUse UseOf(pid_t process) {
    ProcessUse use;
    const std::string stat = ReadFile("/proc/" + std::to_string(process) + "/stat");
    // utime and stime are the 14th and 15th fields; the name before them
    // is in parentheses and may hold blanks.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) use.Ticks += std::stol(field);
    }
    std::istringstream status(ReadFile("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) use.Waits = std::stol(line.substr(24));
    }
    return use;
}

// Waits a few seconds while the program waits for a key, and expects it to
// have used next to nothing meanwhile.
void ExpectIdle(Session& session) {
    session.WaitForQuiet(std::chrono::milliseconds(300));
    const ProcessUse before = UseOf(session.ProcessId());
    session.Pump(std::chrono::milliseconds(3000));
    const ProcessUse after = UseOf(session.ProcessId());
    EXPECT_LE(after.Ticks - before.Ticks, 2);
    EXPECT_LE(after.Waits - before.Waits, 10);
}

// True when the program holds a file of that name open.
bool HoldsOpen(pid_t process, const std::string& path) {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        if (fs::read_symlink(entry.path(), error).string() == path) return true;
    }
    return false;
}

// A file of real data (no holes), written in steps of 1 MiB.
void WriteData(const std::string& path, std::size_t mebibytes) {
    std::string block(1 << 20, 'x');
    for (std::size_t index = 0; index < block.size(); ++index)
        block[index] = static_cast<char>('a' + index % 23);
    std::ofstream file(path, std::ios::binary);
    for (std::size_t count = 0; count < mebibytes; ++count)
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
}

std::uint64_t FreeBytes(const std::string& path) {
    struct statvfs status {};
    if (statvfs(path.c_str(), &status) != 0) return 0;
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

// The installer waits for a key without reading it (the banner, the
// refusal): the terminal then turns Ctrl-C into an interrupt, so that every
// other key typed stays in its queue. A key typed before the wait is in
// force may be read.
bool WaitsForAKey(const Session& session) {
    // The stty -g form: input, output, control and local modes first.
    unsigned input = 0, output = 0, control = 0, local = 0;
    return std::sscanf(session.SettingsNow().c_str(), "%x:%x:%x:%x", &input, &output, &control,
                       &local) == 4 &&
           (local & ISIG) != 0;
}

bool ScreenHas(const Session& session, std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
        if (session.Row(row).find(text) != std::string::npos) return true;
    }
    return false;
}

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

Environment With(Environment environment, const std::string& name, const std::string& value) {
    environment.emplace_back(name, value);
    return environment;
}

// The row that starts with the text, or "".
std::string RowStarting(const Session& session, std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
        if (session.Row(row).rfind(text, 0) == 0) return session.Row(row);
    }
    return "";
}

// Waits until the file's name shows how far its copy has come.
bool WaitForProgress(Session& session, const std::string& name) {
    return session.WaitUntil(
        [&] {
            const std::string row = RowStarting(session, name + "  ");
            return !row.empty() && row.back() == '%';
        },
        Slow);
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

    // A: the given folder, C: the target; D: nothing, or the given folder.
    void MapDrives(const std::string& a, const std::string& d = "") {
        const std::string setting = "A=" + EscapedDrivePath(a) +
                                    ";C=" + EscapedDrivePath(root + "/c") +
                                    ";D=" + EscapedDrivePath(d);
        setenv("CALCULEX_DRIVES", setting.c_str(), 1);
    }

    // Fills the folder as a distribution folder: the installer itself, the
    // documentation files and the programs found beside it in the build.
    void MakeDistribution(const std::string& folder) {
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(DistributionFolder())) {
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
        }
        WriteFile(folder + "/private.dat", std::string(70000, '\x01') + "end",
                  fs::perms::owner_read | fs::perms::owner_write);
    }

    // The installer on an empty shell's screen: the rows of its last screen
    // land there after the end where they stood on its own.
    Session Start(const std::string& folder, const Environment& environment = {},
                  const std::string& program = "install") {
        return Session::Start({.Program = folder + "/" + program,
                               .WorkingDirectory = folder,
                               .Environment = environment});
    }

    // The korvo of drive C, and what is in it.
    std::string Korvo() const { return root + "/c/korvo"; }
    std::vector<std::string> KorvoEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Korvo()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string CurrentDirectoryOf(const Session& session) {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(session.ProcessId()) + "/cwd", error)
            .string();
    }

    // The banner, then ENTER; waits for the drive prompt.
    static void PassBannerAndSource(Session& session, const std::string& shownSource) {
        ASSERT_TRUE(
            session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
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
    // mode, but the installer, which is gone. (A file larger than 64 MiB
    // only by its size: the test that makes one looks at it itself.)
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
            if (entry.file_size() > (64u << 20)) {
                EXPECT_EQ(fs::file_size(copy), entry.file_size()) << name;
            } else {
                EXPECT_EQ(ReadFile(copy), ReadFile(entry.path().string())) << name;
            }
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
    // A successful end leaves the shell's screen as it was.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << row;
    ExpectTerminalAsFound(session, end);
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
    WriteFile(root + "/c/korvo/mine.txt", "my material",
              fs::perms::owner_read | fs::perms::owner_write);
    const char* refusal[] = {"A KORVO subdirectory has been detected on this drive.",
                             "This program will not overwrite your material.",
                             "Please change the name of the subdirectory and start again.",
                             "Resetting original drive...",
                             "Terminating installation...",
                             "Press <ENTER> to continue"};
    // On the alternate screen, and with the last screen kept where it is.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "CALCULEX_KEEP_SCREEN" : "the alternate screen");
        Session session =
            Start(source, kept ? Environment{{"CALCULEX_KEEP_SCREEN", "1"}} : Environment{});
        PassBannerAndSource(session, "A:\\");
        session.Type("C\r");
        ASSERT_TRUE(session.WaitForText(6, "Press <ENTER> to continue"));
        for (int row = 1; row <= 6; ++row) EXPECT_EQ(session.Row(row), refusal[row - 1]);
        ASSERT_TRUE(session.WaitUntil([&] { return WaitsForAKey(session); }));
        EXPECT_TRUE(session.Running());
        session.Type("x");
        const ProgramEnd end = session.WaitForEnd();
        EXPECT_EQ(end.ExitCode, 1);
        EXPECT_EQ(end.StandardOutput, "");
        // The key is left for whatever reads the terminal next.
        EXPECT_EQ(session.UnreadInput(), "x");
        // The refusal stays to be read, once, and the shell goes on below it.
        EXPECT_EQ(session.AllBytes().find("\x1b[?1049h") == std::string::npos, kept);
        for (int row = 1; row <= 6; ++row) EXPECT_EQ(session.Row(row), refusal[row - 1]);
        for (int row = 7; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << row;
        EXPECT_EQ(session.CursorRow(), 7);
        EXPECT_EQ(session.CursorColumn(), 1);
        ExpectTerminalAsFound(session, end);
        EXPECT_EQ(ReadFile(root + "/c/korvo/mine.txt"), "my material");
        EXPECT_EQ(std::distance(fs::directory_iterator(root + "/c/korvo"), {}), 1);
    }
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
        ASSERT_TRUE(session.WaitUntil([&] { return session.Row(answer.Row).empty(); }, 5000ms))
            << answer.Keys;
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

// The two waits for any key: the first screen and the refusal.
struct KeyWait {
    const char* Name;
    bool Refusal;
};

void PrintTo(const KeyWait& wait, std::ostream* stream) { *stream << wait.Name; }

class KeyWaitTest : public InstallTest, public ::testing::WithParamInterface<KeyWait> {};

TEST_P(KeyWaitTest, CostsNothingAndCtrlCEndsWith255LeavingNothingToRead) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    if (GetParam().Refusal) fs::create_directories(root + "/c/korvo");
    Session session = Start(source);
    if (GetParam().Refusal) {
        PassBannerAndSource(session, "A:\\");
        session.Type("C\r");
        ASSERT_TRUE(session.WaitForText(6, "Press <ENTER> to continue"));
    } else {
        ASSERT_TRUE(
            session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    }
    ExpectIdle(session);
    session.Type("\x03");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 255);
    EXPECT_EQ(end.StandardOutput, "");
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_TRUE(session.WaitForText(GetParam().Refusal ? 7 : 10, "^C", 1000ms));
    EXPECT_TRUE(session.CursorVisible());
    EXPECT_EQ(session.UnreadInput(), "");
    // Nothing made, and an existing korvo left as it was.
    EXPECT_EQ(fs::exists(root + "/c/korvo"), GetParam().Refusal);
    if (GetParam().Refusal) {
        EXPECT_EQ(std::distance(fs::directory_iterator(root + "/c/korvo"), {}), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, KeyWaitTest, ::testing::Values(KeyWait{"TheBanner", false}, KeyWait{"TheRefusal", true}),
    [](const ::testing::TestParamInfo<KeyWait>& info) { return std::string(info.param.Name); });

// The last screen on the shell's screen: below the shell's own lines, in
// the installer's colours up to each row's last character, and the shell
// goes on below it in its own.
TEST_F(InstallTest, TheLastScreenStaysBelowTheShellsLinesInItsColours) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    Session session = Session::Start({.Program = source + "/install",
                                      .WorkingDirectory = source,
                                      .ShellScreen = "$ ./install\r\n"});
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    session.Type("\x03");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 255);
    const std::vector<std::string> rows = {
        "$ ./install",
        "",
        "",
        "",
        "",
        "          H A L V E R N O O K",
        "",
        "          OSTRAKON PROGRAM INSTALLER Version 1.20",
        "",
        "          Press <ENTER> to start installation",
        "          (Press <CTRL-Break> to exit installation at anytime)^C"};
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(session.Row(row), row <= 11 ? rows[row - 1] : "") << row;
    }
    // The banner bright, the title blinking yellow, the rest light grey,
    // all on black; the shell's colours beyond.
    EXPECT_EQ(session.Look(11, 6).Foreground, 15);
    EXPECT_EQ(session.Look(11, 8).Foreground, 14);
    EXPECT_TRUE(session.Look(11, 8).Blink);
    EXPECT_EQ(session.Look(11, 10).Foreground, 7);
    EXPECT_EQ(session.Look(11, 10).Background, 0);
    EXPECT_FALSE(session.Look(11, 10).Blink);
    EXPECT_EQ(session.Look(60, 8).Background, -1);
    EXPECT_EQ(session.Look(1, 7).Background, -1);
    EXPECT_EQ(session.CursorRow(), 12);
    EXPECT_EQ(session.CursorColumn(), 1);
    ExpectTerminalAsFound(session, end);
}

// A run-time stop's message comes below the last screen's rows, as the
// output of any program on the terminal: here the source folder removed
// while the refusal waits, found gone on the way back to it.
TEST_F(InstallTest, ARunTimeStopsMessageComesBelowTheLastScreen) {
    const std::string source = root + "/a/SETUP";
    MakeDistribution(source);
    fs::create_directories(Korvo());
    Session session = Session::Start(
        {.Program = source + "/install", .WorkingDirectory = source, .OutputToTerminal = true});
    PassBannerAndSource(session, "A:\\SETUP");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(6, "Press <ENTER> to continue"));
    ASSERT_TRUE(session.WaitUntil([&] { return WaitsForAKey(session); }));
    fs::remove_all(source);
    session.Type("x");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 3);
    EXPECT_EQ(session.Row(1), "A KORVO subdirectory has been detected on this drive.");
    EXPECT_EQ(session.Row(6), "Press <ENTER> to continue");
    EXPECT_EQ(session.Row(7).rfind("Runtime error 003 at ", 0), 0u) << session.Row(7);
    EXPECT_EQ(session.Row(7).size(), std::string("Runtime error 003 at 0000:0000.").size());
    EXPECT_EQ(session.CursorRow(), 8);
    ExpectTerminalAsFound(session, end);
}

TEST_F(InstallTest, HostileNamesAreCopiedExactlyAndNothingRuns) {
    // Were any of these names handed to a shell, a file RAN1 .. RAN7 would
    // appear in the installer's current directory (the source or C:\).
    const std::string hostile =
        "dist $(touch RAN1) `touch RAN2`; touch RAN3 \"q\" 'q' * \\ new\nline";
    const std::string source = root + "/a/" + hostile;
    MakeDistribution(source);
    const std::vector<std::string> names = {
        "a b",           "\"quoted\"",    "'single'", "x; touch RAN4",
        "$(touch RAN5)", "`touch RAN6`",  "*",        "*.*",
        "new\nline",     "&& touch RAN7", "|",        "-rf"};
    for (const std::string& name : names)
        WriteFile(source + "/" + name, "contents of " + name, fs::perms::owner_all);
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
        EXPECT_EQ(entry.path().filename().string().rfind("RAN", 0), std::string::npos)
            << entry.path();
    }
}

TEST_F(InstallTest, FailuresStayInViewAtTheEnd) {
    // Forty entries: the distribution, a link to nothing that sorts first
    // and so scrolls away with the list, and thirty more such links.
    const std::string source = root + "/a";
    MakeDistribution(source);
    fs::create_symlink(root + "/nowhere", source + "/0broken.doc");
    std::vector<std::string> failed = {"0broken.doc"};
    for (int index = 0; static_cast<int>(SortedNames(source).size() + failed.size()) < 40;
         ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "link-%02d", index);
        fs::create_symlink(root + "/nowhere", source + "/" + name);
        failed.push_back(name);
    }
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(24, "Press <ENTER> to continue", Slow));
    // Every failure that fits, in order, then how many more there were,
    // below the copy's last row.
    std::vector<std::string> list = {
        "Installation incomplete: some files were not copied or removed."};
    for (int index = 0; index < 20; ++index)
        list.push_back("Cannot copy " + failed[index] + ": No such file or directory");
    list.push_back("and " + std::to_string(failed.size() - 20) + " more");
    list.push_back("Press <ENTER> to continue");
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(session.Row(row), list[row - 2]) << row;
    EXPECT_FALSE(ScreenHas(session, "Finished copying files."));
    session.Type("\r");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 4);
    EXPECT_EQ(end.StandardOutput, "");
    // ENTER's line end scrolled the copy's row away: the whole list stays
    // to be read after the end, its heading first.
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(session.Row(row), list[row - 1]) << row;
    EXPECT_EQ(session.Row(24), "");
    EXPECT_EQ(session.CursorRow(), 24);
    ExpectTerminalAsFound(session, end);
    for (const std::string& name : failed)
        EXPECT_FALSE(fs::exists(fs::symlink_status(root + "/c/korvo/" + name)));
    EXPECT_FALSE(fs::exists(root + "/c/korvo/install"));
    EXPECT_TRUE(fs::exists(root + "/c/korvo/korvo.doc"));
}

TEST_F(InstallTest, TwoDrivesOnOneFolderASwappedDirectoryAndASparseFile) {
    // C and D are the same folder: the drive chosen is the one named. A
    // sparse file of 6 GiB with a little data stays as small on disk. A
    // link put in the place of korvo during the pause, to a directory of
    // someone else, is not written into: the files go into the directory
    // that was made.
    const std::string source = root + "/a";
    MakeDistribution(source);
    {
        const int file = open((source + "/disk.img").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(ftruncate(file, off_t{6} << 30), 0);
        ASSERT_EQ(pwrite(file, "boot", 4, 0), 4);
        ASSERT_EQ(pwrite(file, "middle", 6, off_t{3} << 30), 6);
        close(file);
    }
    MapDrives(source, root + "/c");
    fs::create_directories(root + "/victim");
    Session session = Start(source);
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(8, "( C  D  ):", 7000ms));
    session.Type("D\r");
    ASSERT_TRUE(session.WaitForText(1, "korvo has been made...", 5000ms));
    EXPECT_EQ(session.Row(1), "D:\\korvo has been made...");
    fs::rename(root + "/c/korvo", root + "/c/made");
    fs::create_directory_symlink(root + "/victim", root + "/c/korvo");
    ASSERT_TRUE(
        session.WaitUntil([&] { return ScreenHas(session, "Finished copying files."); }, Slow));
    const ProgramEnd end = session.WaitForEnd(Slow);
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/victim"), {}), 0);
    ExpectInstalled(source, root + "/c/made");
    struct stat original {
    }, copied{};
    ASSERT_EQ(stat((source + "/disk.img").c_str(), &original), 0);
    ASSERT_EQ(stat((root + "/c/made/disk.img").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_size, original.st_size);
    EXPECT_LE(copied.st_blocks, original.st_blocks + 64) << original.st_blocks;
    const int file = open((root + "/c/made/disk.img").c_str(), O_RDONLY);
    char data[7] = {};
    EXPECT_EQ(pread(file, data, 4, 0), 4);
    EXPECT_STREQ(data, "boot");
    EXPECT_EQ(pread(file, data, 6, off_t{3} << 30), 6);
    EXPECT_STREQ(data, "middle");
    close(file);
}

// The source folder removed at a point of the run.
struct SourceGone {
    const char* Name;
    int Point;           // 0 at the banner, 1 at the drive prompt, 2 in the pause before the copy
    bool Moved = false;  // moved away (its name then names nothing) rather than removed
};

void PrintTo(const SourceGone& point, std::ostream* stream) { *stream << point.Name; }

class SourceGoneTest : public InstallTest, public ::testing::WithParamInterface<SourceGone> {};

TEST_P(SourceGoneTest, StopsWith003AndClaimsNothing) {
    const std::string source = root + "/a/SETUP";
    MakeDistribution(source);
    Session session = Start(source);
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    if (GetParam().Point == 0) {
        if (GetParam().Moved) {
            fs::rename(source, source + ".old");
        } else {
            fs::remove_all(source);
        }
    }
    session.Type("\r");
    if (GetParam().Point > 0) {
        ASSERT_TRUE(session.WaitForText(7, "( C  ):", 7000ms));
        if (GetParam().Point == 1) fs::remove_all(source);
        session.Type("C\r");
        if (GetParam().Point == 2) {
            ASSERT_TRUE(session.WaitForText(1, "C:\\korvo has been made...", 5000ms));
            fs::remove_all(source);
        }
    }
    const ProgramEnd end = session.WaitForEnd(Slow);
    EXPECT_EQ(end.ExitCode, 3);
    EXPECT_EQ(end.StandardOutput.rfind("Runtime error 003 at ", 0), 0u) << end.StandardOutput;
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    if (GetParam().Point == 0) {
        EXPECT_FALSE(ScreenHas(session, "Your disk is in drive"));
    }
    EXPECT_FALSE(ScreenHas(session, "Ready to install files..."));
    EXPECT_FALSE(ScreenHas(session, "file(s) copied"));
    // No empty korvo left to stand in the way of the next run.
    EXPECT_FALSE(fs::exists(root + "/c/korvo"));
}

INSTANTIATE_TEST_SUITE_P(
    Points, SourceGoneTest,
    ::testing::Values(SourceGone{"AtTheBanner", 0}, SourceGone{"MovedAtTheBanner", 0, true},
                      SourceGone{"AtTheDrivePrompt", 1}, SourceGone{"InThePauseBeforeTheCopy", 2}),
    [](const ::testing::TestParamInfo<SourceGone>& info) { return std::string(info.param.Name); });

// SIGTERM, or Ctrl-C, in the middle of a large file's copy.
struct CopyStop {
    const char* Name;
    int Signal;  // 0: Ctrl-C typed
};

void PrintTo(const CopyStop& stop, std::ostream* stream) { *stream << stop.Name; }

void SendStop(Session& session, const CopyStop& stop) {
    if (stop.Signal != 0) {
        session.Signal(stop.Signal);
    } else {
        session.Type("\x03");
    }
}

class CopyStopTest : public InstallTest, public ::testing::WithParamInterface<CopyStop> {};

TEST_P(CopyStopTest, EndsPromptlyLeavingOnlyWholeFiles) {
    // Real data, so that copying takes a while: 256 MiB that grows while
    // it is copied, then 512 MiB to be stopped in.
    if (FreeBytes(root) < (std::uint64_t{4} << 30))
        GTEST_SKIP() << "less than 4 GiB free in " << root;
    const std::string source = root + "/a";
    MakeDistribution(source);
    WriteData(source + "/0grow.dat", 256);
    WriteData(source + "/1large.dat", 512);
    const auto grownFrom = fs::file_size(source + "/0grow.dat");
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");

    // Held still while the first file is being copied, it grows.
    ASSERT_TRUE(session.WaitForText(2, "0grow.dat", Slow));
    session.Signal(SIGSTOP);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Stopped(); }));
    const bool caughtGrowing = HoldsOpen(session.ProcessId(), source + "/0grow.dat");
    std::ofstream(source + "/0grow.dat", std::ios::app | std::ios::binary)
        << std::string(3 << 20, 'g');
    session.Signal(SIGCONT);

    // The name, with how far its copy has come, while the large file is copied.
    ASSERT_TRUE(
        session.WaitUntil([&] { return session.Row(3).rfind("1large.dat  ", 0) == 0; }, Slow))
        << session.Row(3);
    EXPECT_EQ(session.Row(3).back(), '%') << session.Row(3);
    session.Signal(SIGSTOP);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Stopped(); }));
    if (!HoldsOpen(session.ProcessId(), source + "/1large.dat")) {
        session.Signal(SIGKILL);
        GTEST_SKIP() << "the copy was too fast to be stopped in";
    }
    SendStop(session, GetParam());
    session.Signal(SIGCONT);
    const ProgramEnd end = session.WaitForEnd();
    ASSERT_FALSE(end.TimedOut);
    if (GetParam().Signal != 0) {
        EXPECT_EQ(end.Signal, GetParam().Signal);
    } else {
        EXPECT_EQ(end.ExitCode, 255);
        EXPECT_EQ(session.Row(6), "^C");
        EXPECT_EQ(session.UnreadInput(), "");
    }
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_EQ(session.Row(3), "1large.dat  stopped, not copied");
    EXPECT_EQ(session.Row(4), "        1 file(s) copied");
    EXPECT_EQ(session.Row(5),
              "Installation stopped at 1large.dat: it and the files after it were not copied.");

    // Only the whole first file, at the size it had when its copy began.
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/c/korvo"), {}), 1);
    ASSERT_TRUE(fs::exists(root + "/c/korvo/0grow.dat"));
    if (caughtGrowing) {
        EXPECT_EQ(fs::file_size(root + "/c/korvo/0grow.dat"), grownFrom);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, CopyStopTest,
                         ::testing::Values(CopyStop{"SIGTERM", SIGTERM}, CopyStop{"CtrlC", 0}),
                         [](const ::testing::TestParamInfo<CopyStop>& info) {
                             return std::string(info.param.Name);
                         });

// A stop in the first file leaves korvo as empty as the run found the
// drive: it is taken away again, so the next run is not refused by it.
TEST_P(CopyStopTest, InTheFirstFileTakesTheEmptyKorvoAway) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    WriteData(source + "/0first.dat", 32);  // first, and some 4 s on the slowed disk
    Session session = Start(source, ShimEnvironment({"SlowCopy"}));
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(WaitForProgress(session, "0first.dat"));
    SendStop(session, GetParam());
    const ProgramEnd end = session.WaitForEnd(Slow);
    ASSERT_FALSE(end.TimedOut);
    if (GetParam().Signal != 0) {
        EXPECT_EQ(end.Signal, GetParam().Signal) << "exit code " << end.ExitCode;
    } else {
        EXPECT_EQ(end.ExitCode, 255);
    }
    EXPECT_EQ(RowStarting(session, "0first.dat"), "0first.dat  stopped, not copied");
    EXPECT_TRUE(ScreenHas(session, "        0 file(s) copied"));
    EXPECT_FALSE(fs::exists(Korvo()));
}

// Closing the terminal's window during the copy, where files cannot be made
// without a name: the same end as a SIGHUP sent with kill.
TEST_F(InstallTest, ClosingTheTerminalDuringTheCopyEndsAsAHangUp) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    WriteData(source + "/zz-large.dat", 32);  // last, and some 4 s on the slowed disk
    Session session = Start(source, ShimEnvironment({"NoUnnamedFiles", "SlowCopy"}));
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(WaitForProgress(session, "zz-large.dat"));
    session.HangUp();
    const ProgramEnd end = session.WaitForEnd(Slow);
    ASSERT_FALSE(end.TimedOut);
    EXPECT_EQ(end.Signal, SIGHUP) << "exit code " << end.ExitCode;
    // The files before it, whole; nothing of it, nor of the installer.
    std::vector<std::string> expected;
    for (const std::string& name : SortedNames(source)) {
        if (name != "install" && name != "zz-large.dat") expected.push_back(name);
    }
    EXPECT_EQ(KorvoEntries(), expected);
    for (const std::string& name : expected)
        EXPECT_EQ(ReadFile(Korvo() + "/" + name), ReadFile(source + "/" + name)) << name;
}

// A stop that comes while the last file is put on disk (its fsync held
// there by the shim): that file is dropped and the installer's copy
// removed, as for a stop in the middle of a file.
class FsyncStopTest : public InstallTest, public ::testing::WithParamInterface<CopyStop> {};

TEST_P(FsyncStopTest, DropsTheFileAndEndsAsDuringTheCopy) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    WriteData(source + "/zz-large.dat", 24);
    const std::string hold = root + "/hold";
    WriteFile(hold, "", fs::perms::owner_read | fs::perms::owner_write);
    Session session =
        Start(source, With(ShimEnvironment({"SlowSync"}), "CALCULEX_SLOW_SYNC_HOLD", hold));
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(hold + ".reached"); }, Slow));
    SendStop(session, GetParam());
    session.Pump(100ms);
    fs::remove(hold);
    const ProgramEnd end = session.WaitForEnd(Slow);
    ASSERT_FALSE(end.TimedOut);
    if (GetParam().Signal != 0) {
        EXPECT_EQ(end.Signal, GetParam().Signal) << "exit code " << end.ExitCode;
    } else {
        EXPECT_EQ(end.ExitCode, 255);
        EXPECT_TRUE(ScreenHas(session, "^C"));
    }
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_EQ(RowStarting(session, "zz-large.dat"), "zz-large.dat  stopped, not copied");
    EXPECT_TRUE(ScreenHas(session,
                          "Installation stopped at zz-large.dat: it and the files after it "
                          "were not copied."));
    std::vector<std::string> expected;
    for (const std::string& name : SortedNames(source)) {
        if (name != "install" && name != "zz-large.dat") expected.push_back(name);
    }
    EXPECT_EQ(KorvoEntries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Stops, FsyncStopTest,
                         ::testing::Values(CopyStop{"SIGTERM", SIGTERM}, CopyStop{"SIGHUP", SIGHUP},
                                           CopyStop{"CtrlC", 0}),
                         [](const ::testing::TestParamInfo<CopyStop>& info) {
                             return std::string(info.param.Name);
                         });

// Ctrl-C or a signal in the four seconds after "... has been made...":
// the empty korvo goes again, so that it does not stand in the way.
class PauseStopTest : public InstallTest, public ::testing::WithParamInterface<CopyStop> {};

TEST_P(PauseStopTest, TakesTheEmptyKorvoAwayAgain) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(1, "C:\\korvo has been made...", 5000ms));
    ASSERT_TRUE(fs::is_directory(Korvo()));
    SendStop(session, GetParam());
    const ProgramEnd end = session.WaitForEnd();
    ASSERT_FALSE(end.TimedOut);
    if (GetParam().Signal != 0) {
        EXPECT_EQ(end.Signal, GetParam().Signal) << "exit code " << end.ExitCode;
    } else {
        EXPECT_EQ(end.ExitCode, 255);
        EXPECT_EQ(session.Row(2), "^C");
    }
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_EQ(session.Row(1), "C:\\korvo has been made...");
    EXPECT_FALSE(ScreenHas(session, "Ready to install files..."));
    EXPECT_FALSE(fs::exists(Korvo()));
}

INSTANTIATE_TEST_SUITE_P(Stops, PauseStopTest,
                         ::testing::Values(CopyStop{"SIGTERM", SIGTERM}, CopyStop{"CtrlC", 0}),
                         [](const ::testing::TestParamInfo<CopyStop>& info) {
                             return std::string(info.param.Name);
                         });

// Killed outright where files cannot be made without a name, a run leaves
// its unfinished copy under a temporary name; the next run, refused by that
// korvo, removes it and says so.
TEST_F(InstallTest, TheRunAfterAKilledOneRemovesTheUnfinishedCopy) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    WriteData(source + "/zz-large.dat", 32);
    {
        Session killed = Start(source, ShimEnvironment({"NoUnnamedFiles", "SlowCopy"}));
        PassBannerAndSource(killed, "A:\\");
        killed.Type("C\r");
        ASSERT_TRUE(WaitForProgress(killed, "zz-large.dat"));
        killed.Signal(SIGKILL);
        ASSERT_EQ(killed.WaitForEnd().Signal, SIGKILL);
    }
    std::vector<std::string> whole;
    for (const std::string& name : KorvoEntries()) {
        if (name.rfind(".copying-", 0) != 0) whole.push_back(name);
    }
    ASSERT_EQ(KorvoEntries().size(), whole.size() + 1);

    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(7, "Press <ENTER> to continue"));
    const std::string removed =
        "Removed 1 unfinished file(s) left in C:\\korvo by an installation cut short.";
    EXPECT_EQ(session.Row(1), removed);
    EXPECT_EQ(session.Row(2), "A KORVO subdirectory has been detected on this drive.");
    ASSERT_TRUE(session.WaitUntil([&] { return WaitsForAKey(session); }));
    session.Type("x");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 1);
    EXPECT_EQ(session.UnreadInput(), "x");
    // Said, and still there to be read after the end.
    EXPECT_EQ(session.Row(1), removed);
    EXPECT_EQ(session.Row(7), "Press <ENTER> to continue");
    EXPECT_EQ(KorvoEntries(), whole);
}

// A source folder that may not be read: said before anything is made.
TEST_F(InstallTest, AnUnreadableSourceIsReportedBeforeKorvoIsMade) {
    const std::string source = root + "/a/SETUP";
    MakeDistribution(source);
    Session session =
        Start(source, With(ShimEnvironment({"Unreadable"}), "CALCULEX_UNREADABLE", source));
    PassBannerAndSource(session, "A:\\SETUP");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(3, "Press <ENTER> to continue"));
    EXPECT_EQ(session.Row(1), "Installation incomplete: some files were not copied or removed.");
    EXPECT_EQ(session.Row(2), "Cannot read A:\\SETUP: Permission denied");
    EXPECT_FALSE(fs::exists(Korvo()));
    session.Type("\r");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 4);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_EQ(session.Row(2), "Cannot read A:\\SETUP: Permission denied");
    EXPECT_FALSE(fs::exists(Korvo()));
}

// korvo removed by someone else during the pause: one reason, and no file
// is tried.
TEST_F(InstallTest, AKorvoRemovedBeforeTheCopyIsSaidOnce) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    Session session = Start(source);
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(session.WaitForText(1, "C:\\korvo has been made...", 5000ms));
    fs::remove_all(Korvo());
    ASSERT_TRUE(session.WaitForText(5, "Press <ENTER> to continue", Slow));
    const char* expected[] = {
        "Ready to install files...", "Cannot copy into C:\\korvo: it has been removed",
        "Installation incomplete: some files were not copied or removed.",
        "Cannot copy into C:\\korvo: it has been removed", "Press <ENTER> to continue"};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(session.Row(row), expected[row - 1]);
    session.Type("\r");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 4);
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(session.Row(row), expected[row - 1]);
    EXPECT_FALSE(fs::exists(Korvo()));
}

// The installer outside the folder, started through a link named setup
// beside a user's own script named install: the copy of the program
// file goes, under whatever name, and the user's file stays.
TEST_F(InstallTest, TheInstallersOwnCopyIsKnownByItsFileNotItsName) {
    const std::string source = root + "/a";
    MakeDistribution(source);
    fs::create_directories(root + "/bin");
    fs::rename(source + "/install", root + "/bin/install");
    WriteFile(source + "/install", "#!/bin/sh\necho my own install script\n", fs::perms::owner_all);
    fs::create_symlink(root + "/bin/install", source + "/setup");
    Session session = Start(source, {}, "setup");
    PassBannerAndSource(session, "A:\\");
    session.Type("C\r");
    ASSERT_TRUE(
        session.WaitUntil([&] { return ScreenHas(session, "Finished copying files."); }, Slow));
    EXPECT_TRUE(ScreenHas(session, "Removing installation file..."));
    const ProgramEnd end = session.WaitForEnd(Slow);
    EXPECT_EQ(end.ExitCode, 0);
    std::vector<std::string> expected;
    for (const std::string& name : SortedNames(source)) {
        if (name != "setup") expected.push_back(name);
    }
    EXPECT_EQ(KorvoEntries(), expected);
    EXPECT_EQ(ReadFile(Korvo() + "/install"), "#!/bin/sh\necho my own install script\n");
}

}  // namespace
}  // namespace calculex::e2e
