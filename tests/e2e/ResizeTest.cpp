// SPDX-License-Identifier: MIT
// A terminal resized while the banner slides in and at a line prompt: once
// the terminal is 80x25 or larger, the picture is the program's screen,
// whole and in place, whatever was on the terminal before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

// Counted from 1, as Session::Row counts, so it is index 21 in the vectors below.
constexpr int MenuPromptRow = 22;

// funcshow's welcome screen and menu, rows 1 to 25.
std::vector<std::string> FuncShowMenu() {
    // Index n stands for terminal row n + 1. Rows not filled in stay empty and are compared too,
    // so stray text on them fails the test.
    std::vector<std::string> rows(25);
    rows[4] = "         H A L V E R N O O K";
    rows[5] = "         Welcome to CALCULEX!  (TM) Version 1.00 1993";
    const char* entries[] = {"1 - Arc Cosine",         "2 - Arc Sine",
                             "3 - Log Base Ten",       "4 - Hypotenuse",
                             "5 - Find prime numbers", "6 - Inverse Logrithim",
                             "7 - Tangent",            "8 - Hyperbolic Cosine",
                             "9 - Hyperbolic Sine",    "A - Hyperbolic Tangent",
                             "F - Factorial",          "T - Calculex! Kit #1 Instructions",
                             "Q - Quit the FUNCSHOW program"};
    // The 13 entries take indexes 7 to 19, rows 8 to 20; row 21 stays empty above the prompt.
    for (int entry = 0; entry < 13; ++entry) rows[7 + entry] = std::string(9, ' ') + entries[entry];
    rows[21] = "         Your choice please:";
    return rows;
}

// Reads 25 rows even on a taller terminal, since comparing vectors also compares their sizes.
std::vector<std::string> Screen(const Session& session, int rows = 25) {
    std::vector<std::string> screen;
    for (int row = 1; row <= rows; ++row) screen.push_back(session.Row(row));
    return screen;
}

// The prompt alone does not show that drawing is over, so the picture is compared only after 100
// ms of quiet. A failed ASSERT leaves this helper only; the calling test goes on.
void ExpectMenu(Session& session) {
    ASSERT_TRUE(session.WaitForText(MenuPromptRow, "Your choice please:"));
    session.WaitForQuiet(100ms);
    EXPECT_EQ(Screen(session), FuncShowMenu());
    // Look takes the column first: this is the "1" of the first entry, and the next is the bottom
    // right corner, so the blue must reach the edge.
    EXPECT_EQ(session.Look(10, 8).Background, 1);
    EXPECT_EQ(session.Look(80, 25).Background, 1);
}

void Quit(Session& session) {
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
}

// The H on row 5 with the prompt row still empty places the caller's resize in the middle of the
// slide. EXPECT is used because ASSERT cannot stand in a function that returns a value.
Session StartWhileTheBannerSlides() {
    Session session = Session::Start(Options{.Program = "funcshow", .WorkingDirectory = {}});
    EXPECT_TRUE(session.WaitUntil([&] { return session.Row(5).find('H') != std::string::npos; }));
    EXPECT_EQ(session.Row(MenuPromptRow), "");
    return session;
}

TEST(Resize, LargerWhileTheBannerSlidesIn) {
    Session session = StartWhileTheBannerSlides();
    session.Resize(100, 30);
    ExpectMenu(session);
    // Beyond the program's 80x25 the terminal shows nothing of it.
    for (int row = 26; row <= 30; ++row) EXPECT_EQ(session.Row(row), "") << row;
    Quit(session);
}

TEST(Resize, TooSmallAndBackWhileTheBannerSlidesIn) {
    Session session = StartWhileTheBannerSlides();
    session.Resize(60, 20);
    // Gives the program time to meet the small size; without it both changes could reach it as
    // one.
    session.Pump(300ms);
    session.Resize(80, 25);
    ExpectMenu(session);
    Quit(session);
}

TEST(Resize, AtALinePromptTheTypedTextStaysAndTheLineGoesOn) {
    Session session = Session::Start(Options{.Program = "funcshow", .WorkingDirectory = {}});
    ASSERT_TRUE(session.WaitForText(MenuPromptRow, "Your choice please:"));
    session.Type("1");
    ASSERT_TRUE(session.WaitForText(1, "inverse cosine:"));
    session.Type("0.");
    ASSERT_TRUE(session.WaitForText(1, "inverse cosine: 0."));
    // Another program could have drawn anything meanwhile.
    session.WriteToTerminal("\x1b[2J\x1b[Hgarbage");
    session.Resize(90, 30);
    // Row 1 held "garbage", so this text can only come from a redraw.
    ASSERT_TRUE(session.WaitForText(1, "Enter a number to determine its inverse cosine: 0."));
    session.WaitForQuiet(100ms);
    std::vector<std::string> expected(25);
    expected[0] = "Enter a number to determine its inverse cosine: 0.";
    EXPECT_EQ(Screen(session), expected);
    session.Resize(80, 25);
    // Completes the "0." typed before both resizes to 0.5, whose arc cosine is a third of pi,
    // 1.0471975...
    session.Type("5\r");
    ASSERT_TRUE(session.WaitForText(4, "Press <ENTER> to continue..."));
    expected[0] = "Enter a number to determine its inverse cosine: 0.5";
    expected[2] = "Arc Cosine of 0.500000000000000 = 1.047197551196598";
    expected[3] = "Press <ENTER> to continue...";
    EXPECT_EQ(Screen(session), expected);
    session.Type("\r");
    ExpectMenu(session);
    Quit(session);
}

}  // namespace
}  // namespace calculex::e2e
