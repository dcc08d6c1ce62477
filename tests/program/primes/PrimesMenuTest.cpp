// SPDX-License-Identifier: MIT
// funcshow's primes sub-menu (main menu row 5) on the scripted host: the
// sub-menu, both options with their messages, verdicts and counts, the
// answers that end or repeat an option, and the way back to the main menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuncShow.hpp"
#include "ScriptedProgram.hpp"

namespace calculex::funcshow {
namespace {

namespace script = platform::script;
using Lines = std::vector<std::string>;

// Drives funcshow's prime-number screens by queueing keystrokes, running the program until it
// wants more input, and comparing the screen, cursor and exit state that result. The constants
// hold the expected wording, Screen turns a short list of lines into a full 25-row image, and the
// fixture queues the main-menu key and performs the usual run. Keys must be queued before the run,
// because a run that uses them all up stops at its next read. Tests that go through several cases
// call SetUp again before each one, so that keys and screen contents do not carry over.
const Lines SubMenu = {
    "1 - Determine if a single value is a prime number.",
    "",
    "2 - Determine the number of primes for a given range.",
    "",
    "Q - Return to the Main Menu",
    "",
    "Enter your choice please, and press <ENTER>: ",
};
const std::string Prompt = "Enter a positive integer: ";
const std::string StartPrompt = "Enter a positive integer for a starting point: ";
const std::string EndPrompt = "Enter a positive integer for an ending point: ";
const std::string NegativeNumber = "This is a negative integer, please enter a positive integer.";
const std::string NegativeBound =
    "You have entered a negative value, please enter a positive value.";
const std::string OutOfOrder = "The starting value must be less than the ending value.";
const std::string AnotherNumber = "Try another number? [y/n] ";
const std::string AnotherRange = "Try another range? [y/n] ";

// The 25 rows expected when lines were written from the top of a cleared
// screen, blanks below; trailing blanks are not compared.
Lines Screen(Lines lines) {
    // For an empty or all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased instead of the call failing.
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    // Adds empty rows up to 25, so stale text lower on the screen fails the comparison. A list
    // longer than 25 would be cut without notice.
    lines.resize(25);
    return lines;
}

class PrimesMenu : public ::testing::Test {
  protected:
    // The googletest framework calls this once per test. Loops call it themselves, because Reset
    // followed by the single key "5" is what puts each case back at the sub-menu. The main menu
    // acts on that key without Enter, hence Type and not TypeLine.
    void SetUp() override {
        script::Reset();
        script::Type("5");
    }

    // Runs funcshow on the keys typed so far; it is expected to be waiting
    // for more, with every key read.
    void RunUntilWaiting() {
        const script::Outcome outcome = script::Run(funcshow::Run);
        // A fatal assertion leaves only this helper, not the calling test, so the caller's later
        // checks still run and may report follow-on failures.
        ASSERT_FALSE(outcome.Ended)
            << "exit code " << outcome.ExitCode << ": " << outcome.StandardOutput;
        EXPECT_EQ(script::KeysLeft(), 0);
    }

    // The cursor where the last row's text ends.
    static void ExpectCursorAfter(int row, const std::string& text) {
        // Rows and columns count from 1, and the cursor stands one past the text: after a
        // 26-character prompt it is in column 27.
        EXPECT_EQ(script::CursorRow(), row);
        EXPECT_EQ(script::CursorColumn(), static_cast<int>(text.size()) + 1);
    }

    static bool AtMainMenu() {
        const Lines rows = script::Rows();
        // The vector counts from 0, so these are screen rows 12 and 22. Two distant rows are
        // enough to tell the main menu from the sub-menu, whose text ends at row 7.
        return rows[11] == "         5 - Find prime numbers" &&
               rows[21] == "         Your choice please:";
    }
};

TEST_F(PrimesMenu, SubMenuScreen) {
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(), Screen(SubMenu));
    ExpectCursorAfter(7, SubMenu[6]);
}

TEST_F(PrimesMenu, QInEitherCaseReturnsToTheMainMenu) {
    for (const char* answer : {"q", "Q"}) {
        SetUp();
        script::TypeLine(answer);
        RunUntilWaiting();
        EXPECT_TRUE(AtMainMenu()) << answer;
        // And the main menu goes on as usual: its own "q" quits.
        SetUp();
        // The first answer needs Enter because the sub-menu reads a line, while the main menu's
        // "q" is a single key.
        script::TypeLine(answer);
        script::Type("q");
        const script::Outcome outcome = script::Run(funcshow::Run);
        EXPECT_TRUE(outcome.Ended) << answer;
        EXPECT_EQ(outcome.ExitCode, 0) << answer;
    }
}

TEST_F(PrimesMenu, OtherChoicesRedrawTheSubMenu) {
    // An empty line makes the line reader wait for one more line, thrown
    // away; the answer is then the end-of-line character.
    const std::vector<Lines> answers = {{"3"}, {"x"}, {" q"}, {"", "1"}};
    for (const Lines& lines : answers) {
        SetUp();
        for (const std::string& line : lines) script::TypeLine(line);
        RunUntilWaiting();
        EXPECT_EQ(script::Rows(), Screen(SubMenu)) << "answer " << lines[0];
    }
    // Only the first character counts.
    SetUp();
    // "12" acts as "1": the single-number prompt appears with nothing typed after it, so the "2"
    // is dropped and not passed on as the number.
    script::TypeLine("12");
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(), Screen({Prompt}));
}

