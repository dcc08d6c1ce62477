// SPDX-License-Identifier: MIT
// The pseudo-terminal session behind the end-to-end tests.

#include "Harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace calculex::e2e {

namespace {

// Terminal colour indexes 0-7 (ANSI order) as PC colour numbers.
constexpr int PcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Packs the colour as 0xRRGGBB, so red 255, green 128, blue 0 gives 0xFF8000; -1 stands for a
// colour that is not given as RGB.
long RgbOf(const VTermColor& colour) {
    if (!VTERM_COLOR_IS_RGB(&colour)) return -1;
    return (long{colour.rgb.red} << 16) | (long{colour.rgb.green} << 8) | colour.rgb.blue;
}

// Returns 0-15 for the sixteen basic colours, -1 for the terminal's default and -2 for anything
// else. Index 1 becomes 4, and its bright form, index 9, becomes 8 + 4 = 12.
int PcColourOf(const VTermColor& colour, bool foreground) {
    // Asked first, because libvterm flags a default colour in addition to its kind: it may be
    // indexed or RGB as well.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    const int index = colour.indexed.idx;
    if (index < 8) return PcColour[index];
    if (index < 16) return 8 + PcColour[index - 8];
    return -2;
}

// Encodes one code point in one to four bytes, six bits to each byte after the first: U+2502
// becomes E2 94 82.
std::string Utf8(uint32_t character) {
    std::string bytes;
    if (character < 0x80) {
        bytes += static_cast<char>(character);
    } else if (character < 0x800) {
        bytes += static_cast<char>(0xC0 | (character >> 6));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        bytes += static_cast<char>(0xE0 | (character >> 12));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (character >> 18));
        bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    }
    return bytes;
}

// The settings in the form `stty -g` prints them.
std::string SettingsOf(int fd) {
    termios modes{};
    // A word instead of an exception, so that a comparison of settings simply fails to match.
    if (tcgetattr(fd, &modes) != 0) return "unreadable";
    char text[512];
    int length =
        std::snprintf(text, sizeof text, "%x:%x:%x:%x", static_cast<unsigned>(modes.c_iflag),
                      static_cast<unsigned>(modes.c_oflag), static_cast<unsigned>(modes.c_cflag),
                      static_cast<unsigned>(modes.c_lflag));
    // The margin of 8 holds one more entry, at most a colon, two hexadecimal digits and the
    // terminator, so length never passes the end of the buffer.
    for (int i = 0; i < NCCS && length < static_cast<int>(sizeof text) - 8; ++i) {
        length += std::snprintf(text + length, sizeof text - length, ":%x",
                                static_cast<unsigned>(modes.c_cc[i]));
    }
    return text;
}

// What the harness writes to the terminal after the program's bytes to know
// when it has read all of them: the terminal passes on what is written to
// it in order, but a loaded machine may pass it on well after the writer
// has ended. An APC string, which no program here writes; it is never
// shown or recorded.
constexpr std::string_view Mark = "\x1b_calculex-e2e-harness\x1b\\";

// Reads to the end of the file without asking for its size, which suits /proc files too; a file
// that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

std::string DistributionFolder() { return CALCULEX_DIST_DIR; }

// An empty list means that programs run directly; otherwise its words come before the program's
// path on the command line.
const std::vector<std::string>& Emulator() {
    static const std::vector<std::string> words = CALCULEX_EMULATOR;
    return words;
}

bool CrossBuilt() { return CALCULEX_CROSS_BUILT != 0; }

// Replaces the calling process and does not return, so it belongs in a forked child. With emulator
// words "emu" and "-x", path "/d/p" and argument "a", the command is: emu -x /d/p a. The pointers
// refer to the strings themselves, which live until the exec.
void ExecuteProgram(const std::string& path, const std::vector<std::string>& programArguments) {
    std::vector<char*> arguments;
    for (const std::string& word : Emulator()) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : programArguments)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    // 127 is what a shell reports for a command it cannot start. _exit leaves alone the exit
    // handlers and buffered output copied from the parent.
    _exit(127);
}

