// SPDX-License-Identifier: MIT
// The console on the scripted host: the cell screen, colours, the keyboard,
// the line editor, Ctrl-Break and the run-time stop.

#include <gtest/gtest.h>

#include <string>

#include "calculex/Console.hpp"
#include "ScriptedProgram.hpp"

namespace calculex {
namespace {

namespace script = platform::script;
using namespace console;

// What a test body saw, for the assertions after the run.
std::string seen;

// Program bodies are passed as plain function pointers, so their lambdas cannot capture anything.
// They leave results in the global seen, which is emptied before each test together with the
// scripted host.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        script::Reset();
        seen.clear();
    }
};

// 0x9E is blink (0x80) plus background 1 and colour 14. Start-up drops only the blink bit, which
// leaves 0x1E, and keeps text mode 3.
TEST_F(ConsoleTest, StartsWithTheAttributeUnderTheCursorWithoutBlinkAndBreakCheckOn) {
    script::Reset({.TextMode = 3, .AttributeUnderCursor = 0x9E});
    script::Run([] { seen = std::to_string(TextAttribute()) + "," + std::to_string(GetTextMode()); });
    EXPECT_EQ(seen, std::to_string(0x1E) + ",3");
}

// The list of modes set holds exactly one entry, so start-up switches once and does not try the
// graphics mode first.
TEST_F(ConsoleTest, AGraphicsModeGivesWayToColourTextAtStartUp) {
    script::Reset({.TextMode = 0x13});
    script::Run([] { seen = std::to_string(GetTextMode()); });
    EXPECT_EQ(seen, "3");
    EXPECT_EQ(script::TextModesSet(), std::vector<std::uint16_t>{3});
}

// The 80th character already moves the cursor to column 1 of row 2. WriteLine then ends that empty
// row, and "next" lands on row 3.
TEST_F(ConsoleTest, WritingEightyCharactersWrapsSoWriteLineLeavesAnEmptyRow) {
    script::Run([] {
        ClearScreen();
        WriteText(std::string(80, 'x'));
        WriteLine();
        WriteText("next");
    });
    EXPECT_EQ(script::RowText(1), std::string(80, 'x'));
    EXPECT_EQ(script::RowText(2), "");
    EXPECT_EQ(script::RowText(3), "next");
}

// Writing to column 80 of row 25 moves the cursor on to a row 26 that does not exist, so the
// screen scrolls up by one. The "z" ends up on row 24 and the cursor on a fresh row 25.
TEST_F(ConsoleTest, ACharacterInTheLastCellScrollsAtOnce) {
    script::Run([] {
        ClearScreen();
        WriteText("top");
        MoveCursor(80, 25);
        WriteChar('z');
    });
    EXPECT_EQ(script::RowText(1), "");  // "top" scrolled away
    EXPECT_EQ(script::Row(24).back(), 'z');
    EXPECT_EQ(script::RowText(25), "");
    EXPECT_EQ(script::CursorColumn(), 1);
    EXPECT_EQ(script::CursorRow(), 25);
}

// The screen is cleared in 0x07 before the background changes. The old row 25 moves up to row 24
// with its 0x07, and only the new row takes 0x17, background 1 with colour 7.
TEST_F(ConsoleTest, ScrollingBringsInARowInTheCurrentAttribute) {
    script::Run([] {
        ClearScreen();
        SetTextBackground(1);
        MoveCursor(1, 25);
        WriteLine();
    });
    EXPECT_EQ(script::AttributeAt(1, 25), 0x17);
    EXPECT_EQ(script::AttributeAt(1, 24), 0x07);
}

// After "abc" the cursor is in column 4; two backspaces take it to column 2 without erasing, so
// "X" replaces the "b" and the "c" stays. The line feed keeps column 3 for "Y", and the carriage
// return puts "Z" in column 1 of the same row.
TEST_F(ConsoleTest, ControlCodesActInsteadOfShowing) {
    script::Run([] {
        ClearScreen();
        WriteText("abc\b\bX");    // back two columns, then overwrite
        WriteText("\nY");         // down a row, same column
        WriteText("\rZ\a");       // column 1, then the bell
    });
    EXPECT_EQ(script::RowText(1), "aXc");
    EXPECT_EQ(script::RowText(2), "Z Y");
    EXPECT_EQ(script::BellCount(), 1);
}

