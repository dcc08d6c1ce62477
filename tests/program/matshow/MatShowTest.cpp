// SPDX-License-Identifier: MIT
// matshow on the scripted host: the size question, data entry, the
// printout and the symmetry message of each screen, the sizes carried over
// from screen to screen, and the way back to the menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentationPages.hpp"
#include "MatShow.hpp"
#include "ScriptedProgram.hpp"

namespace calculex::matshow {
namespace {

namespace script = platform::script;
using Lines = std::vector<std::string>;

// The 25 rows expected when lines were written from the top of a cleared
// screen: the last 25 of them when there were more, blanks below.
Lines Screen(const Lines& lines) {
    // Keeps the tail of a long list, as scrolling would: of 36 lines the first 11 are dropped. A
    // short list is filled up with empty rows, so the result can be compared with the whole
    // screen.
    Lines rows(lines.size() > 25 ? lines.end() - 25 : lines.begin(), lines.end());
    rows.resize(25);
    return rows;
}

// The prompts and answers for every cell of a rows x columns matrix, the
// answers being 1, 2, 3, ... from first.
Lines Items(int rows, int columns, int first = 1) {
    // Cells run along each row before the next one starts, the order in which the program asks.
    // Items(2, 2, 5) therefore puts 5 and 6 in row 1 and 7 and 8 in row 2.
    Lines lines;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            lines.push_back("Enter item for Row " + std::to_string(row) + " Column " +
                            std::to_string(column) + ": " + std::to_string(first++));
        }
    }
    return lines;
}

// Types the same numbers that Items expects to see. A screen with two matrices is fed by one call,
// so 18 items from 1 match Items(3, 3, 1) followed by Items(3, 3, 10).
void TypeItems(int count, int first = 1) {
    for (int item = first; item < first + count; ++item) script::TypeLine(std::to_string(item));
}

Lines Concatenate(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What an add or multiply screen leaves, after the size question.
Lines PairScreen(const Lines& firstItems, const Lines& secondItems, const Lines& solution) {
    // Nine rows are fixed, and the items and the solution add to them. Two 3 x 3 matrices with
    // their result make 9 + 27 = 36 rows, more than the screen holds.
    return Concatenate({{"Data for Matrix #1", ""},
                        firstItems,
                        {"", "Data for Matrix #2", ""},
                        secondItems,
                        {"", "Solution Matrix Data..."},
                        solution,
                        {"", "Press <ENTER> to continue..."}});
}

// Every test begins with an empty key queue and a cleared screen. Tests that run the program more
// than once call script::Reset between the runs.
class MatShow : public ::testing::Test {
  protected:
    void SetUp() override { script::Reset(); }

    // Runs matshow on the keys typed so far; it is expected to be waiting
    // for more.
    void RunUntilWaiting() {
        const script::Outcome outcome = script::Run(matshow::Run);
        // An assertion that fails here leaves just this helper, and the test goes on to its own
        // checks. The message gives the exit code and output to explain an early stop.
        ASSERT_FALSE(outcome.Ended)
            << "exit code " << outcome.ExitCode << ": " << outcome.StandardOutput;
        // Keys left over would mean that the program asked for less than the test typed, so the
        // screen would not be the one intended.
        EXPECT_EQ(script::KeysLeft(), 0);
    }
};

TEST_F(MatShow, TransposeExample) {
    // The menu takes its key at once, without ENTER, but the size is an answer on a line of its
    // own. The same split between Type and TypeLine holds throughout these tests.
    script::Type("3");
    script::TypeLine("2");
    // The items fill the matrix as (1 2; 3 4), so its transpose prints as 1, 3, 2, 4. Positions
    // 1,2 and 2,1 differ, which makes it nonsymmetric.
    TypeItems(4);
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(),
              Screen(Concatenate(
                  {Items(2, 2),
                   {"", "Solution Matrix Data...", "Position 1,1 - 1.00000",
                    "Position 1,2 - 3.00000", "Position 2,1 - 2.00000", "Position 2,2 - 4.00000",
                    "", "The matrix is nonsymmetric.", "", "Press <ENTER> to continue..."}})));
    // The cursor waits after the prompt.
    EXPECT_EQ(script::CursorRow(), 14);
    EXPECT_EQ(script::CursorColumn(), 29);
}

TEST_F(MatShow, SizeQuestions) {
    struct Case {
        char Key;
        const char* Question;
    };
    const Case cases[] = {
        {'1', "What size matrix would you like to add?"},
        {'2', "What size matrix would you like to multiply?"},
        {'3', "What size matrix would you like to transpose?"},
    };
    for (const Case& screen : cases) {
        SCOPED_TRACE(screen.Key);
        script::Reset();
        script::Type(std::string(1, screen.Key));
        RunUntilWaiting();
        EXPECT_EQ(script::Rows(), Screen({screen.Question, "1 - 1 x 1 & 1 x 1", "2 - 2 x 2 & 2 x 2",
                                          "3 - 3 x 3 & 3 x 3"}));
        EXPECT_EQ(script::CursorRow(), 5);
        EXPECT_EQ(script::CursorColumn(), 1);
    }
}