// Gives the variables in the form Options::Environment takes. The shims "SlowCopy" and "SlowSync"
// become one colon-separated list of two .so paths, in the order given.
std::vector<std::pair<std::string, std::optional<std::string>>> ShimEnvironment(
    const std::vector<std::string>& shims) {
    std::string preload;
    for (const std::string& shim : shims) {
        if (!preload.empty()) preload += ':';
        preload += std::string(CALCULEX_E2E_SHIM_DIR) + "/" + shim + ".so";
    }
    // Under an emulator the shims are the emulated program's: qemu-user
    // sets the variable for it alone, and this machine's loader, which
    // starts the emulator, is not asked to load them.
    if (!Emulator().empty()) return {{"QEMU_SET_ENV", "LD_PRELOAD=" + preload}};
    // AddressSanitizer's runtime wants to be loaded before other libraries, and a preloaded shim
    // comes ahead of it; the option turns that check off. Options already set are kept in front.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "";
    asanOptions += "verify_asan_link_order=0";
    return {{"LD_PRELOAD", preload}, {"ASAN_OPTIONS", asanOptions}};
}

// Lives on the heap behind a unique_ptr, so its address survives a move of the Session; libvterm
// holds that address for its callbacks.
struct Session::State {
    // The same process as Program, unless JobControl puts a session leader in between: then this
    // is the leader and Program is its child.
    pid_t Child = -1;    // the process waited for
    pid_t Program = -1;  // the program itself, which signals go to
    // The harness's end of the terminal, where it types and reads; -1 after HangUp.
    int Master = -1;
    // Kept open here for the whole session: the settings are read and the mark is written through
    // it, and the master stays readable after the program has closed its own copies.
    int Slave = -1;
    VTerm* Terminal = nullptr;
    VTermScreen* Screen = nullptr;
    bool CursorVisible = true;
    std::size_t Bytes = 0;
    std::vector<Chunk> Chunks;
    std::string Before;
    // Removed only after the destructor's body has killed the processes and waited for Child.
    std::unique_ptr<TemporaryFolder> Folder;
    std::string OutputPath;
    // Set once waitpid has collected Child. From then on its number may belong to another process,
    // so nothing may be signalled by it.
    bool Ended = false;
    int Status = 0;
    // Pairs of a private mode's number and the state to report for it, in place of libvterm's own
    // answer.
    std::vector<std::pair<int, int>> ModeStates;
    // While a mark is on its way: the bytes read since it was written,
    // held back until it arrives.
    bool Marking = false;
    std::string Held;

