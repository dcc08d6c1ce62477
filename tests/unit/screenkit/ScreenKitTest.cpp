// SPDX-License-Identifier: MIT
// The screen kit on the scripted host: the cursor, the sliding banner and
// the documentation viewer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "calculex/Console.hpp"
#include "calculex/ScreenKit.hpp"
#include "ScriptedProgram.hpp"

namespace calculex {
namespace {

namespace script = platform::script;
using namespace screenkit;

// Runs the screen kit's drawing and viewing routines inside a scripted host, then reads back the
// screen, cursor, pauses and exit code they leave. Cases put their text or file path in this
// variable first, because the functions handed to script::Run capture nothing and reach it from
// here. Typed input has to be queued with script::TypeLine before the run; a viewer that reaches
// its prompt without any stops there, which leaves the waiting page to be examined. The screen
// outlives a run, so one run can prepare what the next must clear.
std::string text;  // the text a body slides or the file it shows

std::string Banner(std::size_t length) {
    std::string banner = "H A L V E R N O O K";
    // The padding blanks count toward the length used for centring, though they are not drawn as
    // letters. A length below 19 would cut letters off.
    banner.resize(length, ' ');
    return banner;
}

class SlideInTextTest : public ::testing::Test {
protected:
    // Pauses and elapsed time are compared as exact totals, so each test has to start from zero.
    void SetUp() override { script::Reset(); }
    static void Slide() {
        console::ClearScreen();
        SlideInText(text);
    }
};

TEST_F(SlideInTextTest, TheDemoBannerLandsOnEverySecondColumnFromTen) {
    // The start column is (80 - 61) / 2 + 1 = 10, which puts the letters at 10, 12 and so on up to
    // 28.
    text = Banner(61);
    script::Run(Slide);
    EXPECT_EQ(script::Row(5), std::string(9, ' ') + Banner(61) + std::string(10, ' '));
    EXPECT_FALSE(script::CursorVisible());
    // The text ends in blanks, so the cursor finishes at column 80 and not at 29, just right of
    // the K.
    EXPECT_EQ(script::CursorColumn(), 80);
    EXPECT_EQ(script::CursorRow(), 5);
    // Ten letters, each drawn 81 - t times with a 3 ms pause after each.
    EXPECT_EQ(script::Pauses().size(), 620u);
    // The ten target columns add up to 190, so there are 10 * 81 - 190 = 620 drawings, and 620 * 3
    // ms = 1860 ms.
    EXPECT_EQ(script::ElapsedMilliseconds(), 1860u);
}

TEST_F(SlideInTextTest, TheInstallerBannerStartsOneColumnFurther) {
    text = Banner(59);
    script::Run(Slide);
    // (80 - 59) / 2 rounds down to 10, and find counts from 0.
    EXPECT_EQ(script::Row(5).find('H'), 10u);  // column 11
}

TEST_F(SlideInTextTest, AnEmptyTextDrawsNothingButHidesTheCursor) {
    text = "";
    script::Run([] {
        console::ClearScreen();
        console::MoveCursor(7, 3);
        SlideInText(text);
    });
    EXPECT_EQ(script::RowText(5), "");
    EXPECT_FALSE(script::CursorVisible());
    EXPECT_EQ(script::CursorColumn(), 7);
    EXPECT_EQ(script::CursorRow(), 3);
    EXPECT_TRUE(script::Pauses().empty());
}

TEST_F(SlideInTextTest, AnEightyCharacterTextFillsTheRowAndItsLastCharacterIsDrawnOnce) {
    // A full row starts at column 1, so the Z has target 80 and gets 81 - 80 = 1 drawing.
    text = std::string(79, 'a') + "Z";
    script::Run(Slide);
    EXPECT_EQ(script::Row(5), text);
    // Targets 1..80: sum of (81 - t) drawings.
    EXPECT_EQ(script::Pauses().size(), 80u * 81u / 2u);
}

TEST_F(SlideInTextTest, ATextEndingInALetterLeavesTheCursorJustRightOfIt) {
    text = "AB";
    script::Run(Slide);
    // (80 - 2) / 2 + 1 puts A in column 40 and B in 41; index 38 is the blank in column 39.
    EXPECT_EQ(script::Row(5).substr(38, 3), " AB");  // centred after column 39
    EXPECT_EQ(script::CursorColumn(), 42);
}

TEST_F(SlideInTextTest, ABlankInsideTheTextIsSkippedAndCostsNoPause) {
    text = "A  B";
    script::Run(Slide);
    EXPECT_EQ(script::RowText(5), std::string(38, ' ') + "A  B");
    // A lands on column 39 and B on 42, giving 42 + 39 = 81 pauses.
    EXPECT_EQ(script::Pauses().size(), (81u - 39u) + (81u - 42u));
}

TEST_F(SlideInTextTest, HideTwiceIsHideOnceAndShowBringsTheCursorBack) {
    script::Run([] {
        HideCursor();
        HideCursor();
    });
    EXPECT_FALSE(script::CursorVisible());
    script::Run([] {
        HideCursor();
        ShowCursor();
    });
    EXPECT_TRUE(script::CursorVisible());
}

// ---- The viewer ----------------------------------------------------------

class ShowDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        script::Reset();
        // The process id and test name keep test processes that run at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("calculex-viewer-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes the file and runs the viewer on it.
    script::Outcome Show(const std::string& contents) {
        text = (folder / "test.doc").string();
        // Binary mode keeps carriage returns, line feeds and Ctrl-Z exactly as given. The unnamed
        // stream closes at the end of this statement, so the contents are written out before the
        // viewer opens the file.
        std::ofstream(text, std::ios::binary) << contents;
        return script::Run([] { ShowDocument(text); });
    }

