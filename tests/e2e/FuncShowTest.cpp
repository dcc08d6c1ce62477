// funcshow on the real terminal: its welcome screen and colours as a
// terminal shows them, keys at the menu, and every way out leaving the
// terminal as it was found.

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>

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

TEST(FuncShow, QuitLeavesAClearedGreyScreenAndTheTerminalAsFound) {
    Session session = StartFuncShow();
    session.Type("Q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.StandardOutput, "");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << row;
    ExpectLook(session, 1, 1, " ", 7, 0, false);
    ExpectLook(session, 80, 25, " ", 7, 0, false);
    EXPECT_EQ(session.CursorColumn(), 1);
    EXPECT_EQ(session.CursorRow(), 1);
    ExpectTerminalAsFound(session, end);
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