    ~State() {
        if (Child > 0 && !Ended) {
            // The program goes first: under job control it is not Child, and killing the leader
            // alone would leave it running. The wait afterwards leaves no zombie.
            if (Program > 0) kill(Program, SIGKILL);
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
        if (Terminal != nullptr) vterm_free(Terminal);
        if (Master >= 0) close(Master);
        if (Slave >= 0) close(Slave);
    }

    static int OnTerminalProperty(VTermProp property, VTermValue* value, void* user) {
        auto* state = static_cast<State*>(user);
        if (property == VTERM_PROP_CURSORVISIBLE) state->CursorVisible = value->boolean != 0;
        return 1;
    }

    // The terminal's replies go back to the program, as typed bytes do.
    void Feed(const char* bytes, std::size_t size) {
        // Each byte that counts as output passes here once: it updates the screen, may cause
        // replies, and is then counted and recorded.
        vterm_input_write(Terminal, bytes, size);
        std::string replies;
        char reply[256];
        for (std::size_t count; (count = vterm_output_read(Terminal, reply, sizeof reply)) > 0;)
            replies.append(reply, count);
        // Rewrites the answers to mode queries. With the pair {2026, 2}, the reply ESC [?2026;0$y
        // goes out as ESC [?2026;2$y.
        for (const auto& [mode, value] : ModeStates) {
            const std::string prefix = "\x1b[?" + std::to_string(mode) + ";";
            // The search resumes one past the match, because the replacement starts with the same
            // prefix and would otherwise be found forever.
            for (std::size_t at = replies.find(prefix); at != std::string::npos;
                 at = replies.find(prefix, at + 1)) {
                const std::size_t end = replies.find("$y", at);
                if (end != std::string::npos)
                    replies.replace(at, end - at, prefix + std::to_string(value));
            }
        }
        for (std::string_view rest = replies; !rest.empty();) {
            const ssize_t written = write(Master, rest.data(), rest.size());
            if (written < 0 && errno == EINTR) continue;
            // On failure, as after HangUp, the rest of the replies is dropped but the bytes are
            // still recorded.
            if (written <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        Bytes += size;
        // The time is that of feeding: bytes held back for a mark carry the moment they were
        // released, not the moment they were read.
        Chunks.push_back({Clock::now(), std::string(bytes, size)});
    }

    // Reads what is there, waiting at most timeout for the first bytes.
    bool ReadOnce(int timeoutMilliseconds) {
        // poll ignores a negative descriptor, so after HangUp this only waits out the timeout and
        // returns false.
        pollfd master{Master, POLLIN, 0};
        if (poll(&master, 1, timeoutMilliseconds) <= 0 || (master.revents & POLLIN) == 0)
            return false;
        char bytes[8192];
        const ssize_t count = read(Master, bytes, sizeof bytes);
        if (count <= 0) return false;
        if (!Marking) {
            Feed(bytes, static_cast<std::size_t>(count));
            return true;
        }
        Held.append(bytes, static_cast<std::size_t>(count));
        // All the held bytes are searched, not just the new ones, since the mark may be split
        // between two reads.
        const std::size_t at = Held.find(Mark);
        if (at != std::string::npos) {
            Marking = false;
            const std::string before = Held.substr(0, at);
            // What follows the mark is ordinary output and is fed on its own; the mark itself
            // reaches neither the screen nor the record.
            const std::string after = Held.substr(at + Mark.size());
            Held.clear();
            if (!before.empty()) Feed(before.data(), before.size());
            if (!after.empty()) Feed(after.data(), after.size());
        }
        return true;
    }

    // Writes bytes to the terminal as a program would, then the mark, and
    // reads until the mark has come back: then everything written to the
    // terminal before it, by the program too, has been read.
    void WriteAndDrain(std::string_view bytes) {
        // A terminal closed (HangUp) has nothing more to pass on.
        if (Master < 0) return;
        std::string text(bytes);
        text += Mark;
        Marking = true;
        Held.clear();
        for (std::string_view rest = text; !rest.empty();) {
            const ssize_t written = write(Slave, rest.data(), rest.size());
            if (written <= 0) {
                if (written < 0 && errno == EINTR) continue;
                // No mark will come, so later reads must go straight to Feed again instead of
                // piling up in Held.
                Marking = false;
                return;
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        // Ten seconds bound the whole wait; the short reads let the limit be checked even when
        // nothing arrives.
        const auto end = Clock::now() + std::chrono::milliseconds(10000);
        while (Marking && Clock::now() < end) ReadOnce(20);
        if (Marking) {
            // Never came back (the terminal's output stopped): what came
            // is shown all the same.
            Marking = false;
            if (!Held.empty()) Feed(Held.data(), Held.size());
            Held.clear();
        }
    }

    // Collects Child's status once; later calls return at once, as a second waitpid would fail.
    // Without wait it leaves a running child as it is. A stop is not reported, since WUNTRACED is
    // not asked for.
    void Reap(bool wait) {
        if (Ended || Child <= 0) return;
        int status = 0;
        if (waitpid(Child, &status, wait ? 0 : WNOHANG) == Child) {
            Ended = true;
            Status = status;
        }
    }
};

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here and not in the class, because unique_ptr needs the complete State to destroy it.
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

// Prepares the terminal and its emulator, forks, and in the child connects the streams and runs
// the program. When a step throws, the destructor of State releases what was already opened.
Session Session::Start(const Options& options) {
    auto state = std::make_unique<State>();
    state->Folder = std::make_unique<TemporaryFolder>();
    state->OutputPath = state->Folder->Path() + "/stdout";
    // A name without a slash is looked up in the distribution folder. A relative path with a slash
    // is used as it is, and so counts from the working directory, which the child enters before
    // the exec.
    const std::string program = options.Program.find('/') != std::string::npos
                                    ? options.Program
                                    : DistributionFolder() + "/" + options.Program;
    const std::string folder =
        options.WorkingDirectory.empty() ? DistributionFolder() : options.WorkingDirectory;

    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.Columns);
    size.ws_row = static_cast<unsigned short>(options.Rows);
    if (openpty(&state->Master, &state->Slave, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    // The program must not inherit these: with a copy of the master open in it, HangUp would not
    // hang the terminal up. The copies made by dup2 do not carry the flag.
    fcntl(state->Master, F_SETFD, FD_CLOEXEC);
    fcntl(state->Slave, F_SETFD, FD_CLOEXEC);
    // Taken before the fork, so no program has had a chance to change them.
    state->Before = SettingsOf(state->Slave);

    state->Terminal = vterm_new(options.Rows, options.Columns);
    vterm_set_utf8(state->Terminal, 1);
    state->Screen = vterm_obtain_screen(state->Terminal);
    // Static because libvterm keeps the pointer, not a copy. All sessions can share the table,
    // since each registers its own State as user data.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &State::OnTerminalProperty;
    vterm_screen_set_callbacks(state->Screen, &callbacks, state.get());
    // Gives the alternate screen a buffer of its own, so that leaving it brings back what
    // ShellScreen had drawn.
    vterm_screen_enable_altscreen(state->Screen, 1);
    vterm_screen_reset(state->Screen, 1);
    // Written past Feed, so the shell's text shows on the screen but is not counted or recorded as
    // output.
    vterm_input_write(state->Terminal, options.ShellScreen.data(), options.ShellScreen.size());
    state->ModeStates = options.ModeStates;

    int programPipe[2];
    // Carries the program's process number from the session leader to the harness; closed on exec,
    // so the program never holds it.
    if (pipe2(programPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only a session leader without a terminal can take one as its controlling terminal, so
        // this comes before TIOCSCTTY.
        setsid();
        ioctl(state->Slave, TIOCSCTTY, 0);
        // The file is the one WaitForEnd returns as StandardOutput. Standard error goes to the
        // terminal in either case.
        const int output = options.OutputToTerminal ? state->Slave
                                                    : open(state->OutputPath.c_str(),
                                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(state->Slave, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(state->Slave, STDERR_FILENO);
        // Signals such as SIGQUIT and SIGSEGV end the program with a core
        // dump, which would land in the distribution folder.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        // Applied after the defaults above, so a test can override them; a name without a value is
        // removed.
        for (const auto& [name, value] : options.Environment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        if (options.JobControl) {
            // Acts as a shell would: the program gets its own process group in the foreground,
            // with the leader left outside it.
            const pid_t grandchild = fork();
            if (grandchild > 0) {
                // The session leader: reports the program and ends as it ends.
                setpgid(grandchild, grandchild);
                [[maybe_unused]] const ssize_t written =
                    write(programPipe[1], &grandchild, sizeof grandchild);
                int status = 0;
                while (waitpid(grandchild, &status, 0) < 0) {
                    if (errno != EINTR) _exit(125);
                }
                if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
                // Dies of the same signal, so the harness sees the program's own end: a program
                // killed by SIGTERM shows as SIGTERM, not as an exit code. The _exit is reached
                // only if the signal does not end this process.
                signal(WTERMSIG(status), SIG_DFL);
                kill(getpid(), WTERMSIG(status));
                _exit(125);
            }
            // The leader makes the same call, so the group exists whichever of the two runs first;
            // tcsetpgrp needs it to exist.
            setpgid(0, 0);
            // Taking the terminal from the background needs SIGTTOU ignored.
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(STDIN_FILENO, getpid());
            // An ignored signal stays ignored across exec, so the default is put back for the
            // program.
            signal(SIGTTOU, SIG_DFL);
        }
        ExecuteProgram(program, options.Arguments);
    }
    // With this copy closed, the read below sees the end of the pipe if the leader ends before it
    // reports, instead of blocking forever.
    close(programPipe[1]);
    state->Child = child;
    state->Program = child;
    if (options.JobControl) {
        pid_t program = -1;
        if (read(programPipe[0], &program, sizeof program) == sizeof program)
            state->Program = program;
    }
    close(programPipe[0]);
    return Session(std::move(state));
}

// Writes to the master, so the program reads the bytes as typed input. A write may take only a
// part, hence the loop; on an error, as after HangUp, the rest is dropped silently.
void Session::Type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(state_->Master, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void Session::WriteToTerminal(std::string_view bytes) {
    // The bytes come back through the master side, however late a loaded
    // machine passes them on: read up to the mark after them.
    state_->WriteAndDrain(bytes);
}

void Session::Signal(int signalNumber) {
    // Ended changes only when Reap runs, from Running or WaitForEnd.
    if (state_->Program > 0 && !state_->Ended) kill(state_->Program, signalNumber);
}

void Session::Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The emulator has the new size before any redraw is read; setting the size on the terminal
    // then makes the kernel send SIGWINCH to the foreground group.
    vterm_set_size(state_->Terminal, rows, columns);
    ioctl(state_->Master, TIOCSWINSZ, &size);
}

void Session::HangUp() {
    if (state_->Master >= 0) close(state_->Master);
    // Makes later reads and marks do nothing, and keeps the destructor from closing the descriptor
    // again.
    state_->Master = -1;
}

// Keeps reading for the whole time, even when nothing comes, then takes whatever is still ready.
void Session::Pump(std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        state_->ReadOnce(static_cast<int>(left));
    }
    while (state_->ReadOnce(0)) {
    }
}

// The condition is tested before any reading and once more after the last read, so a timeout of
// zero still accepts one that already holds.
bool Session::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        // Slices of at most 20 ms, so a condition that depends on something other than output,
        // such as a file, is noticed soon too.
        state_->ReadOnce(static_cast<int>(std::min<long long>(left, 20)));
        while (state_->ReadOnce(0)) {
        }
    }
    return true;
}

bool Session::WaitForText(int row, std::string_view text, std::chrono::milliseconds timeout) {
    // Row drops trailing blanks, so a text that ends in spaces matches only when something follows
    // it in the row.
    return WaitUntil([&] { return Row(row).find(text) != std::string::npos; }, timeout);
}

void Session::WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        // The first silence as long as quiet ends the wait; running out of time ends it the same
        // way, and the caller is not told which it was.
        if (!state_->ReadOnce(static_cast<int>(quiet.count()))) return;
        while (state_->ReadOnce(0)) {
        }
    }
}

// Rows count from 1, and a row off the screen gives an empty string. The text is UTF-8, so a
// position in it is not a column once it holds characters outside ASCII.
std::string Session::Row(int row) const {
    std::string text;
    int columns = 0;
    int rows = 0;
    vterm_get_size(state_->Terminal, &rows, &columns);
    if (row < 1 || row > rows) return text;
    for (int column = 0; column < columns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(state_->Screen, VTermPos{row - 1, column}, &cell);
        if (cell.chars[0] == 0) {
            text += ' ';
        } else {
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
                text += Utf8(cell.chars[i]);
        }
        // A wide character fills two cells; the second is skipped so that it adds nothing to the
        // text.
        if (cell.width > 1) column += cell.width - 1;
    }
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

CellLook Session::Look(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(state_->Screen, VTermPos{row - 1, column - 1}, &cell);
    CellLook look;
    // Only the cell's first character is taken; combining marks, which Row includes, are left out.
    look.Text = cell.chars[0] == 0 ? " " : Utf8(cell.chars[0]);
    look.Foreground = PcColourOf(cell.fg, true);
    look.Background = PcColourOf(cell.bg, false);
    look.ForegroundRgb = RgbOf(cell.fg);
    look.BackgroundRgb = RgbOf(cell.bg);
    look.Blink = cell.attrs.blink != 0;
    look.Bold = cell.attrs.bold != 0;
    return look;
}

bool Session::CursorVisible() const { return state_->CursorVisible; }

int Session::CursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(state_->Terminal), &position);
    // libvterm counts from 0, the tests from 1.
    return position.col + 1;
}

int Session::Columns() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(state_->Terminal, &rows, &columns);
    return columns;
}

int Session::CursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(state_->Terminal), &position);
    return position.row + 1;
}

std::size_t Session::BytesWritten() const { return state_->Bytes; }
// Includes what WriteToTerminal sent, since that comes back through the master like the program's
// output; marks are not in it.
std::string Session::AllBytes() const {
    std::string bytes;
    for (const Chunk& chunk : state_->Chunks) bytes += chunk.Bytes;
    return bytes;
}
const std::vector<Session::Chunk>& Session::Chunks() const { return state_->Chunks; }
std::string Session::SettingsBefore() const { return state_->Before; }
// Works after the program has ended too, because the harness holds its own slave descriptor.
std::string Session::SettingsNow() const { return SettingsOf(state_->Slave); }

void Session::ChangeSettings(const std::function<void(termios&)>& change) {
    termios modes{};
    if (tcgetattr(state_->Slave, &modes) != 0) return;
    change(modes);
    tcsetattr(state_->Slave, TCSANOW, &modes);
}

// Takes what was typed but never read by the program, and consumes it.
std::string Session::UnreadInput() {
    termios saved{};
    if (tcgetattr(state_->Slave, &saved) != 0) return {};
    termios immediate = saved;
    // In canonical mode a read would wait for a whole line. Without it, and with VMIN and VTIME at
    // 0, a read returns whatever is there and 0 when nothing is left, which ends the loop.
    immediate.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    immediate.c_cc[VMIN] = 0;
    immediate.c_cc[VTIME] = 0;
    tcsetattr(state_->Slave, TCSANOW, &immediate);
    std::string input;
    char bytes[256];
    for (ssize_t count; (count = read(state_->Slave, bytes, sizeof bytes)) > 0;) {
        input.append(bytes, static_cast<std::size_t>(count));
    }
    tcsetattr(state_->Slave, TCSANOW, &saved);
    return input;
}

ProgramEnd Session::WaitForEnd(std::chrono::milliseconds timeout) {
    ProgramEnd end;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        state_->Reap(false);
        if (state_->Ended) break;
        if (Clock::now() >= deadline) {
            // The program is left running and the other fields are not filled in.
            end.TimedOut = true;
            return end;
        }
        // Reading must go on while waiting: once the terminal's buffer is full, the program would
        // block in a write and never end.
        state_->ReadOnce(10);
    }
    // All the program wrote is read once the mark written after its end
    // has come back, however long the machine takes to pass it on.
    state_->WriteAndDrain({});
    if (WIFEXITED(state_->Status)) end.ExitCode = WEXITSTATUS(state_->Status);
    if (WIFSIGNALED(state_->Status)) end.Signal = WTERMSIG(state_->Status);
    // Empty when OutputToTerminal is set, since the child then creates no such file.
    end.StandardOutput = ReadWholeFile(state_->OutputPath);
    end.SettingsAfter = SettingsOf(state_->Slave);
    return end;
}

bool Session::Running() const {
    state_->Reap(false);
    return !state_->Ended;
}

bool Session::Stopped() const {
    // The state letter follows the command name in parentheses.
    const std::string status = ReadWholeFile("/proc/" + std::to_string(state_->Program) + "/stat");
    // The last parenthesis, because the name may contain some itself: in "42 (a) b) T 1" the state
    // is two characters after the second one.
    const std::size_t close = status.rfind(')');
    return close != std::string::npos && close + 2 < status.size() && status[close + 2] == 'T';
}

pid_t Session::ProcessId() const { return state_->Program; }

TemporaryFolder::TemporaryFolder() {
    // A writable array, since mkdtemp puts the name it chose in place of the X's.
    char pattern[] = "/tmp/calculex-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code reports failure without throwing, as a destructor must not
    // let an exception out.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace calculex::e2e