// There is no wrap back to the row above and no cell is lost: the "A" still goes to column 1.
TEST_F(ConsoleTest, BackspaceInColumnOneStays) {
    script::Run([] {
        ClearScreen();
        WriteText("\bA");
    });
    EXPECT_EQ(script::RowText(1), "A");
}

// Columns run from 1 to 80 and rows from 1 to 25. A call with one bad coordinate is ignored as a
// whole, so the valid one is not applied either.
TEST_F(ConsoleTest, MoveCursorOutsideTheScreenLeavesTheCursor) {
    script::Run([] {
        MoveCursor(10, 5);
        MoveCursor(81, 5);
        MoveCursor(0, 5);
        MoveCursor(10, 26);
        MoveCursor(10, 0);
    });
    EXPECT_EQ(script::CursorColumn(), 10);
    EXPECT_EQ(script::CursorRow(), 5);
}

// The low four bits hold the text colour, the next three the background and the top bit the blink.
// Setting one part keeps the others, except that a text colour also decides the blink: 142
// followed by background 4 gives 0x80 + 0x40 + 0x0E = 0xCE.
TEST_F(ConsoleTest, ColoursFollowThePcAttributeRules) {
    struct Case {
        void (*apply)();
        std::uint8_t expected;  // starting from 0x07
    };
    const Case cases[] = {
        {[] { SetTextColor(30); }, 0x8E},      // 30 mod 16 = 14, blinking
        {[] { SetTextColor(142); }, 0x8E},     // 128 + 14
        {[] { SetTextColor(14); }, 0x0E},
        {[] { SetTextBackground(9); }, 0x17},  // 9 mod 8 = blue
        {[] { SetTextColor(142); SetTextColor(3); }, 0x03},  // blink off again
        {[] { SetTextColor(142); SetTextBackground(4); }, 0xCE},
        {[] { SetHighIntensity(); }, 0x0F},
        {[] { SetTextColor(15); SetLowIntensity(); }, 0x07},
    };
    for (const Case& c : cases) {
        // A static variable can be used in the lambda without a capture, so the lambda still
        // converts to the function pointer that Run takes.
        static void (*apply)();
        apply = c.apply;
        script::Reset();
        script::Run([] {
            apply();
            seen = std::to_string(TextAttribute());
        });
        EXPECT_EQ(seen, std::to_string(c.expected));
    }
}

// The cleared cells from column 3 to column 80 take the current attribute 0x17, while "ab" in
// front of them keeps 0x07.
TEST_F(ConsoleTest, ClearToLineEndBlanksFromTheCursorAndDoesNotMoveIt) {
    script::Run([] {
        ClearScreen();
        WriteText("abcdef");
        MoveCursor(3, 1);
        SetTextBackground(1);
        ClearToLineEnd();
    });
    EXPECT_EQ(script::RowText(1), "ab");
    EXPECT_EQ(script::AttributeAt(3, 1), 0x17);
    EXPECT_EQ(script::AttributeAt(80, 1), 0x17);
    EXPECT_EQ(script::AttributeAt(2, 1), 0x07);
    EXPECT_EQ(script::CursorColumn(), 3);
}

// The width is a minimum: "ab" in width 5 gets three blanks in front, and "abcdef" in width 3 is
// written whole.
TEST_F(ConsoleTest, WriteTextPadsInFrontAndNeverCuts) {
    script::Run([] {
        ClearScreen();
        WriteText("ab", 5);
        WriteLine();
        WriteText("abcdef", 3);
    });
    EXPECT_EQ(script::RowText(1), "   ab");
    EXPECT_EQ(script::RowText(2), "abcdef");
}

// The mode is 3 from the start, yet the call still takes full effect. The list of modes set holds
// this one 3 only, so start-up itself sets no mode when it finds a text mode.
TEST_F(ConsoleTest, SettingTheModeInForceStillClearsShowsTheCursorAndResetsColours) {
    script::Run([] {
        WriteText("old");
        SetTextColor(14);
        SetCursorShape(0x20, 0);
        SetTextMode(3);
        seen = std::to_string(TextAttribute()) + "," + std::to_string(GetTextMode());
    });
    EXPECT_EQ(seen, "7,3");
    EXPECT_EQ(script::RowText(1), "");
    EXPECT_TRUE(script::CursorVisible());
    EXPECT_EQ(script::CursorColumn(), 1);
    EXPECT_EQ(script::TextModesSet(), std::vector<std::uint16_t>{3});
}

