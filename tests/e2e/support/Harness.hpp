// SPDX-License-Identifier: MIT
#pragma once
// Runs a real program in a pseudo-terminal and reads its screen back
// through a terminal emulator (libvterm), for end-to-end tests.
//
//   #include "Harness.hpp"
//   using namespace calculex::e2e;
//
//   Session session = Session::Start({.Program = "funcshow"});   // from the dist folder
//   ASSERT_TRUE(session.WaitForText(20, "Q - Quit the FUNCSHOW program"));
//   session.Type("x");                     // bytes as the terminal sends them
//   session.WaitForText(22, "Your choice please:");
//   EXPECT_EQ(session.Row(6), "         Welcome to CALCULEX!  (TM) Version 1.00 1993");
//   CellLook look = session.Look(19, 6);   // column, row, 1-based
//   EXPECT_EQ(look.Foreground, 4);         // PC colour numbers: 4 red
//   EXPECT_TRUE(look.Blink);
//   session.Type("q");
//   ProgramEnd end = session.WaitForEnd();
//   EXPECT_EQ(end.ExitCode, 0);
//   EXPECT_EQ(end.StandardOutput, "");
//   EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());   // stty -g alike
//   EXPECT_TRUE(session.CursorVisible());
//   session.WriteToTerminal("$");          // what the shell writes next
//   EXPECT_EQ(session.Look(session.CursorColumn() - 1, session.CursorRow()).Background, -1);
//
// The program starts with its working directory set to Options.WorkingDirectory
// (the distribution folder by default), its standard input and standard
// error on the pseudo-terminal (which is also its controlling terminal,
// /dev/tty), its standard output in a file, which ProgramEnd reports (or on
// the terminal too, with Options.OutputToTerminal), and the environment of
// Options.Environment.
// The terminal answers what the program asks as libvterm does (its primary
// device attributes, the state of the modes it knows), or as
// Options.ModeStates says; it has an alternate screen, which the program's
// screen stays on until the program gives it back, and Options.ShellScreen
// is what the normal screen shows before the program starts.
// The terminal's settings are taken before the start and after the end, in
// the form `stty -g` prints. Every wait polls with a timeout on the wall
// clock and returns false (or a ProgramEnd with TimedOut) when it runs out;
// the destructor kills a program still running.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calculex::e2e {

// The distribution folder the programs were built into.
std::string DistributionFolder();

// The command that runs the programs when they were built for another
// machine (qemu and its options, the build's CMAKE_CROSSCOMPILING_EMULATOR);
// empty when this machine runs them itself.
const std::vector<std::string>& Emulator();
// Whether the programs were built for another machine: tools of this one
// that look inside a program (valgrind) do not apply to them.
bool CrossBuilt();
// Replaces this process with the program and its arguments, through the
// emulator if there is one; exits with 127 when it cannot be started.
[[noreturn]] void ExecuteProgram(const std::string& path,
                                 const std::vector<std::string>& arguments = {});
// The environment changes that load the named LD_PRELOAD shims of
// e2e/shims (NoUnnamedFiles, SlowCopy, SlowSync, Unreadable) into a
// program, for Options.Environment. The sanitizers' runtime then no longer
// comes first among the libraries, which it is told to accept. Under an
// emulator they go to the emulated program only.
std::vector<std::pair<std::string, std::optional<std::string>>> ShimEnvironment(
    const std::vector<std::string>& shims);

struct Options {
    std::string Program = {};           // a name in the distribution folder, or a path with a '/'
    std::string WorkingDirectory = {};  // empty: the distribution folder
    int Columns = 80;
    int Rows = 25;
    // Runs the program as a shell with job control would: in a process
    // group of its own, the terminal's foreground group, under a session
    // leader that waits for it. Only then do stop signals (SIGTSTP) stop
    // it; a process group without such a parent ignores them.
    bool JobControl = false;
    // The program's environment is the tests' with TERM=xterm-256color,
    // LC_ALL=C.UTF-8 and no NO_COLOR, then these changes: a value to set,
    // or none to unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> Environment = {};
    // Standard output on the terminal, as from a shell; ProgramEnd's
    // StandardOutput then stays empty.
    bool OutputToTerminal = false;
    // Arguments after the program's name (the program then being a tool
    // that runs the real one, such as strace).
    std::vector<std::string> Arguments = {};
    // The answers to DECRQM for these DEC private modes: the mode and its
    // state (1 set, 2 reset), in place of libvterm's.
    std::vector<std::pair<int, int>> ModeStates = {};
    // What the shell has written to the terminal before the program starts.
    std::string ShellScreen = {};
};