TEST_F(PrimesMenu, SingleNumberVerdicts) {
    const struct {
        const char* Typed;
        // The list covers 1, the even prime 2, an odd composite, values on both sides of the
        // 16-bit limit, and the largest signed 32-bit value. The "$" entry is hexadecimal:
        // $7FFFFFED is 2147483647 - 18 = 2147483629, and the verdict repeats it in decimal.
        const char* Shown;
    } cases[] = {
        {"7", "7 is a prime."},
        {"1", "1 is not a prime."},
        {"2", "2 is a prime."},
        {"9", "9 is not a prime."},
        {"32749", "32749 is a prime."},
        {"32767", "32767 is not a prime."},
        {"2147483647", "2147483647 is a prime."},
        {"2147483646", "2147483646 is not a prime."},
        {"$7FFFFFED", "2147483629 is a prime."},
    };
    for (const auto& c : cases) {
        SetUp();
        script::TypeLine("1");
        script::TypeLine(c.Typed);
        RunUntilWaiting();
        // The first row keeps the number as it was typed, so the hexadecimal case expects
        // "$7FFFFFED" there and the decimal form only in the verdict.
        EXPECT_EQ(script::Rows(), Screen({Prompt + c.Typed, "", c.Shown, "", AnotherNumber}))
            << c.Typed;
        ExpectCursorAfter(5, AnotherNumber);
    }
}

TEST_F(PrimesMenu, NegativeNumberIsAskedAgainWithTheMessage) {
    script::TypeLine("1");
    script::TypeLine("-4");
    RunUntilWaiting();
    // The screen is not cleared after a refusal; the message and the new prompt follow directly
    // below, with no blank row.
    EXPECT_EQ(script::Rows(), Screen({Prompt + "-4", NegativeNumber, Prompt}));
    ExpectCursorAfter(3, Prompt);
}

TEST_F(PrimesMenu, ZeroIsAskedAgainWithoutAMessage) {
    script::TypeLine("1");
    script::TypeLine("0");
    script::TypeLine("-1");
    script::TypeLine("0");
    script::TypeLine("13");
    RunUntilWaiting();
    // Only the -1 brings a message, and it does not affect how the later 0 is handled. The blank
    // rows around the verdict come only once a number is accepted.
    EXPECT_EQ(script::Rows(), Screen({Prompt + "0", Prompt + "-1", NegativeNumber, Prompt + "0",
                                      Prompt + "13", "", "13 is a prime.", "", AnotherNumber}));
}

TEST_F(PrimesMenu, OnlyLowerCaseNEndsTheSingleNumbers) {
    // "N", "y", "Q" and an empty line (with the line after it) all go on:
    // a cleared screen and the prompt again.
    const std::vector<Lines> answers = {{"N"}, {"y"}, {"Q"}, {"", "n"}, {"no way"}};
    for (const Lines& lines : answers) {
        SetUp();
        script::TypeLine("1");
        script::TypeLine("4");
        for (const std::string& line : lines) script::TypeLine(line);
        RunUntilWaiting();
        if (lines[0] == "no way") {
            EXPECT_EQ(script::Rows(), Screen(SubMenu));  // starts with "n": back to the sub-menu
        } else {
            EXPECT_EQ(script::Rows(), Screen({Prompt})) << "answer " << lines[0];
        }
    }
}

TEST_F(PrimesMenu, NEndsTheSingleNumbersAndTheSubMenuComesBack) {
    script::TypeLine("1");
    script::TypeLine("4");
    // "N" keeps the option going, so the next line, "5", is read as a number to test and not as a
    // menu choice.
    script::TypeLine("N");
    script::TypeLine("5");
    script::TypeLine("n");
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(), Screen(SubMenu));
    // From there on the sub-menu works as before.
    SetUp();
    for (const char* line : {"1", "4", "n", "2", "1", "10"}) script::TypeLine(line);
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(), Screen({StartPrompt + "1", EndPrompt + "10",
                                      "There are 4 primes between 1 and 10", "", AnotherRange}));
}