// 0x0D is not a text mode and becomes 3. In 7 + 256 the added 256 is dropped, and mode 7 remains.
TEST_F(ConsoleTest, UnknownModesAreTakenAsColourText) {
    script::Run([] {
        SetTextMode(0x0D);
        seen = std::to_string(GetTextMode());
        SetTextMode(7 + 256);  // no small font on this console
        seen.append(",").append(std::to_string(GetTextMode()));
    });
    EXPECT_EQ(seen, "3,7");
}

// An extended key is read as a zero and then its scan code, 59 for F1. Between the two reads
// KeyPressed must report a key, since the second half is still waiting; after "b" nothing is left.
TEST_F(ConsoleTest, ReadKeyGivesExtendedKeysInTwoHalves) {
    script::Type("a");
    script::PressExtended(script::keys::F1);
    script::Type("b");
    script::Run([] {
        seen += ReadKey();
        seen += ReadKey() == 0 ? "0" : "?";
        seen += KeyPressed() ? "+" : "-";
        seen += std::to_string(static_cast<unsigned char>(ReadKey()));
        seen += ReadKey();
        seen += KeyPressed() ? "+" : "-";
    });
    EXPECT_EQ(seen, "a0+59b-");
}

// A pause of zero is not passed to the host, so two pauses are recorded and the clock stands at 3
// + 1000 = 1003. No real time needs to pass.
TEST_F(ConsoleTest, PausesRunOnTheClock) {
    script::Run([] {
        Pause(3);
        Pause(0);
        Pause(1000);
    });
    EXPECT_EQ(script::Pauses(), (std::vector<std::uint16_t>{3, 1000}));
    EXPECT_EQ(script::ElapsedMilliseconds(), 1003u);
}

// ---- The line editor and the readers ----------------------------------------

// Reads one line through the readers' access and records it.
void ReadWholeLine() {
    std::string text;
    for (char c = TakeLineChar(); c != '\r'; c = TakeLineChar()) text += c;
    // Enter gives a carriage return and a line feed. If the line feed stayed behind, the next call
    // would start its text with it.
    TakeLineChar();  // the line feed
    seen = text;
}

