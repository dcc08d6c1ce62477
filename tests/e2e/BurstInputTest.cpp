// SPDX-License-Identifier: MIT
// Keys that arrive in one burst (a pasted line, escape sequences and all)
// or cut at any byte over several reads decode the same as the same keys
// typed one at a time: the program sees the same keys and shows the same
// screen.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Harness.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

// The keys at funcshow's inverse cosine prompt, as the terminal sends them:
// cursor and function keys in their CSI and SS3 forms, with modifiers, are
// ignored by the line editor; Backspace removes the 7; Ctrl-D brings back
// nothing on a first line. The line read is "0.25".
const std::vector<std::string> Keys = {"0",         ".",      "\x1b[D", "2",       "\x1bOP",
                                       "\x1b[1;5C", "7",      "\x7f",   "\x1b[15~", "5",
                                       "\x1b[H",    "\x1bOA", "\x04",   "\r"};

// The screen once the line is read and the result shown.
std::vector<std::string> ScreenAfter(const std::vector<std::string>& writes,
                                     std::chrono::milliseconds gap) {
    Session session = Session::Start(Options{.Program = "funcshow", .WorkingDirectory = {}});
    EXPECT_TRUE(session.WaitForText(22, "Your choice please:"));
    session.Type("1");
    EXPECT_TRUE(session.WaitForText(1, "inverse cosine:"));
    for (const std::string& bytes : writes) {
        session.Type(bytes);
        session.Pump(gap);
    }
    EXPECT_TRUE(session.WaitForText(4, "Press <ENTER> to continue..."));
    session.WaitForQuiet(100ms);
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(session.Row(row));
    return rows;
}

std::vector<std::string> Expected() {
    std::vector<std::string> expected(25);
    expected[0] = "Enter a number to determine its inverse cosine: 0.25";
    expected[2] = "Arc Cosine of 0.250000000000000 = 1.318116071652818";
    expected[3] = "Press <ENTER> to continue...";
    return expected;
}

// All the keys' bytes, cut into pieces of the given length.
std::vector<std::string> Pieces(std::size_t length) {
    std::string all;
    for (const std::string& key : Keys) all += key;
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < all.size(); at += length) pieces.push_back(all.substr(at, length));
    return pieces;
}

// One key per read, well apart (longer than the Esc delay).
TEST(BurstInput, TypedOneKeyAtATime) { EXPECT_EQ(ScreenAfter(Keys, 80ms), Expected()); }

// Pasted: all in one read.
TEST(BurstInput, AllInOneRead) { EXPECT_EQ(ScreenAfter(Pieces(1000), 0ms), Expected()); }

// Cut inside escape sequences, the pieces a few milliseconds apart (well
// within the Esc delay).
TEST(BurstInput, CutIntoSingleBytes) { EXPECT_EQ(ScreenAfter(Pieces(1), 5ms), Expected()); }
TEST(BurstInput, CutIntoPiecesOfTwo) { EXPECT_EQ(ScreenAfter(Pieces(2), 5ms), Expected()); }
TEST(BurstInput, CutIntoPiecesOfThree) { EXPECT_EQ(ScreenAfter(Pieces(3), 5ms), Expected()); }
TEST(BurstInput, CutIntoPiecesOfFive) { EXPECT_EQ(ScreenAfter(Pieces(5), 5ms), Expected()); }

}  // namespace
}  // namespace calculex::e2e