TEST_F(MatShow, AddAndMultiplyOneByOne) {
    script::Type("1");
    script::TypeLine("1");
    // Types 2 and 3, whose sum 5 and product 6 differ. With 2 and 2 both screens would show 4, and
    // a mix-up of the operations would pass.
    TypeItems(2, 2);
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(),
              Screen(PairScreen(Items(1, 1, 2), Items(1, 1, 3), {"Position 1,1 - 5.00000"})));

    script::Reset();
    script::Type("2");
    script::TypeLine("1");
    TypeItems(2, 2);
    RunUntilWaiting();
    EXPECT_EQ(script::Rows(),
              Screen(PairScreen(Items(1, 1, 2), Items(1, 1, 3), {"Position 1,1 - 6.00000"})));
}

TEST_F(MatShow, MultiplyTwoByTwo) {
    script::Type("2");
    script::TypeLine("2");
    TypeItems(8);
    RunUntilWaiting();
    // (1 2; 3 4) x (5 6; 7 8)
    EXPECT_EQ(script::Rows(),
              Screen(PairScreen(Items(2, 2, 1), Items(2, 2, 5),
                                {"Position 1,1 - 19.00000", "Position 1,2 - 22.00000",
                                 "Position 2,1 - 43.00000", "Position 2,2 - 50.00000"})));
}

TEST_F(MatShow, ThreeByThreeAddScrolls) {
    script::Type("1");
    script::TypeLine("3");
    TypeItems(18);
    RunUntilWaiting();
    Lines solution;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // The cell's number in typing order is also its value in the first matrix, and the
            // second matrix holds that plus 9. Row 2, column 3 gives 6 + 15 = 21.
            const int first = (row - 1) * 3 + column;
            solution.push_back("Position " + std::to_string(row) + "," + std::to_string(column) +
                               " - " + std::to_string(first + first + 9) + ".00000");
        }
    }
    const Lines all = PairScreen(Items(3, 3, 1), Items(3, 3, 10), solution);
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(script::Rows(), Screen(all));
    EXPECT_EQ(script::RowText(25), "Press <ENTER> to continue...");
}

TEST_F(MatShow, SizesCarryOverFromScreenToScreen) {
    // Add with 2 x 2, transpose with 1 x 1, then add with an empty answer,
    // which takes one more line and keeps both sizes: 1 x 1 and 2 x 2.
    for (char screen : {'1', '2'}) {
        SCOPED_TRACE(screen);
        script::Reset();
        script::Type("1");
        script::TypeLine("2");
        TypeItems(8);
        // This ENTER answers "Press <ENTER> to continue..." and brings back the menu, ready for
        // the next screen's key.
        script::TypeLine("");
        script::Type("3");
        script::TypeLine("1");
        script::TypeLine("7");
        script::TypeLine("");
        script::Type(std::string(1, screen));
        script::TypeLine("");
        script::TypeLine("");
        // One item goes to the 1 x 1 first matrix and four to the 2 x 2 second, because the
        // transpose changed the size of the first alone.
        TypeItems(5);
        RunUntilWaiting();
        // With sizes that differ, the printout is a single cell of 0.00000 for both operations,
        // not the sum 3 or the product 2 of the leading items.
        EXPECT_EQ(script::Rows(),
                  Screen(PairScreen(Items(1, 1, 1), Items(2, 2, 2), {"Position 1,1 - 0.00000"})));
    }
}

TEST_F(MatShow, OnlyTheFirstCharacterOfTheSizeAnswerCounts) {
    script::Type("3");
    script::TypeLine("2x");
    TypeItems(4);
    RunUntilWaiting();
    EXPECT_EQ(script::RowText(4), "Enter item for Row 2 Column 2: 4");
    EXPECT_EQ(script::RowText(12), "The matrix is nonsymmetric.");
}

