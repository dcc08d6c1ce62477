// SPDX-License-Identifier: MIT
// The real terminal host in a pseudo-terminal, through a small probe
// program that shows the key codes it reads: key decoding from real
// terminal bytes, the way each end restores the terminal, faults.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

Session StartProbe(bool jobControl = false) {
    Session session =
        Session::Start(Options{.Program = CALCULEX_TERMINAL_PROBE, .JobControl = jobControl});
    EXPECT_TRUE(session.WaitForText(1, "probe ready"));
    return session;
}

// The rows the probe wrote for its keys, joined by "|".
std::string KeyRows(const Session& session) {
    std::string rows;
    for (int row = 2; row <= 25; ++row) {
        const std::string text = session.Row(row);
        if (text.empty()) continue;
        if (!rows.empty()) rows += '|';
        rows += text;
    }
    return rows;
}

TEST(TerminalHost, DecodesKeysAsThePcKeyboardGivesThem) {
    Session session = StartProbe();
    session.Type("a\r\x7f\x1b[A\x1bOP\x1b[24~\x1bx");
    ASSERT_TRUE(session.WaitForText(8, "key 0:45"));
    EXPECT_EQ(KeyRows(session), "key 97|key 13|key 8|key 0:72|key 0:59|key 0:134|key 0:45");
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

TEST(TerminalHost, ModifiedKeysKeepTheirScanCodesAndReportsAreNoKeys) {
    Session session = StartProbe();
    // Ctrl-Right, a focus report, Alt-F10, an OSC reply, Shift-F1.
    session.Type("\x1b[1;5C\x1b[I\x1b[21;3~\x1b]11;rgb:0000/0000/0000\x1b\\\x1b[1;2P");
    ASSERT_TRUE(session.WaitForText(4, "key 0:84"));
    EXPECT_EQ(KeyRows(session), "key 0:116|key 0:113|key 0:84");
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

TEST(TerminalHost, ASequenceSplitAcrossReadsStillDecodes) {
    Session session = StartProbe();
    session.Type("\x1b[");
    session.Pump(10ms);
    session.Type("2");
    session.Pump(10ms);
    session.Type("4~");
    ASSERT_TRUE(session.WaitForText(2, "key 0:134"));
    session.Type("q");
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

TEST(TerminalHost, ALoneEscArrivesQuickly) {
    Session session = StartProbe();
    const auto sent = Clock::now();
    session.Type("\x1b");
    ASSERT_TRUE(session.WaitForText(2, "key 27", 2000ms));
    // Only a bound against a lost Esc or a delay of a second; the timing
    // itself is the decoder's and is tested there.
    EXPECT_LT(Clock::now() - sent, 500ms);
    session.Type("q");
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

TEST(TerminalHost, ControlKeysArriveAsBytesAndCtrlCIsCtrlBreak) {
    Session session = StartProbe();
    // A Ctrl-Break is taken as soon as it arrives, ahead of keys typed
    // before it: break check goes off first.
    session.Type("b");
    ASSERT_TRUE(session.WaitForText(2, "key 98"));
    session.Type("\x13\x1a\x11\x1c\x03");  // Ctrl-S, Ctrl-Z, Ctrl-Q, Ctrl-\, Ctrl-C
    ASSERT_TRUE(session.WaitForText(7, "key 3")) << KeyRows(session);
    EXPECT_EQ(KeyRows(session), "key 98|key 19|key 26|key 17|key 28|key 3");
    session.Type("q");
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

TEST(TerminalHost, CtrlCWithBreakCheckOnEndsWith255AndRestores) {
    Session session = StartProbe();
    session.Type("h");
    ASSERT_TRUE(session.WaitForText(2, "key 104"));
    session.Type("\x03");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 255);
    EXPECT_EQ(end.StandardOutput, "");
    EXPECT_EQ(session.Row(3), "^C") << KeyRows(session);
    ExpectTerminalAsFound(session, end);
}

TEST(TerminalHost, ARunTimeStopWritesOnlyTheMessageToStandardOutput) {
    Session session = StartProbe();
    session.Type("hs");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 2);
    EXPECT_TRUE(testing::IsSubstring("", "", "Runtime error 002 at ", end.StandardOutput));
    EXPECT_EQ(end.StandardOutput.size(), std::string("Runtime error 002 at 0000:0000.\n").size());
    ExpectTerminalAsFound(session, end);
}

TEST(TerminalHost, AFloatingPointFaultStopsWith200AndRestores) {
    Session session = StartProbe();
    session.Type("hz");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 200);
    EXPECT_EQ(end.StandardOutput.substr(0, 21), "Runtime error 200 at ");
    ExpectTerminalAsFound(session, end);
}

TEST(TerminalHost, EndingSignalsRestoreTheTerminal) {
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV}) {
        Session session = StartProbe();
        session.Type("ch");  // colours and a hidden cursor to undo
        ASSERT_TRUE(session.WaitForText(3, "key 104"));
        session.Signal(signalNumber);
        const ProgramEnd end = session.WaitForEnd();
        EXPECT_EQ(end.Signal, signalNumber) << strsignal(signalNumber);
        EXPECT_EQ(end.StandardOutput, "");
        ExpectTerminalAsFound(session, end);
    }
}

