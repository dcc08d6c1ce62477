// SPDX-License-Identifier: MIT
// matshow on the real terminal host in a pseudo-terminal: a 2 x 2
// transpose from the menu key to the printout, back to the menu, and quit.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

// Pumps until some row holds the text; the row found, or 0 on timeout.
int WaitForTextAnywhere(Session& session, std::string_view text) {
    int found = 0;
    session.WaitUntil([&] {
        for (int row = 1; row <= 25; ++row) {
            if (session.Row(row).find(text) != std::string::npos) {
                found = row;
                return true;
            }
        }
        return false;
    });
    return found;
}

TEST(MatShow, TransposesATwoByTwoMatrixAndQuits) {
    Options options;
    options.Program = "matshow";
    Session session = Session::Start(options);
    ASSERT_NE(WaitForTextAnywhere(session, "Your choice please:"), 0);
    EXPECT_NE(WaitForTextAnywhere(session, "3 - Transpose a Matrix"), 0);

    session.Type("3");
    ASSERT_TRUE(session.WaitForText(4, "3 - 3 x 3 & 3 x 3"));
    EXPECT_EQ(session.Row(1), "What size matrix would you like to transpose?");
    EXPECT_EQ(session.Row(2), "1 - 1 x 1 & 1 x 1");
    EXPECT_EQ(session.Row(3), "2 - 2 x 2 & 2 x 2");

    session.Type("2\r1\r2\r3\r4\r");
    ASSERT_TRUE(session.WaitForText(14, "Press <ENTER> to continue..."));
    session.WaitForQuiet(std::chrono::milliseconds(100));
    const char* expected[] = {
        "Enter item for Row 1 Column 1: 1",
        "Enter item for Row 1 Column 2: 2",
        "Enter item for Row 2 Column 1: 3",
        "Enter item for Row 2 Column 2: 4",
        "",
        "Solution Matrix Data...",
        "Position 1,1 - 1.00000",
        "Position 1,2 - 3.00000",
        "Position 2,1 - 2.00000",
        "Position 2,2 - 4.00000",
        "",
        "The matrix is nonsymmetric.",
        "",
        "Press <ENTER> to continue...",
    };
    for (int row = 1; row <= 14; ++row)
        EXPECT_EQ(session.Row(row), expected[row - 1]) << "row " << row;
    EXPECT_EQ(session.CursorRow(), 14);
    EXPECT_EQ(session.CursorColumn(), 29);
    // Yellow on blue, the demo's colours.
    const CellLook look = session.Look(1, 12);
    EXPECT_EQ(look.Text, "T");
    EXPECT_EQ(look.Foreground, 14);
    EXPECT_EQ(look.Background, 1);

    session.Type("\r");
    ASSERT_NE(WaitForTextAnywhere(session, "Your choice please:"), 0);
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.StandardOutput, "");
    ExpectTerminalAsFound(session, end);
}

}  // namespace
}  // namespace calculex::e2e
