// SPDX-License-Identifier: MIT
// The number readers and writers on the scripted host: typed lines, the
// screen they leave, and the run-time stop for a malformed number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calculex/Console.hpp"
#include "calculex/Numbers.hpp"
#include "ScriptedProgram.hpp"
#include "HostLongDouble.hpp"

namespace calculex::console {
namespace {

namespace script = platform::script;

// What a program body read, for the assertions after the run.
std::vector<Extended> reals;
// At file scope because the program bodies take no arguments and capture nothing, so they have no
// other way to hand values back.
std::vector<std::int32_t> integers;

class ReaderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, but the script and the two vectors outlive
    // it, so they are emptied here or a test would see its predecessor's keys and numbers.
    void SetUp() override {
        script::Reset();
        reals.clear();
        integers.clear();
    }
};

void PromptAndReadReal() {
    // Puts the prompt on row 1, so that the tests can name the rows where the typed lines and
    // messages land.
    ClearScreen();
    WriteText("Number: ");
    // The number is stored only after the reader returns; a run-time stop inside it leaves the
    // vector as it was.
    reals.push_back(ReadLineReal());
}

void PromptAndReadInteger() {
    ClearScreen();
    WriteText("Number: ");
    integers.push_back(ReadLineInteger());
}

// A number ends at the first blank after it, and blanks before it are skipped. The 7 after -$10
// must not be left over for the next read, which has to find 007 on its own line.
TEST_F(ReaderTest, ReadsTheNumberAndDiscardsTheRestOfTheLine) {
    script::TypeLine("12 abc");
    script::TypeLine("  -2.5e1   x");
    script::TypeLine("-$10 7");
    script::TypeLine("007");
    const auto outcome = script::Run([] {
        reals.push_back(ReadLineReal());
        reals.push_back(ReadLineReal());
        integers.push_back(ReadLineInteger());
        integers.push_back(ReadLineInteger());
    });
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(reals, (std::vector<Extended>{12, -25}));
    EXPECT_EQ(integers, (std::vector<std::int32_t>{-16, 7}));
    // Nothing is left over, so the last read took its Enter key as well.
    EXPECT_EQ(script::KeysLeft(), 0);
}

TEST_F(ReaderTest, EmptyAndBlankLinesAreSkippedWithoutANewPrompt) {
    script::TypeLine("");
    script::TypeLine("   ");
    script::TypeLine("42");
    script::Run(PromptAndReadReal);
    EXPECT_EQ(reals, std::vector<Extended>{42});
    EXPECT_EQ(script::RowText(1), "Number:");
    // Row keeps the blanks that RowText drops from the end, as the prompt's missing last blank on
    // row 1 shows.
    EXPECT_EQ(script::Row(2).substr(0, 4), "    ");
    EXPECT_EQ(script::RowText(3), "42");
    // The prompt is on row 1 and each Enter moves down one: the empty line leads to row 2, the
    // blank one to row 3 and 42 to row 4.
    EXPECT_EQ(script::CursorRow(), 4);
    EXPECT_EQ(script::CursorColumn(), 1);
}

TEST_F(ReaderTest, KeepsTheFirstCharactersOfALongNumberAndDropsTheRest) {
    // 64 characters of a real, 32 of a whole number; what follows on the
    // same run of characters is read and dropped, even when not a digit.
    script::TypeLine("0." + std::string(62, '5') + "xyz");
    // The 7 is the 32nd character. A shorter limit would give 0, and a longer one would take in
    // the j and make the number malformed.
    script::TypeLine(std::string(31, '0') + "7" + "junk");
    const auto outcome = script::Run([] {
        reals.push_back(ReadLineReal());
        integers.push_back(ReadLineInteger());
    });
    EXPECT_EQ(outcome.ExitCode, 0);
    ASSERT_EQ(reals.size(), 1u);
    // 62 fives after the point differ from 5/9 by far less than the tolerance. EXPECT_NEAR works
    // in double, hence the cast.
    EXPECT_NEAR(static_cast<double>(reals[0]), 5.0 / 9, 1e-15);
    EXPECT_EQ(integers, std::vector<std::int32_t>{7});
}

TEST_F(ReaderTest, AMinusZeroReadsNegativeZero) {
    script::TypeLine("-0");
    script::Run([] { reals.push_back(ReadLineReal()); });
    ASSERT_EQ(reals.size(), 1u);
    EXPECT_TRUE(host::signbit(reals[0]));
}

struct MalformedCase {
    const char* Line;
    // Chooses the reader: 2147483648 and 7.0 are malformed only as whole numbers.
    bool Integer;
};

TEST_F(ReaderTest, AMalformedNumberStopsWith106OnTheRowBelowTheTypedLine) {
    const MalformedCase cases[] = {
        {"12abc", false}, {"1E4999", false}, {"1E-4999", false}, {"1E4998", false},
        {"5E4933", false}, {"-", false},     {"1E", false},      {"2147483648", true},
        {"-2147483648", true}, {"7.0", true}, {"$", true},       {"$100000000", true},
    };
    for (const MalformedCase& c : cases) {
        // SetUp runs once for the whole test, so each case needs its own clean screen and key
        // queue.
        script::Reset();
        script::TypeLine(c.Line);
        // A second line that must stay unread: its 1 and its Enter are the two keys counted at the
        // end.
        script::TypeLine("1");
        const auto outcome = script::Run(c.Integer ? PromptAndReadInteger : PromptAndReadReal);
        EXPECT_TRUE(outcome.Ended) << c.Line;
        EXPECT_EQ(outcome.ExitCode, 106) << c.Line;
        // Only the start is compared, since the location that follows is not fixed by this test.
        EXPECT_TRUE(outcome.StandardOutput.starts_with("Runtime error 106 at ")) << c.Line;
        EXPECT_EQ(script::RowText(1), std::string("Number: ") + c.Line) << c.Line;
        EXPECT_TRUE(script::RowText(2).starts_with("Runtime error 106 at ")) << c.Line;
        EXPECT_EQ(script::KeysLeft(), 2) << c.Line;  // the next line is never read
    }
}

TEST_F(ReaderTest, TheWritersPutTheirTextAtTheCursor) {
    script::Run([] {
        ClearScreen();
        WriteText("Arc Cosine of ");
        WriteFixed(0.5_X, 5, 15);
        WriteText(" = ");
        WriteInteger(-2147483647 - 1);
        WriteLine();
        WriteFixed(2.5_X, 8, 2);
        // The writers add nothing between them: the three blanks before 42 come from its width of
        // 5.
        WriteInteger(42, 5);
    });
    EXPECT_EQ(script::RowText(1), "Arc Cosine of 0.500000000000000 = -2147483648");
    EXPECT_EQ(script::RowText(2), "    2.50   42");
}

TEST_F(ReaderTest, ExtremeValuesPrintAndReadWithTheTrapsOn) {
    // The console runs with overflow and invalid operation trapping; the
    // conversions at the ends of the range must not trip them.
    script::TypeLine("1.18973149535723176502E4932");
    script::TypeLine("1E-4940");
    const auto outcome = script::Run([] {
        ClearScreen();
        WriteFixed(std::numeric_limits<Extended>::max(), 5, 15);
        WriteLine();
        // A subnormal is written as zero, in the exponent form too.
        WriteFixed(std::numeric_limits<Extended>::denorm_min(), 0, -1);
        WriteLine();
        // Width 30 allows no more than 18 digits, so the 26 characters stand behind four blanks.
        WriteFixed(-std::numeric_limits<Extended>::min(), 30, -1);
        WriteLine();
        reals.push_back(ReadLineReal());
        reals.push_back(ReadLineReal());
    });
    // A trapped fault would have stopped the run with another code.
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(script::RowText(1), " 1.18973149535723177E+4932");
    EXPECT_EQ(script::RowText(2), " 0.0E+0000");
    EXPECT_EQ(script::RowText(3), "    -3.36210314311209351E-4932");
    ASSERT_EQ(reals.size(), 2u);
    EXPECT_EQ(reals[0], std::numeric_limits<Extended>::max());
    // Being above 0 is enough here: it shows that the subnormal was not flushed to zero on the
    // way.
    EXPECT_GT(reals[1], 0);
}

}  // namespace
}  // namespace calculex::console