TEST(TerminalHost, AStopGivesTheTerminalBackAndContinueTakesItAgain) {
    Session session = StartProbe(true);
    session.Type("h");
    ASSERT_TRUE(session.WaitForText(2, "key 104"));
    session.Signal(SIGTSTP);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Stopped(); }, 5000ms));
    EXPECT_EQ(session.SettingsNow(), session.SettingsBefore());
    EXPECT_TRUE(session.WaitUntil([&] { return session.CursorVisible(); }, 5000ms));
    session.Signal(SIGCONT);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.CursorVisible(); }, 5000ms));
    EXPECT_NE(session.SettingsNow(), session.SettingsBefore());
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

TEST(TerminalHost, ATooSmallTerminalShowsTheNoticeAndTheScreenComesBack) {
    Session session = StartProbe();
    session.Resize(60, 20);
    ASSERT_TRUE(session.WaitUntil([&] {
        return (session.Row(1) + session.Row(2)).find("Please enlarge") != std::string::npos;
    }));
    EXPECT_NE((session.Row(1) + " " + session.Row(2)).find("60x20"), std::string::npos);
    session.Type("a");  // drawn later, not over the notice
    session.Pump(100ms);
    EXPECT_EQ(session.Row(3).find("key"), std::string::npos);
    session.Resize(80, 25);
    ASSERT_TRUE(session.WaitForText(2, "key 97"));
    EXPECT_EQ(session.Row(1), "probe ready");
    session.Type("q");
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

TEST(TerminalHost, AKeyLeftUnreadStaysForTheNextReader) {
    Session session = StartProbe();
    session.Type("w");
    ASSERT_TRUE(session.WaitForText(2, "key 119"));
    session.Type("x");
    ASSERT_TRUE(session.WaitForText(3, "pressed"));
    session.Type("q");  // ReadKey takes the x first, then q ends
    ASSERT_TRUE(session.WaitForText(4, "key 120"));
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
}

TEST(TerminalHost, KeysTypedAheadOfTheEndStayForTheShell) {
    Session session = StartProbe();
    session.Type("b");  // break check off: nothing looks ahead for a Ctrl-Break
    ASSERT_TRUE(session.WaitForText(2, "key 98"));
    session.Type("q\x1b[Axyz\r");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    ExpectTerminalAsFound(session, end);
    EXPECT_EQ(session.UnreadInput(), "\x1b[Axyz\r");
}

// Keys typed while the program is busy, then an ending signal: nothing of
// them reaches the shell.
TEST(TerminalHost, AnEndingSignalThrowsAwayTheKeysNotRead) {
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        Session session = StartProbe();
        session.Type("p");
        ASSERT_TRUE(session.WaitForText(2, "key 112"));
        session.Type("echo INJECTED\r");
        session.Pump(100ms);
        session.Signal(signalNumber);
        const ProgramEnd end = session.WaitForEnd();
        EXPECT_EQ(end.Signal, signalNumber);
        EXPECT_EQ(session.UnreadInput(), "") << strsignal(signalNumber);
        ExpectTerminalAsFound(session, end);
    }
}

TEST(TerminalHost, WithoutATerminalItSaysSoAndEndsWith1) {
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t child = fork();
    if (child == 0) {
        setsid();  // no controlling terminal: /dev/tty cannot be opened
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        ExecuteProgram(CALCULEX_TERMINAL_PROBE);
    }
    close(errors[1]);
    std::string message;
    char bytes[256];
    for (ssize_t count; (count = read(errors[0], bytes, sizeof bytes)) > 0;)
        message.append(bytes, count);
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(message.find("needs a terminal"), std::string::npos) << message;
}

}  // namespace
}  // namespace calculex::e2e
