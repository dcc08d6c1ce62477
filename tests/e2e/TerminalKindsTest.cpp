// SPDX-License-Identifier: MIT
// The programs on different terminals and locales: a terminal that cannot
// place its cursor is refused, the glyphs come in the locale's character
// set, NO_COLOR gives the monochrome picture, and a terminal smaller than
// 80 by 25 shows its notice while keys wait.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <bit>
#include <cstdlib>
#include <string>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int PromptRow = 22;

TEST(TerminalKinds, ATerminalThatCannotPlaceItsCursorIsRefusedWithExitCode1) {
    struct Case {
        std::optional<std::string> Term;
        const char* Reason;
    } cases[] = {
        {std::nullopt, "TERM is not set"},
        {"dumb", "TERM is \"dumb\", a terminal that cannot"},
        {"no-such-terminal",
         "TERM is \"no-such-terminal\", a terminal the terminfo database does not know"},
    };
    for (const Case& c : cases) {
        Session session =
            Session::Start({.Program = "funcshow", .Environment = {{"TERM", c.Term}}});
        const ProgramEnd end = session.WaitForEnd();
        EXPECT_EQ(end.ExitCode, 1) << c.Reason;
        EXPECT_EQ(end.StandardOutput, "");
        const std::string message = session.AllBytes();
        EXPECT_NE(
            message.find("funcshow: this program needs a terminal that can place its cursor; "),
            std::string::npos)
            << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    }
}

// An ISO-8859-1 locale of our own, made with localedef, in the byte order
// of the machine the programs run on (this one's localedef may serve
// programs built for another).
class Latin1Locale {
  public:
    Latin1Locale() {
        const char* order =
            std::endian::native == std::endian::big ? "--big-endian" : "--little-endian";
        const std::string command = std::string("localedef ") + order + " -f ISO-8859-1 -i en_US " +
                                    folder_.Path() + "/en_US.ISO-8859-1 >/dev/null 2>&1";
        made_ = std::system(command.c_str()) == 0;
    }
    bool Made() const { return made_; }
    std::vector<std::pair<std::string, std::optional<std::string>>> Variables() const {
        return {{"LOCPATH", folder_.Path()}, {"LC_ALL", "en_US.ISO-8859-1"}};
    }

  private:
    TemporaryFolder folder_;
    bool made_ = false;
};

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

Session StartProbe(const Environment& environment) {
    Session session =
        Session::Start({.Program = CALCULEX_TERMINAL_PROBE, .Environment = environment});
    EXPECT_TRUE(session.WaitForText(1, "probe ready"));
    return session;
}

bool SomeRowIs(const Session& session, std::string_view text) {
    for (int row = 2; row <= 25; ++row) {
        if (session.Row(row) == text) return true;
    }
    return false;
}

// Has the probe write its glyphs; returns the bytes it wrote for them.
std::string WriteGlyphs(Session& session) {
    const std::size_t before = session.AllBytes().size();
    session.Type("g");
    EXPECT_TRUE(session.WaitUntil([&] { return SomeRowIs(session, "glyphs written"); }));
    return session.AllBytes().substr(before);
}

TEST(TerminalKinds, InTheCLocaleEveryByteIsAscii) {
    Session session = StartProbe({{"LC_ALL", "C"}});
    const std::string bytes = WriteGlyphs(session);
    for (const unsigned char byte : bytes) ASSERT_LT(byte, 0x80) << "byte " << int(byte);
    // ☺☻♥ and the box drawing in their stand-ins.
    EXPECT_EQ(session.Row(3).substr(0, 6), "oo****");
    EXPECT_NE((session.Row(3) + session.Row(4)).find("|++++++|+++++"), std::string::npos)
        << session.Row(4);
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

TEST(TerminalKinds, InAnIso8859Dash1LocaleEveryByteIsOfThatSet) {
    const Latin1Locale locale;
    if (!locale.Made())
        GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale (Debian package locales)";
    Session session = StartProbe(locale.Variables());
    const std::string bytes = WriteGlyphs(session);
    for (const unsigned char byte : bytes) {
        ASSERT_FALSE(byte >= 0x80 && byte < 0xA0)
            << "byte " << int(byte) << ": a C1 control, no character";
    }
    EXPECT_NE(bytes.find("\xc7\xfc\xe9"), std::string::npos);  // Çüé, the set's own
    EXPECT_EQ(bytes.find("\xe2\x95"), std::string::npos);      // no UTF-8 box drawing
    // Typed in the set: é (0xE9) is the PC's 130.
    session.Type("\xe9");
    ASSERT_TRUE(session.WaitUntil([&] { return SomeRowIs(session, "key 130"); }));
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

// Without colours: the PC's monochrome picture. The menu's yellow and
// white on blue are intense, the blinking title blinks, and nothing has a
// colour.
TEST(TerminalKinds, NoColorGivesTheMonochromePicture) {
    Session session = Session::Start({.Program = "funcshow", .Environment = {{"NO_COLOR", "1"}}});
    ASSERT_TRUE(session.WaitForText(PromptRow, "Your choice please:"));
    struct Case {
        int Column, Row;
        bool Bold, Blink;
    } cases[] = {
        {10, 5, true, false}, {10, 8, true, false}, {21, 6, false, true}, {32, 6, true, false}};
    for (const Case& c : cases) {
        const CellLook look = session.Look(c.Column, c.Row);
        EXPECT_EQ(look.Foreground, -1) << c.Column << "," << c.Row;
        EXPECT_EQ(look.Background, -1) << c.Column << "," << c.Row;
        EXPECT_EQ(look.Bold, c.Bold) << c.Column << "," << c.Row;
        EXPECT_EQ(look.Blink, c.Blink) << c.Column << "," << c.Row;
    }
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

// On a terminal of 80 by 24 the notice stands; the "q" waits unread, so the
// program does not quit unseen, and takes effect once the terminal is large
// enough.
TEST(TerminalKinds, KeysWaitWhileTheSmallTerminalNoticeStands) {
    Session session = Session::Start({.Program = "funcshow", .Rows = 24});
    ASSERT_TRUE(session.WaitUntil([&] {
        return session.Row(2).find("Please enlarge") != std::string::npos ||
               session.Row(1).find("Please enlarge") != std::string::npos;
    }));
    session.Type("q");
    session.Pump(1500ms);
    EXPECT_TRUE(session.Running());
    const std::size_t before = session.AllBytes().size();
    session.Resize(80, 25);
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    // The menu came back before the "q" was read.
    EXPECT_NE(session.AllBytes().find("Q - Quit the FUNCSHOW program", before), std::string::npos);
    ExpectTerminalAsFound(session, end);
}

// A way out while the notice stands clears it: the shell's output starts
// on a clean screen, not on the notice's last line.
TEST(TerminalKinds, AnEndWhileTheNoticeStandsClearsIt) {
    Session session = Session::Start({.Program = "funcshow", .Columns = 60, .Rows = 20});
    ASSERT_TRUE(session.WaitUntil(
        [&] { return session.Row(2).find("Please enlarge") != std::string::npos; }));
    session.Signal(SIGTERM);
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.Signal, SIGTERM);
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(session.Row(row), "") << row;
    ExpectTerminalAsFound(session, end);
    EXPECT_EQ(session.CursorRow(), 1);
}

}  // namespace
}  // namespace calculex::e2e
