// SPDX-License-Identifier: MIT
// convshow on the scripted host: each conversion screen as the user sees it,
// the way back to the menu, the stops on a malformed answer and on an
// overflow, and the main menu itself.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ConvShow.hpp"
#include "Support.hpp"
#include "ScriptedProgram.hpp"

namespace calculex::convshow {
namespace {

namespace script = platform::script;

struct ScreenCase {
    const char* Key;
    const char* Answer;
    const char* Prompt;
    const char* ResultLine;
};

// Runs one screen from the menu and stops where it waits for ENTER.
script::Outcome RunScreen(const char* key, const char* answer) {
    script::Reset();
    script::Type(key);
    script::TypeLine(answer);
    return script::Run(convshow::Run);
}

TEST(ConvShowScreens, ShowPromptAnswerAndResult) {
    const ScreenCase cases[] = {
        {"1", "1", "Enter a milage: ", "1.00000 miles = 5280.00000 feet."},
        {"1", "-0.5", "Enter a milage: ", "-0.50000 miles = -2640.00000 feet."},
        {"2", "1",
         "Enter a volume in Cubic Inches: ", "1.00000 cubic inches = 16.38700 cubic centimeters."},
        {"3", "100000", "Enter a force in Dynes: ", "100000.00000 dynes = 1.00000 newtons."},
        {"3", "3", "Enter a force in Dynes: ", "3.00000 dynes = 0.00003 newtons."},
        {"4", "0", "Enter a pressure in atmospheres:  ", "0.00000 atmospheres = 0.00000 psia."},
        {"4", "2", "Enter a pressure in atmospheres:  ", "2.00000 atmospheres = 29.39200 psia."},
        {"5", "1", "Enter a power level in HP: ", "1.00000 HP = 745.70000 Watts."},
        {"6", "212", "Enter a temperature in deg F: ", "212.00000 deg F = 100.00000 deg C."},
        {"6", "-40", "Enter a temperature in deg F: ", "-40.00000 deg F = -40.00000 deg C."},
        // 340/9 = 37.777..., rounded at the fifth decimal.
        {"6", "100", "Enter a temperature in deg F: ", "100.00000 deg F = 37.77778 deg C."},
        {"6", "98.6", "Enter a temperature in deg F: ", "98.60000 deg F = 37.00000 deg C."},
    };
    for (const ScreenCase& screen : cases) {
        SCOPED_TRACE(std::string("key ") + screen.Key + ", answer " + screen.Answer);
        const script::Outcome outcome = RunScreen(screen.Key, screen.Answer);
        EXPECT_FALSE(outcome.Ended);
        EXPECT_EQ(script::RowText(1), std::string(screen.Prompt) + screen.Answer);
        EXPECT_EQ(script::RowText(2), "");
        EXPECT_EQ(script::RowText(3), screen.ResultLine);
        EXPECT_EQ(script::RowText(4), "Press <ENTER> to continue...");
        for (int row = 5; row <= 25; ++row) EXPECT_EQ(script::RowText(row), "") << "row " << row;
        // Waiting for ENTER right after the prompt to continue.
        EXPECT_EQ(script::CursorRow(), 4);
        EXPECT_EQ(script::CursorColumn(), 29);
    }
}

// A value of 1E36 or more is written in the 26-character exponent form,
// which begins with a blank for a positive value.
TEST(ConvShowScreens, LargeValuesUseTheExponentForm) {
    RunScreen("1", "1E36");
    EXPECT_EQ(script::RowText(3),
              " 1.00000000000000000E+0036 miles =  5.28000000000000000E+0039 feet.");
}

TEST(ConvShowScreens, EnterReturnsToTheMenu) {
    script::Reset();
    script::Type("6");
    script::TypeLine("212");
    script::TypeLine("");
    const script::Outcome outcome = script::Run(convshow::Run);
    EXPECT_FALSE(outcome.Ended);
    EXPECT_EQ(script::RowText(13), "         6 - Temperature Conversion");
    EXPECT_EQ(script::KeysLeft(), 0);
}

TEST(ConvShowScreens, MalformedAnswerStopsWith106) {
    const script::Outcome outcome = RunScreen("4", "12abc");
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 106);
    EXPECT_TRUE(std::regex_match(
        outcome.StandardOutput, std::regex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r?\n")))
        << outcome.StandardOutput;
    // The prompt and the typed line stay; the message stands below them.
    EXPECT_EQ(script::RowText(1), "Enter a pressure in atmospheres:  12abc");
    EXPECT_EQ(script::RowText(2).substr(0, 18), "Runtime error 106 ");
    EXPECT_EQ(script::RowText(3), "");
}

// An answer that fits in Extended but whose conversion does not: the
// overflow stops the program.
TEST(ConvShowScreensDeathTest, OverflowingConversionStopsWith205) {
    EXPECT_RUNTIME_STOP(RunScreen("1", "1E4932"), 205);
    EXPECT_RUNTIME_STOP(RunScreen("6", "-1E4932"), 205);
}

TEST(ConvShowMenu, ListsItsEightRows) {
    script::Reset();
    const script::Outcome outcome = script::Run(convshow::Run);
    EXPECT_FALSE(outcome.Ended);
    const char* const expected[] = {
        "         1 - Length Conversion",      "         2 - Volume Conversion",
        "         3 - Force Conversion",       "         4 - Pressure Conversion",
        "         5 - Power Conversion",       "         6 - Temperature Conversion",
        "         T - Calculex! Instructions", "         Q - Quit the NUMBENCH program",
    };
    for (int index = 0; index < 8; ++index) EXPECT_EQ(script::RowText(8 + index), expected[index]);
    EXPECT_EQ(script::RowText(6), "         Welcome to CALCULEX! #3  (TM) Version 1.00 1993");
    EXPECT_EQ(script::RowText(16), "");
    EXPECT_EQ(script::RowText(17), "         Your choice please:");
}

TEST(ConvShowMenu, QuitEndsWithExitCodeZero) {
    script::Reset();
    script::Type("q");
    const script::Outcome outcome = script::Run(convshow::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.StandardOutput, "");
}

}  // namespace
}  // namespace calculex::convshow
