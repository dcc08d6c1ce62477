// SPDX-License-Identifier: MIT
// funcshow's ten math screens on the scripted host: the prompts, the
// result lines with their widths and decimals, the row layouts, the way
// back to the menu, and the stops on a malformed answer and an overflow.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FuncShow.hpp"
#include "Support.hpp"
#include "ScriptedProgram.hpp"

namespace calculex::funcshow {
namespace {

namespace script = platform::script;
using Lines = std::vector<std::string>;

// Runs funcshow: the menu key, then each answer as a typed line; stops
// where the program waits for the next key.
script::Outcome RunScreen(const char* key, const Lines& answers) {
    // A test calls this many times in a row, so each run starts with a reset: no key left over
    // from one case may answer a prompt of the next.
    script::Reset();
    // The menu key goes in without an ENTER, while each answer below is a whole typed line. A
    // stray ENTER here would be read by the first prompt of the screen.
    script::Type(key);
    for (const std::string& answer : answers) script::TypeLine(answer);
    // With the typed keys used up, a program that is still running comes back with Ended false at
    // its next read; a quit or a runtime error gives Ended true.
    return script::Run(funcshow::Run);
}

// The 25 rows of a screen whose lines were written from the top.
Lines Screen(Lines lines) {
    // Filling up with empty strings makes the comparison cover the whole screen, so stray text
    // below the expected lines fails the test too. A list of more than 25 lines would be cut
    // without notice.
    lines.resize(25);
    return lines;
}

// The prompt is 28 characters long, so the cursor waits in column 29 of the same row. No key may
// be left, which shows that the screen read every scripted answer and asked for nothing beyond
// them before this prompt.
void ExpectWaitingAfterContinue(int row) {
    EXPECT_EQ(script::RowText(row), "Press <ENTER> to continue...");
    EXPECT_EQ(script::CursorRow(), row);
    EXPECT_EQ(script::CursorColumn(), 29);
    EXPECT_EQ(script::KeysLeft(), 0);
}

// Answer serves twice: it is typed into the program and expected back as the echo behind Prompt,
// so Prompt must keep its trailing blank.
struct SingleValueCase {
    const char* Key;
    const char* Answer;
    const char* Prompt;
    const char* ResultLine;
};

// One value: prompt and answer, an empty row, the result line, the prompt
// to continue.
TEST(MathScreens, SingleValueScreens) {
    // Values are written with 15 decimals. Arc cosine of 2 and logarithm of 0 have no real result
    // and are expected as -1000, without a stop. The argument 1E100 takes the exponent form, whose
    // leading blank gives two blanks after "of", while its logarithm 100 stays in the fixed form.
    const SingleValueCase cases[] = {
        {"1", "2", "Enter a number to determine its inverse cosine: ",
         "Arc Cosine of 2.000000000000000 = -1000.000000000000000"},
        {"1", "0.5", "Enter a number to determine its inverse cosine: ",
         "Arc Cosine of 0.500000000000000 = 1.047197551196598"},
        {"1", "-1", "Enter a number to determine its inverse cosine: ",
         "Arc Cosine of -1.000000000000000 = 3.141592653589793"},
        {"2", "-1", "Enter a number to determine its inverse sine: ",
         "Arc Sine of -1.000000000000000 = -1000.000000000000000"},
        {"2", "1", "Enter a number to determine its inverse sine: ",
         "Arc Sine of 1.000000000000000 = 1.570796326794897"},
        {"3", "1000", "Enter a number to detemine its common logrithim: ",
         "Log Base 10 of 1000.000000000000000 = 3.000000000000000"},
        {"3", "2", "Enter a number to detemine its common logrithim: ",
         "Log Base 10 of 2.000000000000000 = 0.301029995663981"},
        {"3", "0", "Enter a number to detemine its common logrithim: ",
         "Log Base 10 of 0.000000000000000 = -1000.000000000000000"},
        {"3", "1E100", "Enter a number to detemine its common logrithim: ",
         "Log Base 10 of  1.00000000000000000E+0100 = 100.000000000000000"},
        {"7", "0", "Enter a number to determine its tangent: ",
         "The tangent of 0.000000000000000 = 0.000000000000000"},
        {"7", "1", "Enter a number to determine its tangent: ",
         "The tangent of 1.000000000000000 = 1.557407724654902"},
        {"8", "1", "Enter a number to determine its Hyperbolic Cosine: ",
         "The Hyperbolic Cosine of 1.000000000000000 = 1.543080634815244"},
        {"9", "-1", "Enter a number to determine its Hyperbolic Sine: ",
         "The Hyperbolic Sine of -1.000000000000000 = -1.175201193643801"},
        {"A", "1", "Enter a number to determine its Hyperbolic Tangent: ",
         "The Hyperbolic Tangent of 1.000000000000000 = 0.761594155955765"},
        {"a", "100", "Enter a number to determine its Hyperbolic Tangent: ",
         "The Hyperbolic Tangent of 100.000000000000000 = 1.000000000000000"},
    };
    for (const SingleValueCase& c : cases) {
        SCOPED_TRACE(std::string("key ") + c.Key + ", answer " + c.Answer);
        const script::Outcome outcome = RunScreen(c.Key, {c.Answer});
        // A stopped program leaves no result screen to compare, so the test ends here and reports
        // the exit code and the message.
        ASSERT_FALSE(outcome.Ended) << outcome.ExitCode << " " << outcome.StandardOutput;
        EXPECT_EQ(script::Rows(), Screen({std::string(c.Prompt) + c.Answer, "", c.ResultLine,
                                          "Press <ENTER> to continue..."}));
        ExpectWaitingAfterContinue(4);
    }
}

// Two prompts without colons and no empty row: the result on row 3.
TEST(MathScreens, HypotenuseScreen) {
    RunScreen("4", {"3", "4"});
    EXPECT_EQ(script::Rows(), Screen({"Enter the value for the side adjacent 3",
                                      "Enter the value for the side opposite 4",
                                      "Hypotenuse of 3.00000 and 4.00000 = 5.00000",
                                      "Press <ENTER> to continue..."}));
    ExpectWaitingAfterContinue(4);

    // The sign stays in the echoed side but drops out of the result: the root of 2.25 + 4 is 2.5.
    RunScreen("4", {"-1.5", "2"});
    EXPECT_EQ(script::RowText(3), "Hypotenuse of -1.50000 and 2.00000 = 2.50000");
}

// The base is asked for first, the exponent named first in the result.
TEST(MathScreens, AntiLogScreen) {
    RunScreen("6", {"2", "3"});
    EXPECT_EQ(script::Rows(),
              Screen({"Enter the base of the antilog calcualtion: 2",
                      "Enter the value to compute an antilog: 3", "",
                      "The antilog of 3.0000000000 to the base 2.00000000 = 8.0000000000",
                      "Press <ENTER> to continue..."}));
    ExpectWaitingAfterContinue(5);

    // A negative base with a fractional exponent has no real power; the screen is expected to show
    // 0 and go on.
    RunScreen("6", {"-2", "0.5"});
    EXPECT_EQ(script::RowText(4),
              "The antilog of 0.5000000000 to the base -2.00000000 = 0.0000000000");
    RunScreen("6", {"10", "-2"});
    EXPECT_EQ(script::RowText(4),
              "The antilog of -2.0000000000 to the base 10.00000000 = 0.0100000000");
}

TEST(MathScreens, FactorialScreen) {
    struct Case {
        const char* Key;
        const char* Answer;
        const char* ResultLine;
    };
    // The result line shows the number as read, not as typed: "$10" is hexadecimal and comes back
    // as 16, while the prompt row keeps "$10". The negative number gives 1, and 1701 gives -1000
    // rather than a stop.
    const Case cases[] = {
        {"F", "5", "The factorial 5 = 120.000000000000000"},
        {"f", "0", "The factorial 0 = 1.000000000000000"},
        {"F", "-7", "The factorial -7 = 1.000000000000000"},
        {"F", "1701", "The factorial 1701 = -1000.000000000000000"},
        {"F", "$10", "The factorial 16 = 20922789888000.000000000000000"},
        // Eighteen significant digits, then zeros; from 1E36 on the
        // 26-character exponent form. 40! = 815915283247897734345...,
        // 33! = 868331761881188649551..., 32! = 263130836933693530167...
        {"F", "40", "The factorial 40 =  8.15915283247897734E+0047"},
        {"F", "32", "The factorial 32 = 263130836933693530000000000000000000.000000000000000"},
        {"F", "33", "The factorial 33 =  8.68331761881188650E+0036"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        const script::Outcome outcome = RunScreen(c.Key, {c.Answer});
        ASSERT_FALSE(outcome.Ended);
        EXPECT_EQ(script::Rows(),
                  Screen({std::string("Enter a number to determine its factorial: ") + c.Answer, "",
                          c.ResultLine, "Press <ENTER> to continue..."}));
        ExpectWaitingAfterContinue(4);
    }
}

// ENTER at the prompt to continue goes back to a freshly drawn menu.
TEST(MathScreens, EnterReturnsToTheMenu) {
    const char* const keys[] = {"1", "2", "3", "4", "6", "7", "8", "9", "A", "F"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // These two screens ask for two values. With only one, the closing empty line would meet
        // the second prompt and the menu would never come back.
        const bool twoAnswers = std::string(key) == "4" || std::string(key) == "6";
        const script::Outcome outcome =
            twoAnswers ? RunScreen(key, {"2", "3", ""}) : RunScreen(key, {"1", ""});
        ASSERT_FALSE(outcome.Ended);
        EXPECT_EQ(script::KeysLeft(), 0);
        EXPECT_EQ(script::RowText(8), "         1 - Arc Cosine");
        EXPECT_EQ(script::RowText(22), "         Your choice please:");
    }
}

TEST(MathScreens, MalformedAnswerStopsWith106) {
    struct Case {
        const char* Key;
        // A list, because the two-value screens are made to fail on their second answer, after a
        // good first one.
        Lines Answers;
        // The message stands right below the bad answer: row 2 after a first prompt, row 3 after a
        // second.
        int MessageRow;
    };
    // The whole-number screen refuses "7.0" for its decimal point and 2147483648 for being one
    // above the 32-bit maximum.
    const Case cases[] = {
        {"1", {"12abc"}, 2},    {"3", {"1E5000"}, 2}, {"4", {"3", "x"}, 3},
        {"6", {"2", "--3"}, 3}, {"F", {"7.0"}, 2},    {"F", {"2147483648"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        const script::Outcome outcome = RunScreen(c.Key, c.Answers);
        ASSERT_TRUE(outcome.Ended);
        EXPECT_EQ(outcome.ExitCode, 106);
        // The address may vary, so only its form is checked. The match spans the entire output, so
        // any other text there fails.
        EXPECT_TRUE(
            std::regex_match(outcome.StandardOutput,
                             std::regex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r?\n")))
            << outcome.StandardOutput;
        EXPECT_EQ(script::RowText(c.MessageRow).substr(0, 18), "Runtime error 106 ");
    }
}

// The overflow stops the program before the result is written.
TEST(MathScreensDeathTest, OverflowStopsWith205) {
    EXPECT_RUNTIME_STOP(RunScreen("8", {"12000"}), 205);
    EXPECT_RUNTIME_STOP(RunScreen("9", {"-12000"}), 205);
    // The hyperbolic tangent of 12000 is practically 1, so the overflow arises in a step on the
    // way, not in the result.
    EXPECT_RUNTIME_STOP(RunScreen("A", {"12000"}), 205);
    EXPECT_RUNTIME_STOP(RunScreen("6", {"10", "5000"}), 205);
    // The square of 1E2467 is 1E4934, beyond the largest Extended of about 1.19E4932, although the
    // hypotenuse itself would fit.
    EXPECT_RUNTIME_STOP(RunScreen("4", {"1E2467", "0"}), 205);
}

}  // namespace
}  // namespace calculex::funcshow