// Each case checks the line handed to the reader and the row on the screen, because a removed
// character must vanish from both. In "helpp" with two backspaces "hel" remains, and "lo"
// completes "hello". String literals are split after some control codes because a following letter
// such as "c" would otherwise be read as part of the hexadecimal escape.
TEST_F(ConsoleTest, TheLineEditorKeys) {
    struct Case {
        const char* name;
        void (*type)();
        std::string line;
        std::string shown;  // row 1 after the line
    };
    const Case cases[] = {
        {"plain", [] { script::TypeLine("hello"); }, "hello", "hello"},
        {"backspace", [] { script::TypeLine("helpp\b\blo"); }, "hello", "hello"},
        {"ctrl-s", [] { script::TypeLine("ab\x13" "c"); }, "ac", "ac"},
        {"backspace on empty", [] { script::TypeLine("\b\bx"); }, "x", "x"},
        {"esc", [] { script::TypeLine("abc\x1b" "d"); }, "d", "d"},
        {"ctrl-a", [] { script::TypeLine("abc\x01" "de"); }, "de", "de"},
        {"ctrl-z ignored", [] { script::TypeLine("a\x1a" "b"); }, "ab", "ab"},
        {"tab ignored", [] { script::TypeLine("a\tb"); }, "ab", "ab"},
        {"extended keys ignored",
         [] {
             script::Type("a");
             script::PressExtended(script::keys::Left);
             script::PressExtended(script::keys::F10);
             script::TypeLine("b");
         },
         "ab", "ab"},
        {"ctrl-d brings back a removed character", [] { script::TypeLine("abc\b\x04"); }, "abc", "abc"},
        {"ctrl-f brings back the rest", [] { script::TypeLine("abcd\b\b\b\x06"); }, "abcd", "abcd"},
        {"ctrl-d with nothing to bring back", [] { script::TypeLine("ab\x04"); }, "ab", "ab"},
        {"code page characters", [] { script::TypeLine("\x82\xe1"); }, "\x82\xe1", "\x82\xe1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case puts the typed line on row 1 and leaves no keys from the
        // case before.
        script::Reset();
        c.type();
        seen.clear();
        const auto outcome = script::Run(ReadWholeLine);
        EXPECT_TRUE(outcome.Ended);
        EXPECT_EQ(seen, c.line);
        EXPECT_EQ(script::RowText(1), c.shown);
        EXPECT_EQ(script::CursorRow(), 2);  // Enter ended the row
    }
}

// Of the 130 characters the last four are refused. The backspace then takes the 126th, not a
// refused one, which leaves 125 and room for the "y".
TEST_F(ConsoleTest, TheLineHoldsAtMost126Characters) {
    script::TypeLine(std::string(130, 'x') + "\by");
    script::Run(ReadWholeLine);
    EXPECT_EQ(seen, std::string(125, 'x') + "y");
}

// The previous line serves as a template read at the position reached. Two Ctrl-D bring back "fi",
// the typed "X" takes the place of the "r", and Ctrl-F brings back the rest, "st".
TEST_F(ConsoleTest, CtrlDAndCtrlFBringBackThePreviousLine) {
    script::TypeLine("first");
    script::TypeLine("\x04\x04X\x06");
    script::Run([] {
        ReadWholeLine();
        ReadWholeLine();
    });
    EXPECT_EQ(seen, "fiXst");
}

// Each call uses up a whole line: "abc" is dropped after the blank, so the second call gets the
// "n" of the next line.
TEST_F(ConsoleTest, ReadLineCharTakesTheFirstCharacterEvenABlank) {
    script::TypeLine(" abc");
    script::TypeLine("next");
    script::Run([] {
        seen += ReadLineChar();
        seen += ReadLineChar();
    });
    EXPECT_EQ(seen, " n");
}

// In the second part the first call takes the empty line and the one after it, returning a
// carriage return. The next call then starts at "kept" and gives "k".
TEST_F(ConsoleTest, ReadLineCharOnAnEmptyLineWaitsForASecondLineAndGivesReturn) {
    script::TypeLine("");
    auto outcome = script::Run([] { seen = std::string(1, ReadLineChar()); });
    EXPECT_FALSE(outcome.Ended);  // still waiting after the empty line
    EXPECT_EQ(script::CursorRow(), 2);

    script::Reset();
    script::TypeLine("");
    script::TypeLine("thrown away");
    script::TypeLine("kept");
    outcome = script::Run([] {
        seen = std::string(1, ReadLineChar());
        seen += ReadLineChar();
    });
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(seen, "\rk");
}

// The text typed before Enter is dropped, so the read after the wait starts with the second line.
TEST_F(ConsoleTest, WaitForEnterTakesOneWholeLine) {
    script::TypeLine("anything");
    script::TypeLine("z");
    script::Run([] {
        WaitForEnter();
        seen = ReadLineChar();
    });
    EXPECT_EQ(seen, "z");
}

// ---- Ctrl-Break --------------------------------------------------------------

TEST_F(ConsoleTest, CtrlBreakWithBreakCheckOnStopsAtALinePrompt) {
    // The break comes after "ab" in the order of the keys, so these two are already shown when
    // "^C" follows them. The program stops there with 255 and the later line stays unread.
    script::Type("ab");
    script::PressBreak();
    script::TypeLine("never read");
    const auto outcome = script::Run([] {
        ClearScreen();
        WriteText("Prompt: ");
        WaitForEnter();
    });
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 255);
    EXPECT_EQ(outcome.StandardOutput, "");
    EXPECT_EQ(script::RowText(1), "Prompt: ab^C");
    EXPECT_EQ(script::CursorRow(), 2);
    EXPECT_EQ(script::CursorColumn(), 1);
}

// The break is pending before the program writes anything. The first write still shows its text in
// full, then the stop adds "^C", and "two" is never written.
TEST_F(ConsoleTest, APendingBreakIsActedOnAtTheNextScreenWrite) {
    script::PressBreakNow();
    const auto outcome = script::Run([] {
        WriteText("one");
        WriteText("two");
    });
    EXPECT_EQ(outcome.ExitCode, 255);
    EXPECT_EQ(script::RowText(1), "one^C");
}

// The pending break counts as a key, so the answer is "yes", but asking does not stop the program
// and it ends with code 0.
TEST_F(ConsoleTest, KeyPressedAloneDoesNotActOnABreak) {
    script::PressBreakNow();
    const auto outcome = script::Run([] { seen = KeyPressed() ? "yes" : "no"; });
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(seen, "yes");
}