TEST_F(MatShow, OtherSizeAnswersKeepTheSizes) {
    // Starting at 1 x 1, a first answer other than 1, 2 or 3 keeps that size;
    // after a 2 x 2 add it keeps 2 x 2.
    for (const char* answer : {"x", "4", " 2", "0"}) {
        // The answer " 2" belongs here because its first character is the blank, so the 2 behind
        // it is not looked at.
        SCOPED_TRACE(answer);
        script::Reset();
        script::Type("3");
        script::TypeLine(answer);
        script::TypeLine("5");
        RunUntilWaiting();
        EXPECT_EQ(script::Rows(),
                  Screen(Concatenate(
                      {Items(1, 1, 5),
                       {"", "Solution Matrix Data...", "Position 1,1 - 5.00000", "",
                        "The matrix is symmetric.", "", "Press <ENTER> to continue..."}})));

        script::Reset();
        script::Type("1");
        script::TypeLine("2");
        TypeItems(8);
        script::TypeLine("");
        script::Type("1");
        script::TypeLine(answer);
        // The items 11 to 18 differ from those of the first add, so results left over from it
        // would show. The cells are 11 + 15 = 26 up to 14 + 18 = 32.
        TypeItems(8, 11);
        RunUntilWaiting();
        EXPECT_EQ(script::Rows(),
                  Screen(PairScreen(Items(2, 2, 11), Items(2, 2, 15),
                                    {"Position 1,1 - 26.00000", "Position 1,2 - 28.00000",
                                     "Position 2,1 - 30.00000", "Position 2,2 - 32.00000"})));
    }
}

TEST_F(MatShow, SymmetricMatrices) {
    script::Type("3");
    script::TypeLine("2");
    for (const char* item : {"1", "2", "2", "1"}) script::TypeLine(item);
    RunUntilWaiting();
    EXPECT_EQ(script::RowText(7), "Position 1,1 - 1.00000");
    EXPECT_EQ(script::RowText(8), "Position 1,2 - 2.00000");
    EXPECT_EQ(script::RowText(9), "Position 2,1 - 2.00000");
    EXPECT_EQ(script::RowText(10), "Position 2,2 - 1.00000");
    EXPECT_EQ(script::RowText(12), "The matrix is symmetric.");

    script::Reset();
    script::Type("3");
    script::TypeLine("1");
    script::TypeLine("-2.5");
    RunUntilWaiting();
    // The first dash separates the position from the value, and the second is the minus sign.
    EXPECT_EQ(script::RowText(4), "Position 1,1 - -2.50000");
    EXPECT_EQ(script::RowText(6), "The matrix is symmetric.");
}

TEST_F(MatShow, TransposedMatrixStaysForTheNextScreen) {
    // The transpose leaves (1 3; 2 4) in the first matrix; an add with an
    // empty answer reads it anew, so the new items are what count.
    script::Type("3");
    script::TypeLine("2");
    TypeItems(4);
    script::TypeLine("");
    // The second screen is a transpose again. The two empty lines are the size answer and the
    // extra line it takes, after which the items 5 to 8 give 7 at position 1,2.
    script::Type("3");
    script::TypeLine("");
    script::TypeLine("");
    TypeItems(4, 5);
    RunUntilWaiting();
    EXPECT_EQ(script::RowText(1), "Enter item for Row 1 Column 1: 5");
    EXPECT_EQ(script::RowText(7), "Position 1,1 - 5.00000");
    EXPECT_EQ(script::RowText(8), "Position 1,2 - 7.00000");
}

TEST_F(MatShow, EnterGoesBackToTheMenuAndQQuits) {
    script::Type("3");
    script::TypeLine("1");
    script::TypeLine("9");
    script::TypeLine("");
    RunUntilWaiting();
    EXPECT_EQ(script::RowText(10), "         3 - Transpose a Matrix");

    script::Reset();
    script::Type("3");
    script::TypeLine("1");
    script::TypeLine("9");
    script::TypeLine("");
    // Q is read at the menu without ENTER and ends the program normally, with code 0 and no
    // output.
    script::Type("Q");
    const script::Outcome outcome = script::Run(matshow::Run);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.StandardOutput, "");
}

TEST_F(MatShow, AnItemThatIsNotANumberStopsWith106) {
    script::Type("1");
    script::TypeLine("1");
    script::TypeLine("12abc");
    const script::Outcome outcome = script::Run(matshow::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 106);
    EXPECT_EQ(outcome.StandardOutput.rfind("Runtime error 106 at ", 0), 0u)
        << outcome.StandardOutput;
    // The answer is echoed in full before the program stops, below the heading and its blank row.
    // The second matrix is never asked for.
    EXPECT_EQ(script::RowText(3), "Enter item for Row 1 Column 1: 12abc");
}

TEST(MatShowDocumentation, EveryPageFitsTheScreenWithItsPromptAndEnterReturnsToTheMenu) {
    // The test stands outside the fixture, so no script::Reset comes before this call. The folder
    // macro is a string literal that the compiler joins to the file name.
    testing::ExpectDocumentPagesFit(matshow::Run, CALCULEX_DIST_DIR "/korvo2.doc", 14);
}

}  // namespace
}  // namespace calculex::matshow
