// SPDX-License-Identifier: MIT
// The real terminal host in a pseudo-terminal, through a small probe
// program that shows the key codes it reads: key decoding from real
// terminal bytes, the way each end restores the terminal, faults.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

using namespace std::chrono_literals;

// The shell's screen before the probe starts, on a terminal whose Meta key
// does not send Esc (xterm's default), so that the probe asks for that.
constexpr char ShellLine[] = "$ e2e_terminal_probe";

Session StartProbe(bool jobControl = false) {
    Session session = Session::Start(Options{.Program = CALCULEX_TERMINAL_PROBE,
                                             .JobControl = jobControl,
                                             .ModeStates = {{1036, 2}},
                                             .ShellScreen = std::string(ShellLine) + "\r\n"});
    EXPECT_TRUE(session.WaitForText(1, "probe ready"));
    return session;
}

// The probe drew on the alternate screen: the shell's is back as it was,
// with the shell's next prompt on row 2, or further down by the lines
// written after the probe's end.
void ExpectShellScreenBack(const Session& session, int linesAfter = 0) {
    EXPECT_EQ(session.Row(1), ShellLine);
    for (int row = 3 + linesAfter; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << row;
}

// The probe wrote the first key's line, then the second's. Checked in its
// bytes once it has ended: a key typed ahead of "q" is shown only until q
// ends the probe, which may come in the same read as the key's line.
void ExpectKeysInTurn(const Session& session, const std::string& first, const std::string& second) {
    const std::string bytes = session.AllBytes();
    const std::size_t at = bytes.find(first);
    ASSERT_NE(at, std::string::npos) << first;
    EXPECT_NE(bytes.find(second, at), std::string::npos) << second;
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
    ExpectShellScreenBack(session);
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

// At start the probe takes the alternate screen (where the terminal has
// one) and asks for modified keys in forms that cannot be mistaken: xterm's
// modifyOtherKeys, and the Meta key's Esc where the terminal says it is off.
// Alt-a then arrives in either form, and never as the character "á".
TEST(TerminalHost, TakesTheAlternateScreenAndAsksForUnambiguousAltKeys) {
    struct Case {
        const char* Term;
        int MetaState;  // as the terminal answers DECRQM
        bool AlternateScreen, MetaSet;
    } cases[] = {
        {"xterm-256color", 2, true, true},
        {"xterm-256color", 1, true, false},  // already on: left alone
        {"linux", 0, false, false},          // no second screen, no such mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Term) + " meta " + std::to_string(c.MetaState));
        Session session = Session::Start(Options{.Program = CALCULEX_TERMINAL_PROBE,
                                                 .Environment = {{"TERM", c.Term}},
                                                 .ModeStates = {{1036, c.MetaState}},
                                                 .ShellScreen = std::string(ShellLine) + "\r\n"});
        ASSERT_TRUE(session.WaitForText(1, "probe ready"));
        session.Type(
            "\x1b"
            "a\x1b[27;3;97~");
        ASSERT_TRUE(session.WaitForText(3, "key 0:30"));
        EXPECT_EQ(KeyRows(session), "key 0:30|key 0:30");
        // The keys came after the answers: those have been read.
        const std::string bytes = session.AllBytes();
        EXPECT_EQ(bytes.starts_with("\x1b[?1049h"), c.AlternateScreen);
        EXPECT_NE(bytes.find("\x1b[>4;1m"), std::string::npos);
        EXPECT_EQ(bytes.find("\x1b[?1036h") != std::string::npos, c.MetaSet);
        session.Type("q");
        ExpectTerminalAsFound(session, session.WaitForEnd());
        if (c.AlternateScreen) ExpectShellScreenBack(session);
    }
}

// Another program on the same terminal (a pager reading the probe's
// output) sets modes of its own while the probe runs: the probe's end
// leaves them as they are.
TEST(TerminalHost, ModesAnotherProgramSetMeanwhileAreLeftToIt) {
    Session session = StartProbe();
    session.ChangeSettings([](termios& modes) {
        modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        modes.c_lflag |= ISIG;
        modes.c_cc[VMIN] = 1;
    });
    const std::string theirs = session.SettingsNow();
    ASSERT_NE(theirs, session.SettingsBefore());
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_EQ(end.SettingsAfter, theirs);
    ExpectModesSetBack(session);
}

// KeyPressed while the start of a control string has arrived, and not yet
// its end: nothing is pressed; a key after it is.
TEST(TerminalHost, AHalfArrivedControlStringIsNoKeyPressed) {
    Session session = StartProbe();
    session.Type("w\x1b]0;a tit");
    ASSERT_TRUE(session.WaitForText(2, "key 119"));
    session.Pump(300ms);
    EXPECT_EQ(session.Row(3), "");
    session.Type("x");
    ASSERT_TRUE(session.WaitForText(3, "pressed"));
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
    ExpectKeysInTurn(session, "key 120", "key 113");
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
    // On the program's screen, which has gone with it.
    EXPECT_NE(session.AllBytes().find("^C"), std::string::npos);
    ExpectTerminalAsFound(session, end);
    ExpectShellScreenBack(session);
}

TEST(TerminalHost, ARunTimeStopWritesOnlyTheMessageToStandardOutput) {
    Session session = StartProbe();
    session.Type("hs");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 2);
    EXPECT_TRUE(testing::IsSubstring("", "", "Runtime error 002 at ", end.StandardOutput));
    EXPECT_EQ(end.StandardOutput.size(), std::string("Runtime error 002 at 0000:0000.\n").size());
    ExpectTerminalAsFound(session, end);
    ExpectShellScreenBack(session);
}

TEST(TerminalHost, AFloatingPointFaultStopsWith200AndRestores) {
    Session session = StartProbe();
    session.Type("hz");
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.ExitCode, 200);
    EXPECT_EQ(end.StandardOutput.substr(0, 21), "Runtime error 200 at ");
    ExpectTerminalAsFound(session, end);
    ExpectShellScreenBack(session);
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
        // qemu-user itself says on the terminal that a signal which dumps
        // core ended the program, a line after the program's end.
        const bool emulatorLine =
            !Emulator().empty() && (signalNumber == SIGQUIT || signalNumber == SIGSEGV);
        if (emulatorLine)
            EXPECT_TRUE(session.Row(2).starts_with("qemu: uncaught target signal")) << session.Row(2);
        ExpectShellScreenBack(session, emulatorLine ? 1 : 0);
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
    ExpectModesSetBack(session);
    ExpectShellScreenBack(session);
    session.Signal(SIGCONT);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.CursorVisible(); }, 5000ms));
    EXPECT_NE(session.SettingsNow(), session.SettingsBefore());
    // Its screen and keys taken again, and drawn anew.
    const std::string bytes = session.AllBytes();
    EXPECT_GT(bytes.rfind("\x1b[?1049h"), bytes.rfind("\x1b[?1049l"));
    EXPECT_GT(bytes.rfind("\x1b[?1036h"), bytes.rfind("\x1b[?1036l"));
    ASSERT_TRUE(session.WaitForText(2, "key 104"));
    session.Type("q");
    ExpectTerminalAsFound(session, session.WaitForEnd());
}

