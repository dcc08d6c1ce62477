// SPDX-License-Identifier: MIT
#pragma once
// The check every end-to-end test makes when a program has ended: the
// terminal is as the program found it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Harness.hpp"

namespace calculex::e2e {

// Each terminal mode the programs set, and what sets it back.
struct ModeSwitch {
    std::string_view On, Off;
};
inline constexpr ModeSwitch ModeSwitches[] = {
    {"\x1b[?1049h", "\x1b[?1049l"},  // the alternate screen
    {"\x1b[>4;1m", "\x1b[>4m"},      // modifyOtherKeys
    {"\x1b[?1036h", "\x1b[?1036l"},  // Meta sends Esc
    {"\x1b[?2026h", "\x1b[?2026l"},  // a synchronized frame
};

// Every mode the program set is set back after the last time it was set.
inline void ExpectModesSetBack(const Session& session) {
    const std::string bytes = session.AllBytes();
    for (const ModeSwitch& mode : ModeSwitches) {
        const std::size_t on = bytes.rfind(mode.On);
        if (on == std::string::npos) continue;
        EXPECT_NE(bytes.find(mode.Off, on), std::string::npos)
            << "not set back: ESC" << mode.On.substr(1);
    }
}

// The program ended in time; the terminal's settings are as they were
// before it started, and so are the modes it set; the cursor is shown;
// and what the shell writes next comes in the terminal's own colours.
inline void ExpectTerminalAsFound(Session& session, const ProgramEnd& end) {
    EXPECT_FALSE(end.TimedOut);
    EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    ExpectModesSetBack(session);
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