TEST_F(PrimesMenu, RangeCounts) {
    const struct {
        const char* Start;
        const char* End;
        const char* Shown;
    } cases[] = {
        {"1", "10", "There are 4 primes between 1 and 10"},
        {"14", "16", "There are 0 primes between 14 and 16"},
        {"2", "3", "There are 2 primes between 2 and 3"},
        {"1", "32767", "There are 3512 primes between 1 and 32767"},
        {"1", "27449", "There are 3000 primes between 1 and 27449"},
        {"2147483000", "2147483647", "There are 27 primes between 2147483000 and 2147483647"},
        {"1", "2147483647", "There are 105097565 primes between 1 and 2147483647"},
    };
    for (const auto& c : cases) {
        SetUp();
        script::TypeLine("2");
        script::TypeLine(c.Start);
        script::TypeLine(c.End);
        RunUntilWaiting();
        EXPECT_EQ(script::Rows(),
                  Screen({StartPrompt + c.Start, EndPrompt + c.End, c.Shown, "", AnotherRange}))
            << c.Start << " to " << c.End;
        ExpectCursorAfter(5, AnotherRange);
    }
}

TEST_F(PrimesMenu, RefusedBounds) {
    const struct {
        const char* Start;
        const char* End;
        Lines Messages;
    } cases[] = {
        {"5", "-3", {NegativeBound, OutOfOrder}},
        {"-5", "3", {NegativeBound}},
        {"-5", "-8", {NegativeBound, OutOfOrder}},
        {"-8", "-5", {NegativeBound}},
        {"10", "5", {OutOfOrder}},
        {"5", "5", {}},
        {"0", "5", {}},
        {"5", "0", {OutOfOrder}},
        {"0", "0", {}},
    };
    for (const auto& c : cases) {
        SetUp();
        script::TypeLine("2");
        script::TypeLine(c.Start);
        script::TypeLine(c.End);
        RunUntilWaiting();
        Lines expected = {StartPrompt + c.Start, EndPrompt + c.End};
        expected.insert(expected.end(), c.Messages.begin(), c.Messages.end());
        expected.push_back(StartPrompt);
        EXPECT_EQ(script::Rows(), Screen(expected)) << c.Start << " and " << c.End;
        // The repeated start prompt is the last expected row, so the list's size is its row
        // number: 5 and -3 give two echoes, two messages and the prompt, row 5.
        ExpectCursorAfter(static_cast<int>(expected.size()), StartPrompt);
    }
}

TEST_F(PrimesMenu, BothBoundsAreAskedAgainUntilTheyAreInOrder) {
    // After the option key the lines pair up as 5 and -3, 10 and 5, 5 and 5, 5 and 7. Only the
    // last pair is accepted; each refusal asks for both bounds again, not just the wrong one.
    for (const char* line : {"2", "5", "-3", "10", "5", "5", "5", "5", "7"}) script::TypeLine(line);
    RunUntilWaiting();
    EXPECT_EQ(
        script::Rows(),
        Screen({StartPrompt + "5", EndPrompt + "-3", NegativeBound, OutOfOrder, StartPrompt + "10",
                EndPrompt + "5", OutOfOrder, StartPrompt + "5", EndPrompt + "5", StartPrompt + "5",
                EndPrompt + "7", "There are 2 primes between 5 and 7", "", AnotherRange}));
}

TEST_F(PrimesMenu, OnlyLowerCaseNEndsTheRanges) {
    // "1" is included to show that the answer is used up by the question: it must not appear after
    // the new start prompt.
    for (const char* answer : {"N", "y", "Q", "1"}) {
        SetUp();
        for (const char* line : {"2", "1", "10", answer}) script::TypeLine(line);
        RunUntilWaiting();
        EXPECT_EQ(script::Rows(), Screen({StartPrompt})) << "answer " << answer;
    }
    SetUp();
    for (const char* line : {"2", "1", "10", "y", "10", "20", "n"}) script::TypeLine(line);
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(), Screen(SubMenu));
}

TEST_F(PrimesMenu, AFullRoundTripBackToTheMainMenuAndOut) {
    for (const char* line : {"1", "7", "n", "2", "10", "20", "n", "Q"}) script::TypeLine(line);
    // The "Q" line above leaves the sub-menu; this single key then quits the main menu.
    script::Type("Q");
    const script::Outcome outcome = script::Run(funcshow::Run);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(script::KeysLeft(), 0);
}

TEST_F(PrimesMenu, AMalformedNumberStopsWith106) {
    // The bad text is given at each of the three number prompts in turn: the single number, the
    // start and, after a valid start, the end. "1.5" shows that a fraction is refused as well, not
    // rounded.
    const std::vector<Lines> scripts = {{"1", "seven"}, {"2", "1.5"}, {"2", "1", "ten"}};
    for (const Lines& lines : scripts) {
        SetUp();
        for (const std::string& line : lines) script::TypeLine(line);
        // Run is called directly because RunUntilWaiting would fail as soon as the program ended.
        const script::Outcome outcome = script::Run(funcshow::Run);
        EXPECT_TRUE(outcome.Ended) << lines.back();
        EXPECT_EQ(outcome.ExitCode, 106) << lines.back();
        // Only the fixed start of the message is compared; what follows "at " is left open.
        EXPECT_TRUE(outcome.StandardOutput.starts_with("Runtime error 106 at "))
            << outcome.StandardOutput;
    }
}

}  // namespace
}  // namespace calculex::funcshow