// A stop the probe cannot catch (SIGSTOP) leaves it no chance to give the
// terminal back: continued, it draws its screen anew where it is, and its
// end gives the shell its screen back with the cursor where the shell left
// it.
TEST(TerminalHost, AStopItCannotCatchKeepsItsScreenAndTheShellsCursor) {
    Session session = StartProbe();
    session.Type("h");
    ASSERT_TRUE(session.WaitForText(2, "key 104"));
    session.Signal(SIGSTOP);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Stopped(); }, 5000ms));
    session.Signal(SIGCONT);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Stopped(); }, 5000ms));
    session.Type("x");
    ASSERT_TRUE(session.WaitForText(3, "key 120"));
    EXPECT_EQ(session.Row(1), "probe ready");
    session.Type("q");
    const ProgramEnd end = session.WaitForEnd();
    const std::string bytes = session.AllBytes();
    EXPECT_EQ(bytes.find("\x1b[?1049h", bytes.find("\x1b[?1049h") + 1), std::string::npos);
    ExpectShellScreenBack(session);
    EXPECT_EQ(session.CursorRow(), 2);
    EXPECT_EQ(session.CursorColumn(), 1);
    ExpectTerminalAsFound(session, end);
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
    EXPECT_EQ(session.WaitForEnd().ExitCode, 0);
    ExpectKeysInTurn(session, "key 120", "key 113");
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
