// SPDX-License-Identifier: MIT
// convshow on the real terminal host in a pseudo-terminal: a temperature
// from the menu key to the result line, back to the menu, and quit.

#include <gtest/gtest.h>

#include <chrono>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

TEST(ConvShow, ConvertsATemperatureAndQuits) {
    Options options;
    options.Program = "convshow";
    Session session = Session::Start(options);
    ASSERT_TRUE(session.WaitForText(17, "Your choice please:"));
    EXPECT_EQ(session.Row(13), "         6 - Temperature Conversion");

    session.Type("6");
    ASSERT_TRUE(session.WaitForText(1, "Enter a temperature in deg F:"));
    session.Type("212\r");
    ASSERT_TRUE(session.WaitForText(4, "Press <ENTER> to continue..."));
    session.WaitForQuiet(std::chrono::milliseconds(100));
    EXPECT_EQ(session.Row(1), "Enter a temperature in deg F: 212");
    EXPECT_EQ(session.Row(2), "");
    EXPECT_EQ(session.Row(3), "212.00000 deg F = 100.00000 deg C.");
    EXPECT_EQ(session.Row(4), "Press <ENTER> to continue...");
    EXPECT_EQ(session.CursorRow(), 4);
    EXPECT_EQ(session.CursorColumn(), 29);
    // Yellow on blue, the demo's colours.
    const CellLook look = session.Look(1, 3);
    EXPECT_EQ(look.Text, "2");
    EXPECT_EQ(look.Foreground, 14);
    EXPECT_EQ(look.Background, 1);

    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(17, "Your choice please:"));
    session.Type("Q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.StandardOutput, "");
    ExpectTerminalAsFound(session, end);
}

}  // namespace
}  // namespace calculex::e2e