// How a cell looks: PC colour numbers (0-15 foreground, 0-15 background as
// the terminal shows them; -1 for the terminal's default colour).
struct CellLook {
    std::string Text;  // the character, UTF-8
    int Foreground = -1;
    int Background = -1;
    // A colour given as its 24-bit value (0xRRGGBB; -1 for an indexed or
    // the default colour), whose PC colour number above is -2.
    long ForegroundRgb = -1;
    long BackgroundRgb = -1;
    bool Blink = false;
    bool Bold = false;
};

struct ProgramEnd {
    bool TimedOut = false;
    int ExitCode = -1;  // when the program exited
    int Signal = 0;     // when a signal ended it
    std::string StandardOutput;
    std::string SettingsAfter;
};

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds DefaultTimeout{10000};

class Session {
  public:
    static Session Start(const Options& options);
    Session(Session&&) noexcept;
    Session& operator=(Session&&) noexcept;
    ~Session();

    // Sends bytes to the program as typed keys.
    void Type(std::string_view bytes);
    // Writes bytes to the terminal as a program would (after the end: as
    // the shell would), and reads them back into the screen.
    void WriteToTerminal(std::string_view bytes);
    // Sends a signal to the program.
    void Signal(int signalNumber);
    // Tells the program that the terminal has a new size.
    void Resize(int columns, int rows);
    // Closes the terminal, as closing its window does: the program gets
    // SIGHUP, and its reads of the terminal find its end. The screen stays
    // as it was last read; nothing more can be typed.
    void HangUp();

    // Reads what the program has written, for at most the given time.
    void Pump(std::chrono::milliseconds time);
    // Pumps until the condition holds; false on timeout.
    bool WaitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = DefaultTimeout);
    // Pumps until the row (1-based) contains the text; false on timeout.
    bool WaitForText(int row, std::string_view text,
                     std::chrono::milliseconds timeout = DefaultTimeout);
    // Pumps until no output has come for the quiet time (at most timeout).
    void WaitForQuiet(std::chrono::milliseconds quiet,
                      std::chrono::milliseconds timeout = DefaultTimeout);

    // The screen as the terminal shows it now.
    std::string Row(int row) const;  // trailing blanks removed
    CellLook Look(int column, int row) const;
    bool CursorVisible() const;
    int CursorColumn() const;  // 1-based
    int CursorRow() const;
    int Columns() const;  // the terminal's width now

    // Bytes the program has written to the terminal so far, and the moments
    // they were read (one entry per read); and all of them in one string.
    std::size_t BytesWritten() const;
    std::string AllBytes() const;
    struct Chunk {
        Clock::time_point Time;
        std::string Bytes;
    };
    const std::vector<Chunk>& Chunks() const;

    // The terminal's settings before the program started (stty -g form).
    std::string SettingsBefore() const;
    // The terminal's settings now.
    std::string SettingsNow() const;
    // Changes the terminal's settings, as another program on the terminal
    // would.
    void ChangeSettings(const std::function<void(termios&)>& change);
    // Takes the typed bytes that nobody has read from the terminal, as the
    // shell would after the program's end. The settings stay as they were.
    std::string UnreadInput();

    // Waits for the program to end, pumping its output; reports how.
    ProgramEnd WaitForEnd(std::chrono::milliseconds timeout = DefaultTimeout);
    bool Running() const;
    // True while the program is stopped (by SIGTSTP or SIGSTOP).
    bool Stopped() const;
    pid_t ProcessId() const;

  private:
    struct State;
    explicit Session(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// A temporary folder, removed with its files at the end of the scope.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace calculex::e2e