TEST_F(ConsoleTest, WaitForKeyPressedTakesNothingButABreak) {
    // A key ends the wait and is still there to be read.
    script::Type("x");
    // The wait returns because of the "x" but leaves it in place, so ReadKey gets it without
    // waiting for another key.
    script::Run([] {
        WaitForKeyPressed();
        seen = ReadKey();
    });
    EXPECT_EQ(seen, "x");
    // With break check on a break stops the program at once; off, it is
    // the key 3.
    script::Reset();
    script::PressBreak();
    script::Type("y");
    auto outcome = script::Run([] {
        WriteText("Wait");
        WaitForKeyPressed();
        seen = "returned";
    });
    EXPECT_EQ(outcome.ExitCode, 255);
    EXPECT_EQ(script::RowText(1), "Wait^C");
    // The stop comes from inside the wait, so the statement after it never runs.
    EXPECT_NE(seen, "returned");
    script::Reset();
    script::PressBreak();
    script::Run([] {
        SetBreakCheck(false);
        WaitForKeyPressed();
        seen = std::to_string(static_cast<int>(ReadKey()));
    });
    EXPECT_EQ(seen, "3");
    // Nothing typed: it waits.
    script::Reset();
    outcome = script::Run([] { WaitForKeyPressed(); });
    EXPECT_FALSE(outcome.Ended);
}

// With break check off BreakPending answers no, though the break is kept. Once the check is on
// again, the next write shows " now" and then stops the program.
TEST_F(ConsoleTest, BreakPendingTellsWithoutActing) {
    script::PressBreakNow();
    const auto outcome = script::Run([] {
        seen = BreakPending() ? "pending" : "none";
        SetBreakCheck(false);
        seen += BreakPending() ? " pending" : " none";
        WriteText("held");  // not acted on with break check off
        SetBreakCheck(true);
        WriteText(" now");
    });
    EXPECT_EQ(seen, "pending none");
    EXPECT_EQ(outcome.ExitCode, 255);
    EXPECT_EQ(script::RowText(1), "held now^C");
}

// The two breaks meet different readers: ReadKey takes the first as the character 3, while the
// line editor drops the second, so the line is "xy" with nothing between.
TEST_F(ConsoleTest, CtrlBreakWithBreakCheckOffIsTheCharacterThree) {
    script::PressBreak();
    script::Type("x");
    script::PressBreak();
    script::TypeLine("y");
    const auto outcome = script::Run([] {
        SetBreakCheck(false);
        seen = std::to_string(static_cast<int>(ReadKey()));
        ReadWholeLine();  // the break at a line prompt does nothing
    });
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(seen, "xy");
    EXPECT_EQ(script::RowText(1), "xy");
}

// Here the break is the only input, so ReadKey must accept it as a key of its own and not wait for
// another.
TEST_F(ConsoleTest, CtrlBreakWithBreakCheckOffGivesThreeToReadKey) {
    script::PressBreak();
    script::Run([] {
        SetBreakCheck(false);
        seen = std::to_string(static_cast<int>(ReadKey()));
    });
    EXPECT_EQ(seen, "3");
}

// ---- The run-time stop and the end -----------------------------------------

TEST_F(ConsoleTest, RunTimeStopWritesThreeDigitsAndALocation) {
    // The code 2 is padded to 002 in the message but stays 2 as the exit code. The location
    // varies, so only its form is checked.
    const auto outcome = script::Run([] {
        ClearScreen();
        WriteText("typed");
        WriteLine();
        RunTimeStop(2);
    });
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_TRUE(::testing::internal::RE::FullMatch(outcome.StandardOutput,
                                                    "Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"))
        << outcome.StandardOutput;
    // The screen shows the same message as standard output, without the final line feed. It is on
    // row 2 because WriteLine had ended the row with "typed".
    EXPECT_EQ(script::RowText(2), outcome.StandardOutput.substr(0, outcome.StandardOutput.size() - 1));
}

// The upper and lower 16 bits of the location are shown as two groups of four hexadecimal digits,
// so 0xC9 becomes 0000:00C9.
TEST_F(ConsoleTest, RunTimeStopAtShowsTheGivenLocation) {
    const auto outcome = script::Run([] { RunTimeStopAt(106, 0x000000C9); });
    EXPECT_EQ(outcome.ExitCode, 106);
    EXPECT_EQ(outcome.StandardOutput, "Runtime error 106 at 0000:00C9.\n");
}

// A chosen exit code is not an error stop: even with code 1 no message appears, and the screen
// keeps what was written.
TEST_F(ConsoleTest, EndProgramWritesNothing) {
    const auto outcome = script::Run([] {
        WriteText("done");
        EndProgram(1);
    });
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.StandardOutput, "");
    EXPECT_EQ(script::RowText(1), "done");
}

}  // namespace
}  // namespace calculex
