// SPDX-License-Identifier: MIT
// What the programs write to the terminal: the PC's colours on a
// direct-colour terminal, each frame in one write, and synchronized output
// only where the terminal says it has it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int PromptRow = 22;
constexpr char Prompt[] = "         Your choice please:";

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// funcshow at its menu on one of the captured terminfo entries.
Session StartOn(const char* term, Options options = {}) {
    options.Program = "funcshow";
    options.Environment = {{"TERM", term}, {"TERMINFO", CALCULEX_TEST_TERMINFO}};
    Session session = Session::Start(options);
    EXPECT_TRUE(session.WaitForText(PromptRow, Prompt)) << term;
    return session;
}

std::size_t Count(const std::string& bytes, std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

// The menu in yellow on blue, the banner in white, the blinking title in
// red, the version in light cyan: each as the PC palette's 24-bit value.
// (libvterm reads the ";" form of konsole's entry; xterm's ":" form with
// its empty colour space is checked in the bytes.)
TEST(TerminalOutput, ADirectColourTerminalGetsThePcColoursAsTheirValues) {
    Session konsole = StartOn("konsole-direct");
    struct Case {
        int Column, Row;
        long Foreground, Background;
    } cases[] = {
        {10, 8, 0xFFFF55, 0x0000AA},   // "1 - Arc Cosine"
        {10, 5, 0xFFFFFF, 0x0000AA},   // the banner's H
        {21, 6, 0xAA0000, 0x0000AA},   // CALCULEX!
        {32, 6, 0x55FFFF, 0x0000AA},   // (TM)
        {80, 25, 0xFFFF55, 0x0000AA},  // a blank
    };
    for (const Case& c : cases) {
        const CellLook look = konsole.Look(c.Column, c.Row);
        EXPECT_EQ(look.ForegroundRgb, c.Foreground) << c.Column << "," << c.Row;
        EXPECT_EQ(look.BackgroundRgb, c.Background) << c.Column << "," << c.Row;
    }
    EXPECT_TRUE(konsole.Look(21, 6).Blink);
    konsole.Type("q");
    ExpectTerminalAsFound(konsole, konsole.WaitForEnd());

    Session xterm = StartOn("xterm-direct");
    const std::string bytes = xterm.AllBytes();
    EXPECT_NE(bytes.find("38:2::255:255:85"), std::string::npos);
    EXPECT_NE(bytes.find("48:2::0:0:170"), std::string::npos);
    // Never a colour number taken for a value: that is near black.
    EXPECT_FALSE(std::regex_search(bytes, std::regex("[34]8:2::0:0:([1-9]|1[0-5])[;m]")));
    xterm.Type("q");
    ExpectTerminalAsFound(xterm, xterm.WaitForEnd());
}

// funcshow's writes to the terminal are counted over two welcome screens:
// one a banner step, the letter and the erasing of its old place together,
// and a few more for the rest. Here strace lists them; under an emulator
// (qemu-user) strace would list the emulator's, and the emulator's own
// list of the program's system calls is read instead.
TEST(TerminalOutput, EachFrameGoesOutInOneWrite) {
    TemporaryFolder folder;
    const std::string trace = folder.Path() + "/writes";
    Options options;
    if (Emulator().empty()) {
        if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "strace cannot trace here (Debian package strace)";
        options.Program = "/usr/bin/strace";
        options.Arguments = {"-qq", "-e", "trace=write", "-s", "0", "-o", trace,
                             DistributionFolder() + "/funcshow"};
    } else {
        options.Program = "funcshow";
        options.Environment = {{"QEMU_STRACE", "1"}, {"QEMU_LOG_FILENAME", trace}};
    }
    Session session = Session::Start(options);
    ASSERT_TRUE(session.WaitForText(PromptRow, Prompt));
    session.Type("x");
    ASSERT_TRUE(session.WaitUntil([&] { return Count(session.AllBytes(), "please:") == 2; }));
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    std::ifstream lines(trace);
    int writes = 0;
    // strace's lines begin "write(", qemu's "PID write(".
    const std::regex writeLine("^([0-9]+ )?write\\(");
    for (std::string line; std::getline(lines, line);) writes += std::regex_search(line, writeLine);
    constexpr int BannerSteps = 620;
    EXPECT_GE(writes, 2 * BannerSteps);
    // Two writes a step would be 1240 more; a frame a loaded machine cuts
    // in two now and then is not.
    EXPECT_LE(writes, 2 * BannerSteps + 40);
    ExpectTerminalAsFound(session, end);
}

// A terminal that answers DECRQM for mode 2026 with "reset" has
// synchronized output: a full redraw (the first, and after a resize) comes
// between its marks, a banner step does not. libvterm itself answers that
// it has no such mode, and then no mark is written.
TEST(TerminalOutput, SynchronizedOutputOnlyWhereTheTerminalSaysItHasIt) {
    Session synchronized = StartOn("xterm-256color", {.ModeStates = {{2026, 2}}});
    const std::size_t beforeResize = synchronized.AllBytes().size();
    synchronized.Resize(90, 30);
    ASSERT_TRUE(synchronized.WaitUntil(
        [&] { return Count(synchronized.AllBytes(), "please:") == 2; }, 5000ms));
    synchronized.WaitForQuiet(100ms);
    const std::string bytes = synchronized.AllBytes();
    // The redraw: the screen cleared and drawn whole inside the marks.
    const std::size_t begins = bytes.find("\x1b[?2026h", beforeResize);
    const std::size_t cleared = bytes.find("\x1b[H\x1b[2J", beforeResize);
    ASSERT_NE(begins, std::string::npos);
    EXPECT_LT(begins, cleared);
    EXPECT_GT(bytes.find("\x1b[?2026l", begins), bytes.find("please:", cleared));
    // No banner step in them: the first frame, when the answer came before
    // it, and the redraw.
    EXPECT_LE(Count(bytes, "\x1b[?2026h"), 2u);
    EXPECT_EQ(Count(bytes, "\x1b[?2026h"), Count(bytes, "\x1b[?2026l"));
    synchronized.Type("q");
    ExpectTerminalAsFound(synchronized, synchronized.WaitForEnd());

    Session plain = StartOn("xterm-256color");
    plain.Resize(90, 30);
    ASSERT_TRUE(plain.WaitUntil([&] { return Count(plain.AllBytes(), "please:") == 2; }, 5000ms));
    EXPECT_EQ(Count(plain.AllBytes(), "\x1b[?2026"), 1u);  // the question alone
    plain.Type("q");
    ExpectTerminalAsFound(plain, plain.WaitForEnd());
}

}  // namespace
}  // namespace calculex::e2e
