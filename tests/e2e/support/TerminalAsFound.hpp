// SPDX-License-Identifier: MIT
#pragma once
// The check every end-to-end test makes when a program has ended: the
// terminal is as the program found it.

#include <gtest/gtest.h>

#include "Harness.hpp"

namespace calculex::e2e {

// The program ended in time; the terminal's settings are as they were
// before it started; the cursor is shown; and what the shell writes next
// comes in the terminal's own colours.
inline void ExpectTerminalAsFound(Session& session, const ProgramEnd& end) {
    EXPECT_FALSE(end.TimedOut);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    EXPECT_TRUE(session.CursorVisible());
    session.WriteToTerminal("$");
    // The "$" is left of the cursor, or under it when it went into the last
    // column (the cursor waits there for the next character to wrap).
    int column = session.CursorColumn() - 1;
    if (session.CursorColumn() == session.Columns() &&
        session.Look(session.Columns(), session.CursorRow()).Text == "$") {
        column = session.Columns();
    }
    const CellLook look = session.Look(column, session.CursorRow());
    EXPECT_EQ(look.Text, "$");
    EXPECT_EQ(look.Foreground, -1);
    EXPECT_EQ(look.Background, -1);
    EXPECT_FALSE(look.Blink);
    EXPECT_FALSE(look.Bold);
}

}  // namespace calculex::e2e