    std::filesystem::path folder;
};

TEST_F(ShowDocumentTest, AnEmptyFileClearsTheScreenAndReturns) {
    // Leftover text gives the viewer something to clear; on a blank screen the check of row 1
    // would prove nothing.
    script::Run([] { console::WriteText("old"); });
    const auto outcome = Show("");
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(script::RowText(1), "");
}

TEST_F(ShowDocumentTest, ALastLineWithoutAPageEndReturnsWithoutAPrompt) {
    const auto outcome = Show("one\r\ntwo");
    EXPECT_TRUE(outcome.Ended);
    // Rows() is indexed from 0, while RowText() counts rows from 1.
    EXPECT_EQ(script::Rows()[0], "one");
    EXPECT_EQ(script::Rows()[1], "two");
    EXPECT_EQ(script::RowText(3), "");
}

TEST_F(ShowDocumentTest, APageEndShowsThePromptAndEnterClearsForTheNextPage) {
    script::TypeLine("");
    const auto outcome = Show("a&b\r\nend&\r\nnext\r\n");
    // The first page, waiting at its prompt, before ENTER: run again without it.
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(script::RowText(1), "next");

    script::Reset();
    Show("a&b\r\nend&\r\nnext\r\n");
    EXPECT_EQ(script::RowText(1), "ab");  // "&" inside a line is dropped and ends no page
    EXPECT_EQ(script::RowText(2), "end");
    EXPECT_EQ(script::RowText(3), "Press <ENTER> to continue");
    // The prompt is 25 characters long and the cursor waits right behind it.
    EXPECT_EQ(script::CursorColumn(), 26);
}

TEST_F(ShowDocumentTest, AFileEndingInAPageEndPromptsAndClearsBeforeReturning) {
    script::TypeLine("");
    const auto outcome = Show("only&");
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(script::RowText(1), "");
}

TEST_F(ShowDocumentTest, AnEmptyLineAfterAPageEndEndsThePageAgain) {
    // The single ENTER gets past the first page; the empty line then brings up a second prompt,
    // where the run stops before "later".
    script::TypeLine("");
    Show("first&\r\n\r\nlater\r\n");
    EXPECT_EQ(script::RowText(1), "");
    EXPECT_EQ(script::RowText(2), "Press <ENTER> to continue");
}

TEST_F(ShowDocumentTest, ALineOfOnlyAnAmpersandIsAnEmptyRowThatEndsThePage) {
    Show("top\r\n&\r\nrest");
    EXPECT_EQ(script::RowText(1), "top");
    EXPECT_EQ(script::RowText(2), "");
    EXPECT_EQ(script::RowText(3), "Press <ENTER> to continue");
}

TEST_F(ShowDocumentTest, AnEmptyFirstLineEndsNoPage) {
    Show("\r\nsecond");
    EXPECT_EQ(script::RowText(1), "");
    EXPECT_EQ(script::RowText(2), "second");
    EXPECT_EQ(script::RowText(3), "");
}

TEST_F(ShowDocumentTest, CtrlZEndsTheFile) {
    // The literal is split because the a and f of "after" are hex digits and would be read as part
    // of the \x1a escape. The "&" lies behind the end of the file, so no prompt appears.
    Show("before\x1a" "after&\r\nnever\r\n");
    EXPECT_EQ(script::RowText(1), "before");
    EXPECT_EQ(script::RowText(2), "");
}

TEST_F(ShowDocumentTest, CarriageReturnAloneEndsALineButALineFeedAloneDoesNot) {
    Show("one\rtwo\r\nthree\nfour");
    EXPECT_EQ(script::RowText(1), "one");
    EXPECT_EQ(script::RowText(2), "two");
    EXPECT_EQ(script::RowText(3), "three");
    EXPECT_EQ(script::RowText(4), "     four");  // the line feed moves down in the same column
}

TEST_F(ShowDocumentTest, TextTypedAtThePromptIsShownThenDiscarded) {
    script::TypeLine("hi");
    Show("page&\r\nnext");
    EXPECT_EQ(script::RowText(1), "next");
}

TEST_F(ShowDocumentTest, ALongLineWrapsAndALongPageScrolls) {
    std::string contents(100, 'w');
    for (int line = 1; line <= 30; ++line) contents += "\r\nline " + std::to_string(line);
    Show(contents);
    EXPECT_EQ(script::RowText(24), "line 30");
    EXPECT_EQ(script::RowText(25), "");
}

TEST_F(ShowDocumentTest, TheFileIsReadAfreshOnEveryCall) {
    text = (folder / "again.doc").string();
    std::ofstream(text, std::ios::binary) << "same\r\n";
    script::Run([] {
        ShowDocument(text);
        // The screen is cleared at the start of a call, so a second call that found the file
        // already at its end would leave row 1 blank.
        ShowDocument(text);
    });
    EXPECT_EQ(script::RowText(1), "same");
}

TEST_F(ShowDocumentTest, AMissingFileStopsWithError2OnTheClearedScreen) {
    script::Run([] { console::WriteText("menu"); });
    text = (folder / "missing.doc").string();
    const auto outcome = script::Run([] { ShowDocument(text); });
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_TRUE(outcome.StandardOutput.starts_with("Runtime error 002 at ")) << outcome.StandardOutput;
    // The message stands where "menu" was, so the screen is cleared before the failed open is
    // reported.
    EXPECT_TRUE(script::RowText(1).starts_with("Runtime error 002 at "));
    EXPECT_EQ(script::RowText(2), "");
}

}  // namespace
}  // namespace calculex
