// SPDX-License-Identifier: MIT
// The shell the three demos share, run through the real programs on the
// scripted host: the welcome screen, the menu, the keys, the shut-down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConvShow.hpp"
#include "FuncShow.hpp"
#include "MatShow.hpp"
#include "ScriptedProgram.hpp"

namespace calculex {
namespace {

namespace script = platform::script;

// Attributes: yellow, white, light cyan on blue; blinking red on blue.
constexpr std::uint8_t YellowOnBlue = 0x1E, WhiteOnBlue = 0x1F, CyanOnBlue = 0x1B, BlinkingRedOnBlue = 0x94;
// Runs funcshow, matshow and convshow through their common start-up, menu and exit behaviour,
// using one table of titles and menu rows. ExpectMenuScreen checks the finished menu from that
// table, while the number of recorded pauses shows how many times the banner was drawn. Keys are
// queued after a reset and before the run, which either ends or stops waiting at the menu. The
// documentation tests add a temporary working folder, because the viewer opens its file by a
// relative name.
constexpr std::size_t BannerSteps = 620;  // drawings of one banner pass

struct Demo {
    const char* name;
    void (*run)();
    std::string title;
    std::vector<std::string> menu;
};

// Tests also pick entries by position, demos[0] for funcshow and demos[1] for matshow, so the
// order matters. The menu texts are compared letter for letter with the screen, and their number
// fixes the prompt's row.
const Demo demos[] = {
    {"funcshow", funcshow::Run, "CALCULEX!",
     {"1 - Arc Cosine", "2 - Arc Sine", "3 - Log Base Ten", "4 - Hypotenuse", "5 - Find prime numbers",
      "6 - Inverse Logrithim", "7 - Tangent", "8 - Hyperbolic Cosine", "9 - Hyperbolic Sine",
      "A - Hyperbolic Tangent", "F - Factorial", "T - Calculex! Kit #1 Instructions",
      "Q - Quit the FUNCSHOW program"}},
    {"matshow", matshow::Run, "CALCULEX! #2",
     {"1 - Add Two Matrices", "2 - Multiply Two Matrices", "3 - Transpose a Matrix",
      "T - Calculex! #2 Instructions", "Q - Quit the NUMBENCH program"}},
    {"convshow", convshow::Run, "CALCULEX! #3",
     {"1 - Length Conversion", "2 - Volume Conversion", "3 - Force Conversion", "4 - Pressure Conversion",
      "5 - Power Conversion", "6 - Temperature Conversion", "T - Calculex! Instructions",
      "Q - Quit the NUMBENCH program"}},
};

const std::string Indent(9, ' ');

// Usable after any run that should stop at the menu. The rows vector counts from 0, while
// AttributeAt takes column then row, both from 1, so rows[5] is row 6 in the colour checks.
void ExpectMenuScreen(const Demo& demo) {
    SCOPED_TRACE(demo.name);
    const auto rows = script::Rows();
    for (int row = 0; row < 4; ++row) EXPECT_EQ(rows[row], "") << "row " << row + 1;
    EXPECT_EQ(rows[4], Indent + "H A L V E R N O O K");
    const std::string welcome = Indent + "Welcome to " + demo.title + "  (TM) Version 1.00 1993";
    EXPECT_EQ(rows[5], welcome);
    EXPECT_EQ(rows[6], "");
    for (std::size_t i = 0; i < demo.menu.size(); ++i) EXPECT_EQ(rows[7 + i], Indent + demo.menu[i]);
    // With funcshow's 13 entries this is 7 + 13 + 1 = 21, screen row 22; matshow's 5 entries give
    // 13, row 14.
    const std::size_t promptRow = 7 + demo.menu.size() + 1;  // after one empty row
    EXPECT_EQ(rows[promptRow - 1], "");
    EXPECT_EQ(rows[promptRow], Indent + "Your choice please:");
    EXPECT_EQ(script::CursorRow(), static_cast<int>(promptRow) + 1);
    // Nine columns of indent and the 19 characters of the prompt end at column 28; one column is
    // left free before the cursor.
    EXPECT_EQ(script::CursorColumn(), 30);
    EXPECT_FALSE(script::CursorVisible());

    // Colours.
    EXPECT_EQ(script::AttributeAt(10, 5), WhiteOnBlue);
    EXPECT_EQ(script::AttributeAt(1, 6), WhiteOnBlue);
    EXPECT_EQ(script::AttributeAt(20, 6), WhiteOnBlue);  // the "o" of "to"
    // The indent of 9 and the 11 characters of "Welcome to " fill columns 1 to 20.
    const int titleColumn = 21;
    for (std::size_t i = 0; i < demo.title.size(); ++i)
        EXPECT_EQ(script::AttributeAt(titleColumn + static_cast<int>(i), 6), BlinkingRedOnBlue);
    const int trademarkColumn = titleColumn + static_cast<int>(demo.title.size());
    EXPECT_EQ(script::AttributeAt(trademarkColumn, 6), CyanOnBlue);
    // Columns count from 1, so the length of the line is also the column of its last character.
    EXPECT_EQ(script::AttributeAt(static_cast<int>(welcome.size()), 6), CyanOnBlue);
    EXPECT_EQ(script::AttributeAt(1, 8), YellowOnBlue);
    EXPECT_EQ(script::AttributeAt(12, 8), YellowOnBlue);
    // The far corner holds no text, so this shows that the background colour fills the whole
    // screen.
    EXPECT_EQ(script::AttributeAt(80, 25), YellowOnBlue);
}

class DemoShellTest : public ::testing::Test {
protected:
    void SetUp() override { script::Reset(); }
};

TEST_F(DemoShellTest, WelcomeScreenAndMenuOfEachDemo) {
    for (const Demo& demo : demos) {
        script::Reset();
        const auto outcome = script::Run(demo.run);
        EXPECT_FALSE(outcome.Ended);  // waiting at the menu
        ExpectMenuScreen(demo);
        EXPECT_EQ(script::Pauses().size(), BannerSteps);
        // Counted on the scripted clock: 620 pauses adding up to 1860 ms, an average of 3 ms each.
        EXPECT_EQ(script::ElapsedMilliseconds(), 1860u);
        EXPECT_TRUE(script::TextModesSet().empty());  // started in mode 3
    }
}

TEST_F(DemoShellTest, AnUnlistedKeyRedrawsEverything) {
    for (const Demo& demo : demos) {
        for (const char* key : {"x", "0", "B", "4"}) {
            // Both sides are made into std::string so that the text is compared and not the
            // pointers. Only matshow, with three numbered rows, leaves "4" unlisted.
            if (std::string(demo.name) != "matshow" && std::string(key) == "4") continue;  // a real row there
            script::Reset();
            script::Type(key);
            script::Run(demo.run);
            SCOPED_TRACE(key);
            ExpectMenuScreen(demo);
            // One banner pass at start-up and one after the key, 1240 pauses together.
            EXPECT_EQ(script::Pauses().size(), 2 * BannerSteps);
        }
    }
}

TEST_F(DemoShellTest, CtrlBreakAtTheMenuIsAnUnlistedKey) {
    script::PressBreak();
    const auto outcome = script::Run(funcshow::Run);
    EXPECT_FALSE(outcome.Ended);
    ExpectMenuScreen(demos[0]);
    EXPECT_EQ(script::Pauses().size(), 2 * BannerSteps);
}

TEST_F(DemoShellTest, AnExtendedKeyGivesTwoPasses) {
    script::PressExtended(script::keys::F1);
    script::Run(matshow::Run);
    // An extended key reaches the menu as two characters, a zero and a code. Each counts as an
    // unlisted key and redraws, which with the start-up pass makes three.
    EXPECT_EQ(script::Pauses().size(), 3 * BannerSteps);
}

TEST_F(DemoShellTest, QuitInEitherCaseRestoresTheScreenAndExitsWithZero) {
    for (const Demo& demo : demos) {
        for (const char* key : {"Q", "q"}) {
            script::Reset();
            script::Type(key);
            const auto outcome = script::Run(demo.run);
            SCOPED_TRACE(std::string(demo.name) + " " + key);
            ASSERT_TRUE(outcome.Ended);
            EXPECT_EQ(outcome.ExitCode, 0);
            EXPECT_EQ(outcome.StandardOutput, "");
            for (int row = 1; row <= 25; ++row) EXPECT_EQ(script::RowText(row), "");
            // 0x07 is light grey on black, the usual text colour, in place of the demo's blue.
            EXPECT_EQ(script::AttributeAt(1, 1), 0x07);
            EXPECT_EQ(script::AttributeAt(80, 25), 0x07);
            EXPECT_TRUE(script::CursorVisible());
            // The one entry is set at shut-down; starting in mode 3 needs no change.
            EXPECT_EQ(script::TextModesSet(), std::vector<std::uint16_t>{3});
            // Quitting adds a single pause of one second after the banner's, hence the extra 1000
            // ms in the total.
            EXPECT_EQ(script::Pauses().back(), 1000);
            EXPECT_EQ(script::ElapsedMilliseconds(), 1860u + 1000u);
        }
    }
}

TEST_F(DemoShellTest, StartUpModes) {
    struct Case {
        std::uint16_t found;
        std::vector<std::uint16_t> set;  // at start-up, then at shut-down
    };
    // Modes 2, 3 and 7 are used as found, so only the shut-down sets a mode. Modes 0 and 1 are
    // switched to 3 for the run and put back afterwards, giving two entries.
    const Case cases[] = {
        {2, {2}},
        {3, {3}},
        {7, {7}},
        {0, {3, 0}},
        {1, {3, 1}},
        {3 + 256, {3, 3}},  // the small-font flag is not kept on this console
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        script::Reset({.TextMode = c.found});
        script::Type("q");
        const auto outcome = script::Run(convshow::Run);
        EXPECT_EQ(outcome.ExitCode, 0);
        EXPECT_EQ(script::TextModesSet(), c.set);
    }
}

TEST_F(DemoShellTest, KeysTypedDuringTheBannerWaitForThePrompt) {
    script::Type("xq");
    const auto outcome = script::Run(funcshow::Run);
    EXPECT_TRUE(outcome.Ended);
    // "x" causes the second banner pass and "q" then quits; the extra 1 is the shut-down pause.
    // Keys dropped during the banner would leave the run waiting at the menu.
    EXPECT_EQ(script::Pauses().size(), 2 * BannerSteps + 1);
}

// The documentation row, run in a folder of the test's own.
class DocumentationRowTest : public DemoShellTest {
protected:
    void SetUp() override {
        DemoShellTest::SetUp();
        // The old folder must be noted before the change below, since TearDown returns to it. The
        // process id in the folder's name keeps test processes running at the same time apart.
        saved = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / ("calculex-shell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // Leave the folder before deleting it, so that the process is not left in a directory that
        // no longer exists and later tests start where they expect.
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path saved, folder;
};

TEST_F(DocumentationRowTest, TAndLowerTPageTheProgramsOwnFile) {
    // The unnamed stream is destroyed at the end of this statement, so the file is written out and
    // closed before the program opens it. Binary mode keeps the "\r\n" pairs as given. The "&"
    // ends a page and is not shown.
    std::ofstream("korvo2.doc", std::ios::binary) << "Matrix kit page&\r\nSecond page\r\n";
    for (const char* key : {"T", "t"}) {
        script::Reset();
        script::Type(key);
        script::Run(matshow::Run);
        EXPECT_EQ(script::RowText(1), "Matrix kit page");
        EXPECT_EQ(script::RowText(2), "Press <ENTER> to continue");
        EXPECT_EQ(script::AttributeAt(1, 1), YellowOnBlue);
    }
    script::Reset();
    script::Type("T");
    // This Enter answers the prompt under the first page; without it the run would stop there.
    script::TypeLine("");
    script::Run(matshow::Run);
    ExpectMenuScreen(demos[1]);  // the last page has no prompt: straight back to the menu
}

TEST_F(DocumentationRowTest, AMissingFileStopsWithError2) {
    // The test's folder is newly made and has no document in it, so opening the file fails.
    script::Type("t");
    const auto outcome = script::Run(convshow::Run);
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_TRUE(outcome.StandardOutput.starts_with("Runtime error 002 at ")) << outcome.StandardOutput;
    // The message goes to the screen as well as to standard output, starting at the top row.
    EXPECT_TRUE(script::RowText(1).starts_with("Runtime error 002 at "));
    EXPECT_EQ(script::AttributeAt(40, 1), YellowOnBlue);  // no shut-down: the demo's colours stay
}

}  // namespace
}  // namespace calculex
