// SPDX-License-Identifier: MIT
// funcshow on the real terminal: its welcome screen and colours as a
// terminal shows them, keys at the menu, and every way out leaving the
// terminal as it was found.

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int PromptRow = 22;
constexpr std::string_view Prompt = "         Your choice please:";

Session StartFuncShow(const std::string& folder = {}) {
    Session session = Session::Start(Options{.Program = "funcshow", .WorkingDirectory = folder});
    EXPECT_TRUE(session.WaitForText(PromptRow, Prompt)) << session.Row(PromptRow);
    return session;
}

void ExpectLook(const Session& session, int column, int row, std::string_view text, int foreground,
                int background, bool blink) {
    const CellLook look = session.Look(column, row);
    EXPECT_EQ(look.Text, text) << "column " << column << ", row " << row;
    EXPECT_EQ(look.Foreground, foreground) << "column " << column << ", row " << row;
    EXPECT_EQ(look.Background, background) << "column " << column << ", row " << row;
    EXPECT_EQ(look.Blink, blink) << "column " << column << ", row " << row;
}

TEST(FuncShow, WelcomeScreenAndMenuInTheirColours) {
    Session session = StartFuncShow();
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(session.Row(row), "") << row;
    EXPECT_EQ(session.Row(5), "         H A L V E R N O O K");
    EXPECT_EQ(session.Row(6), "         Welcome to CALCULEX!  (TM) Version 1.00 1993");
    EXPECT_EQ(session.Row(7), "");
    EXPECT_EQ(session.Row(8), "         1 - Arc Cosine");
    EXPECT_EQ(session.Row(17), "         A - Hyperbolic Tangent");
    EXPECT_EQ(session.Row(20), "         Q - Quit the FUNCSHOW program");
    EXPECT_EQ(session.Row(21), "");
    EXPECT_EQ(session.Row(PromptRow), Prompt);

    constexpr int Yellow = 14, Blue = 1, White = 15, Red = 4, LightCyan = 11;
    ExpectLook(session, 10, 5, "H", White, Blue, false);
    ExpectLook(session, 28, 5, "K", White, Blue, false);
    ExpectLook(session, 1, 6, " ", White, Blue, false);
    ExpectLook(session, 10, 6, "W", White, Blue, false);
    ExpectLook(session, 21, 6, "C", Red, Blue, true);
    ExpectLook(session, 29, 6, "!", Red, Blue, true);
    ExpectLook(session, 30, 6, " ", LightCyan, Blue, false);
    ExpectLook(session, 32, 6, "(", LightCyan, Blue, false);
    ExpectLook(session, 10, 8, "1", Yellow, Blue, false);
    ExpectLook(session, 10, 20, "Q", Yellow, Blue, false);
    ExpectLook(session, 80, 25, " ", Yellow, Blue, false);
    EXPECT_FALSE(session.CursorVisible());

    session.Type("q");
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

// Each pass of the menu clears the screen and slides the banner in again:
// the menu rows are gone while it slides.
void ExpectRedrawAfter(Session& session, std::string_view key) {
    session.Type(key);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Row(8).empty(); }, 5000ms)) << "no redraw";
    ASSERT_TRUE(session.WaitForText(PromptRow, Prompt));
    EXPECT_EQ(session.Row(5), "         H A L V E R N O O K");
    EXPECT_EQ(session.Row(8), "         1 - Arc Cosine");
}

TEST(FuncShow, AnUnlistedKeyAndCtrlCRedrawTheMenuAndTheProgramGoesOn) {
    Session session = StartFuncShow();
    ExpectRedrawAfter(session, "x");
    ExpectRedrawAfter(session, "\x03");  // break check is off in the demos
    EXPECT_TRUE(session.Running());
    session.Type("Q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
}

// The program draws on the terminal's second screen: at its end the
// shell's screen is back as it was, the cursor where the shell left it.
// Kept, the last screen is the program's cleared grey one.
TEST(FuncShow, QuitGivesTheShellItsScreenBackOrKeepsTheLastOne) {
    for (const bool keep : {false, true}) {
        Options options{.Program = "funcshow", .ShellScreen = "$ ls\r\nkorvo.doc\r\n$ "};
        if (keep) options.Environment = {{"CALCULEX_KEEP_SCREEN", "1"}};
        Session session = Session::Start(options);
        ASSERT_TRUE(session.WaitForText(PromptRow, Prompt));
        session.Type("Q");
        const ProgramEnd end = session.WaitForEnd();
        EXPECT_EQ(end.ExitCode, 0);
        EXPECT_EQ(end.StandardOutput, "");
        if (keep) {
            for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << row;
            ExpectLook(session, 1, 1, " ", 7, 0, false);
            ExpectLook(session, 80, 25, " ", 7, 0, false);
            EXPECT_EQ(session.CursorColumn(), 1);
            EXPECT_EQ(session.CursorRow(), 1);
        } else {
            EXPECT_EQ(session.Row(1), "$ ls");
            EXPECT_EQ(session.Row(2), "korvo.doc");
            EXPECT_EQ(session.Row(3), "$");
            for (int row = 4; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << row;
            EXPECT_EQ(session.CursorColumn(), 3);
            EXPECT_EQ(session.CursorRow(), 3);
        }
        ExpectTerminalAsFound(session, end);
    }
}

TEST(FuncShow, KeysTypedWhileTheBannerSlidesWaitForTheMenu) {
    Session session = Session::Start(Options{.Program = "funcshow", .WorkingDirectory = {}});
    ASSERT_TRUE(session.WaitForText(5, "H"));
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    ExpectTerminalAsFound(session, end);
}

TEST(FuncShow, AMissingDocumentationFileStopsWithRunTimeError2) {
    TemporaryFolder empty;
    Session session = StartFuncShow(empty.Path());
    session.Type("T");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 2);
    EXPECT_TRUE(std::regex_match(end.StandardOutput,
                                 std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")))
        << end.StandardOutput;
    ExpectTerminalAsFound(session, end);
}

// How many times the menu's prompt has been drawn: once a pass.
int MenuPasses(const Session& session) {
    const std::string bytes = session.AllBytes();
    int passes = 0;
    for (std::size_t at = bytes.find("Your choice please:"); at != std::string::npos;
         at = bytes.find("Your choice please:", at + 1)) {
        ++passes;
    }
    return passes;
}

// Whatever the terminal sends that is not a key opens no screen: only the
// unlisted key after it redraws the menu, once.
TEST(FuncShow, TerminalReportsAndControlStringsAtTheMenuAreNoKeys) {
    const std::string_view strings[] = {
        "\x1b]52;c;xyz\x1b\\",  // OSC 52, with a "5" inside
        "\x9b"
        "31m",                 // an 8-bit CSI
        "\x1b[M 5!",           // an X10 mouse report
        "\x1b[<0;5;1M",        // an SGR mouse report
        "\x1bP1$r5m\x1b\\",    // a DCS reply
        "\x1b[I\x1b[O",        // focus reports
        "\x1b[200~\x1b[201~",  // bracketed-paste marks
    };
    Session session = StartFuncShow();
    for (std::string_view string : strings) {
        const int passes = MenuPasses(session);
        session.Type(string);
        session.Type("x");
        ASSERT_TRUE(session.WaitUntil([&] { return MenuPasses(session) > passes; }))
            << string.substr(1);
        session.WaitForQuiet(300ms);
        EXPECT_EQ(MenuPasses(session), passes + 1) << string.substr(1);
        EXPECT_EQ(session.Row(PromptRow), Prompt);
        EXPECT_EQ(session.Row(1), "");
    }
    session.Type("q");
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

// Shift-F1 is the PC's extended key 0x54, the code of "T": the menu takes
// the 0 (a redraw), then the "T" (the viewer).
TEST(FuncShow, ShiftF1OpensTheViewer) {
    Session session = StartFuncShow();
    session.Type("\x1b[1;2P");
    ASSERT_TRUE(session.WaitForText(1, "CALCULEX! Kit #1 - the math kit"));
    session.Signal(SIGTERM);
    EXPECT_EQ(session.WaitForEnd().Signal, SIGTERM);
}

// A malformed number stops the program. Its message goes onto the shell's
// screen once that is back, in the shell's colours; with the last screen
// kept, it stands on that screen in the screen's colours. Either way the
// shell gets the terminal back in its own colours.
TEST(FuncShow, TheRunTimeStopMessageStaysReadableAfterTheEnd) {
    const std::regex message("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.");
    for (const bool keep : {false, true}) {
        Options options{
            .Program = "funcshow", .OutputToTerminal = true, .ShellScreen = "$ funcshow\r\n"};
        if (keep) options.Environment = {{"CALCULEX_KEEP_SCREEN", "1"}};
        Session session = Session::Start(options);
        ASSERT_TRUE(session.WaitForText(PromptRow, Prompt));
        session.Type("1");
        ASSERT_TRUE(session.WaitForText(1, "inverse cosine:"));
        session.Type("abc\r");
        const ProgramEnd end = session.WaitForEnd();
        EXPECT_EQ(end.ExitCode, 106);
        if (keep) {
            ASSERT_TRUE(std::regex_match(session.Row(2), message)) << session.Row(2);
            for (int column : {1, 15, 31}) {
                ExpectLook(session, column, 2, std::string(1, session.Row(2)[column - 1]), 14, 1,
                           false);
            }
            EXPECT_EQ(session.Row(1), "Enter a number to determine its inverse cosine: abc");
        } else {
            EXPECT_EQ(session.Row(1), "$ funcshow");
            ASSERT_TRUE(std::regex_match(session.Row(2), message)) << session.Row(2);
            for (int column : {1, 15, 31}) {
                ExpectLook(session, column, 2, std::string(1, session.Row(2)[column - 1]), -1, -1,
                           false);
            }
        }
        EXPECT_EQ(session.CursorRow(), 3);
        EXPECT_EQ(session.CursorColumn(), 1);
        ExpectTerminalAsFound(session, end);
    }
}

// A paste that a stop cuts short goes with the program: nothing of it
// reaches the shell.
TEST(FuncShow, APasteCutShortByARunTimeStopNeverReachesTheShell) {
    Session session = StartFuncShow();
    session.Type("1");
    ASSERT_TRUE(session.WaitForText(1, "inverse cosine:"));
    session.Type("abc\recho INJECTED > file\r");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 106);
    EXPECT_EQ(session.UnreadInput(), "");
    ExpectTerminalAsFound(session, end);
}

// Q as soon as the menu stands: the shut-down's one-second pause is not
// shortened by the banner's animation before the key.
TEST(FuncShow, QuitRightAfterTheMenuStillPausesAWholeSecond) {
    Session session = StartFuncShow();
    const auto pressed = Clock::now();
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_GE(Clock::now() - pressed, 1000ms);
}

TEST(FuncShow, SigtermAtTheMenuRestoresTheTerminal) {
    Session session = StartFuncShow();
    session.Signal(SIGTERM);
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.Signal, SIGTERM);
    EXPECT_EQ(end.StandardOutput, "");
    ExpectTerminalAsFound(session, end);
}

}  // namespace
}  // namespace calculex::e2e
