// SPDX-License-Identifier: MIT
// The real host: the user's terminal, opened as /dev/tty so that the screen
// and keyboard are the terminal itself whatever the standard streams are;
// standard output carries only the text HostExit is given.
//
// At start-up the terminal's description comes from the terminfo database
// for TERM, and the glyphs' bytes from the locale's character set; NO_COLOR
// asks for the monochrome picture. A terminal that cannot place its cursor
// (TERM unset or "dumb") is refused before anything is changed.
//
// The terminal runs in raw mode (Ctrl-C, Ctrl-S and Ctrl-Z arrive as bytes)
// and gets its modes, colours and cursor back on every way out: HostExit,
// exit(), the signals that end a process, and a stop (SIGTSTP), after which
// SIGCONT takes it over again and redraws. After a run-time stop or an
// ending signal the keys typed and not read are thrown away, so that what
// was typed for the program (a paste) never reaches the shell; after a
// normal end they stay. A resize (SIGWINCH) only sets a flag and wakes a
// waiting read through a pipe; the drawing happens outside the handler.
// While the terminal is smaller than 80 by 25 it shows a notice, and keys
// wait unread until it is large enough; a way out clears the notice.
// Drawing and key decoding are the pure ScreenRenderer and KeyDecoder;
// this file only moves bytes and time.
//
// Control strings written here besides the renderer's (from terminfo):
//   sgr0 op cnorm    on the way out: attributes and colours off, cursor shown
//   bel              the bell

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "CharacterSet.hpp"
#include "KeyDecoder.hpp"
#include "PauseDeadline.hpp"
#include "ScreenRenderer.hpp"
#include "TerminalDescription.hpp"
#include "calculex/FaultStop.hpp"
#include "calculex/Host.hpp"

namespace calculex::platform {

namespace {

using terminal::KeyDecoder;
using terminal::TerminalPicture;
using terminal::TerminalSize;

// Bytes a signal handler writes, made ready at start-up.
struct FixedBytes {
    char Bytes[256];
    std::size_t Size = 0;
    void Set(const std::string& text) {
        Size = text.size() < sizeof Bytes ? text.size() : 0;
        std::memcpy(Bytes, text.data(), Size);
    }
};

// How long HostKeyWaiting sleeps when asked again and again with nothing
// in between: enough to spare the processor, too little to notice.
constexpr int IdleWaitMilliseconds = 2;

struct TerminalHostState {
    int Tty = -1;
    termios Found{};
    termios Raw{};
    volatile sig_atomic_t InRawMode = 0;
    int WakePipe[2] = {-1, -1};
    volatile sig_atomic_t Resized = 0;
    volatile sig_atomic_t Continued = 0;
    volatile sig_atomic_t ContinueSeen = 0;

    terminal::TerminalDescription Terminal;
    FixedBytes GiveBack;     // what every way out writes before the modes go back
    FixedBytes ClearNotice;  // what clears the small-terminal notice
    volatile sig_atomic_t NoticeShown = 0;

    TerminalSize Size;
    TerminalPicture Picture;
    ScreenImage Last;
    bool HaveImage = false;

    KeyDecoder Decoder;
    std::deque<KeyEvent> Events;
    timespec LastBytes{};

    terminal::PauseClock Pauses;

    int IdleChecks = 0;

    // Set by SIGINT while HostWaitForKey waits.
    volatile sig_atomic_t BreakSignalled = 0;

    // The terminal has gone away while SIGHUP was held back: it is read no
    // more, and the hang-up waits, pending, for the program to let it act.
    bool HungUp = false;
};

TerminalHostState host;

// ---- Time -------------------------------------------------------------------

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

long long Nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

timespec FromNanoseconds(long long nanoseconds) {
    timespec time{};
    time.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000LL);
    time.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000LL);
    return time;
}

int MillisecondsSince(const timespec& then) {
    const long long elapsed = (Nanoseconds(Now()) - Nanoseconds(then)) / 1'000'000LL;
    return elapsed > 1'000'000 ? 1'000'000 : static_cast<int>(elapsed);
}

// ---- Bytes --------------------------------------------------------------------

// Safe in a signal handler.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void WriteAll(int fd, std::string_view text) { WriteAll(fd, text.data(), text.size()); }

// What happens to the keys typed and not read when the terminal is given
// back.
enum class TypedKeys { Stay, Discard };

// The modes as they were found. Keys typed ahead stay for whatever reads
// the terminal next (TCSANOW), or are thrown away once the output has gone
// out (TCSAFLUSH). Safe in a signal handler.
void RestoreModes(TypedKeys keys) {
    if (host.Tty < 0 || !host.InRawMode) return;
    host.InRawMode = 0;
    tcsetattr(host.Tty, keys == TypedKeys::Discard ? TCSAFLUSH : TCSANOW, &host.Found);
}

// The notice of a too small terminal goes with the program: the shell's
// output would follow it on its last line. Safe in a signal handler.
void ClearNoticeIfShown() {
    if (host.NoticeShown) {
        WriteAll(host.Tty, host.ClearNotice.Bytes, host.ClearNotice.Size);
        host.NoticeShown = 0;
    }
}

// Safe in a signal handler.
void RestoreTerminal(TypedKeys keys = TypedKeys::Stay) {
    if (host.Tty < 0 || !host.InRawMode) return;
    ClearNoticeIfShown();
    WriteAll(host.Tty, host.GiveBack.Bytes, host.GiveBack.Size);
    RestoreModes(keys);
}

void EnterRawMode() {
    if (tcsetattr(host.Tty, TCSANOW, &host.Raw) == 0) host.InRawMode = 1;
}

TerminalSize QuerySize() {
    winsize size{};
    if (ioctl(host.Tty, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return TerminalSize{};
    }
    return TerminalSize{size.ws_col, size.ws_row};
}

// ---- Signals ------------------------------------------------------------------

void OnEndingSignal(int signalNumber) {
    RestoreTerminal(TypedKeys::Discard);
    // The handler was reset on entry (SA_RESETHAND) and the signal is not
    // blocked (SA_NODEFER): this ends the process the default way.
    raise(signalNumber);
}

void Wake() {
    const int savedErrno = errno;
    const char byte = 'w';
    [[maybe_unused]] const ssize_t written = write(host.WakePipe[1], &byte, 1);
    errno = savedErrno;
}

void OnResize(int) {
    host.Resized = 1;
    Wake();
}

void OnBreakSignal(int) {
    host.BreakSignalled = 1;
    Wake();
}

void OnContinue(int) {
    const int savedErrno = errno;
    host.ContinueSeen = 1;
    if (host.Tty >= 0 && !host.InRawMode) EnterRawMode();
    host.Continued = 1;
    Wake();
    errno = savedErrno;
}

void OnStop(int) {
    const int savedErrno = errno;
    host.ContinueSeen = 0;
    RestoreTerminal();
    // Stops here, the default way, unless a SIGCONT came while the terminal
    // was given back (stopping now would wait for another one).
    if (!host.ContinueSeen) {
        signal(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
        struct sigaction action {};
        action.sa_handler = OnStop;
        action.sa_flags = SA_RESTART | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTSTP, &action, nullptr);
    }
    // Continued: take the terminal over again (OnContinue may have done so
    // before the modes above were given back) and have it redrawn.
    EnterRawMode();
    host.Continued = 1;
    Wake();
    errno = savedErrno;
}

void InstallSignalHandlers() {
    struct sigaction ending {};
    ending.sa_handler = OnEndingSignal;
    ending.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&ending.sa_mask);
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGABRT}) {
        sigaction(signalNumber, &ending, nullptr);
    }

    struct sigaction other {};
    other.sa_flags = SA_RESTART;
    sigemptyset(&other.sa_mask);
    other.sa_handler = OnResize;
    sigaction(SIGWINCH, &other, nullptr);
    other.sa_handler = OnContinue;
    sigaction(SIGCONT, &other, nullptr);
    other.sa_handler = OnStop;
    other.sa_flags = SA_RESTART | SA_NODEFER;
    sigaction(SIGTSTP, &other, nullptr);
}

void RestoreAtExit() { RestoreTerminal(); }

[[noreturn]] void FaultWayOut(int code, std::string_view message) { HostExit(code, message); }

// ---- Drawing ------------------------------------------------------------------

// A resize or a continue after a stop: the terminal may show anything now.
bool TakeRedrawRequest() {
    bool redraw = false;
    if (host.Resized) {
        host.Resized = 0;
        host.Size = QuerySize();
        redraw = true;
    }
    if (host.Continued) {
        host.Continued = 0;
        host.Size = QuerySize();
        redraw = true;
    }
    if (redraw) host.Picture.Known = false;
    return redraw;
}

void Draw() {
    const std::string bytes =
        terminal::RenderScreen(host.Terminal, host.Picture, host.Last, host.Size);
    // Flagged before the bytes go out, so that an ending signal that comes
    // while or right after they are written clears the notice too.
    if (host.Picture.NoticeShown) host.NoticeShown = 1;
    WriteAll(host.Tty, bytes);
    host.NoticeShown = host.Picture.NoticeShown ? 1 : 0;
}

bool TerminalTooSmall() { return terminal::TooSmall(host.Size); }

void DrainWakePipe() {
    char bytes[64];
    while (read(host.WakePipe[0], bytes, sizeof bytes) > 0) {
    }
    if (TakeRedrawRequest() && host.HaveImage) Draw();
}

// ---- Keys ---------------------------------------------------------------------

void Decode(std::string_view bytes) {
    const int quiet = host.Decoder.Pending.empty() ? 0 : MillisecondsSince(host.LastBytes);
    for (const KeyEvent& event : terminal::DecodeKeys(host.Decoder, bytes, quiet)) {
        host.Events.push_back(event);
    }
    if (!bytes.empty()) host.LastBytes = Now();
}

// Settles an unfinished sequence (a lone Esc) once it has waited long enough.
void SettleIfQuiet() {
    if (!host.Decoder.Pending.empty() &&
        MillisecondsSince(host.LastBytes) >= terminal::EscapeDelayMilliseconds) {
        Decode({});
    }
}

bool TerminalReadable(int timeoutMilliseconds) {
    pollfd tty{host.Tty, POLLIN, 0};
    return poll(&tty, 1, timeoutMilliseconds) > 0 && (tty.revents & (POLLIN | POLLHUP)) != 0;
}

// The terminal has gone away (its window closed): the program ends as a
// hang-up ends it. Where the program holds SIGHUP back (StopSignals.hpp)
// to finish what must not be cut in half, the hang-up waits, pending, as
// one sent with kill would, and this returns; the terminal is read no more.
void EndAsHangUp() {
    RestoreTerminal();
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    sigset_t blocked;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGHUP) != 1)
        _exit(1);
    host.HungUp = true;
}

// A wait for a key after the hang-up would never end: the hang-up held
// back acts now.
[[noreturn]] void LetHangUpAct() {
    sigset_t hangUp;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &hangUp, nullptr);
    _exit(1);
}

// Reads no further than the end of the next key, one byte at a time: keys
// typed ahead stay in the terminal, where whatever reads it after the
// program (the shell) still finds them.
void ReadTerminal() {
    for (;;) {
        char byte;
        const ssize_t count = read(host.Tty, &byte, 1);
        if (count > 0) {
            Decode(std::string_view(&byte, 1));
            if (!host.Events.empty() && host.Decoder.Pending.empty()) return;
            if (!TerminalReadable(0)) return;
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            EndAsHangUp();
            return;
        }
    }
}

// Whether the standard output stream writes to the program's terminal:
// its controlling terminal, which /dev/tty is. (The device numbers do not
// tell: a file opened as /dev/tty reports those of /dev/tty.)
bool StandardOutputIsTheTerminal() { return tcgetsid(STDOUT_FILENO) != -1; }

}  // namespace

StartUpState HostStartUp() {
    host.Tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (host.Tty < 0 || tcgetattr(host.Tty, &host.Found) != 0) {
        std::fprintf(stderr, "%s: this program needs a terminal to run in (/dev/tty: %s)\n",
                     program_invocation_short_name, std::strerror(errno));
        std::exit(1);
    }
    const terminal::CharacterSet characters =
        terminal::CharacterSetNamed(terminal::LocaleCharacterSetName());
    const char* noColour = std::getenv("NO_COLOR");
    std::string problem;
    auto description = terminal::DescribeTerminal(
        std::getenv("TERM"), noColour != nullptr && *noColour != '\0', characters.Glyphs, problem);
    if (!description) {
        std::fprintf(stderr, "%s: this program needs a terminal that can place its cursor; %s\n",
                     program_invocation_short_name, problem.c_str());
        std::exit(1);
    }
    host.Terminal = std::move(*description);
    host.Decoder.Characters = characters.Input;
    host.GiveBack.Set(host.Terminal.GiveBack());
    host.ClearNotice.Set(host.Terminal.Reset + host.Terminal.Clear);

    host.Raw = host.Found;
    // Input: no break signal, no CR to NL, no parity check or stripping, no
    // flow control (Ctrl-S and Ctrl-Q are keys).
    host.Raw.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    // Output: no post-processing; the renderer writes CR LF itself.
    host.Raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    host.Raw.c_cflag |= CS8;
    // Local: no echo, no line editing, no signals from Ctrl-C, Ctrl-\ and
    // Ctrl-Z, no Ctrl-V.
    host.Raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    // A read returns as soon as one byte is there; reads follow poll.
    host.Raw.c_cc[VMIN] = 1;
    host.Raw.c_cc[VTIME] = 0;

    if (pipe2(host.WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        host.WakePipe[0] = host.WakePipe[1] = -1;
    }
    InstallSignalHandlers();
    std::atexit(RestoreAtExit);
    EnterRawMode();
    InstallFaultStop(FaultWayOut);
    host.Size = QuerySize();
    host.LastBytes = Now();

    // A terminal cannot tell the colours under its cursor or a text mode:
    // the answer is that of a PC in 80-column colour mode, light grey on
    // black, cursor at the top left.
    StartUpState state;
    state.TextMode = 3;
    state.AttributeUnderCursor = 0x07;
    state.CursorColumn = 1;
    state.CursorRow = 1;
    return state;
}

void HostPresent(const ScreenImage& image) {
    host.IdleChecks = 0;
    TakeRedrawRequest();
    host.Last = image;
    host.HaveImage = true;
    Draw();
}

void HostBell() {
    host.IdleChecks = 0;
    WriteAll(host.Tty, "\a");
}

void HostSetTextMode(std::uint16_t) {
    // Every mode is 80 by 25 here: the whole screen is drawn anew.
    host.Picture.Known = false;
}

bool HostReadKey(KeyEvent& event, InputWait wait) {
    host.IdleChecks = 0;
    if (host.HungUp) {
        if (wait == InputWait::Block) LetHangUpAct();
        return false;
    }
    // Waiting for a key ends an animation: the next pause is its own.
    if (wait == InputWait::Block) terminal::BreakPauseChain(host.Pauses);
    for (;;) {
        // While the notice of a too small terminal stands, keys wait unread:
        // the program does not act on keys typed at a screen not shown.
        const bool tooSmall = TerminalTooSmall();
        if (!tooSmall) {
            SettleIfQuiet();
            if (!host.Events.empty()) {
                event = host.Events.front();
                host.Events.pop_front();
                return true;
            }
        }
        int timeout = -1;
        if (wait == InputWait::Check) {
            timeout = 0;
        } else if (!tooSmall && !host.Decoder.Pending.empty()) {
            timeout = terminal::EscapeDelayMilliseconds - MillisecondsSince(host.LastBytes);
            if (timeout < 0) timeout = 0;
        }
        pollfd watched[2] = {{host.WakePipe[0], POLLIN, 0}, {host.Tty, POLLIN, 0}};
        const int ready = poll(watched, tooSmall ? 1 : 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (watched[0].revents & POLLIN) DrainWakePipe();
        if (!tooSmall && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            ReadTerminal();
            if (host.HungUp) return HostReadKey(event, wait);
            continue;
        }
        if (ready == 0 && wait == InputWait::Check) {
            if (tooSmall) return false;
            SettleIfQuiet();
            if (host.Events.empty()) return false;
        }
    }
}

bool HostKeyWaiting() {
    terminal::BreakPauseChain(host.Pauses);
    if (host.HungUp) return false;
    // Asked again with nothing else done since: a loop waits on this, so
    // let it wait a little here rather than spin.
    const int timeout = host.IdleChecks++ > 0 ? IdleWaitMilliseconds : 0;
    if (TerminalTooSmall()) {
        // Keys wait unread until the terminal is large enough again.
        pollfd wake{host.WakePipe[0], POLLIN, 0};
        if (poll(&wake, 1, timeout) > 0) DrainWakePipe();
        return false;
    }
    if (!host.Events.empty() || !host.Decoder.Pending.empty()) return true;
    return TerminalReadable(timeout);
}

bool HostWaitForKey() {
    host.IdleChecks = 0;
    if (host.HungUp) LetHangUpAct();
    // Waiting for a key ends an animation: the next pause is its own.
    terminal::BreakPauseChain(host.Pauses);
    // A terminal cannot show a waiting byte without taking it, so while
    // this waits the terminal itself tells Ctrl-C from the other keys: with
    // ISIG on and Ctrl-C its only signal character, Ctrl-C becomes SIGINT
    // and never enters the input queue, while every other key waits there
    // untouched. NOFLSH keeps both queues as they are; the console discards
    // the typed keys itself when it acts on the break.
    termios waiting = host.Raw;
    waiting.c_lflag |= ISIG | NOFLSH;
    waiting.c_cc[VINTR] = 3;
    waiting.c_cc[VQUIT] = _POSIX_VDISABLE;
    waiting.c_cc[VSUSP] = _POSIX_VDISABLE;
    struct sigaction onBreak {};
    struct sigaction saved {};
    onBreak.sa_handler = OnBreakSignal;
    sigemptyset(&onBreak.sa_mask);
    host.BreakSignalled = 0;
    sigaction(SIGINT, &onBreak, &saved);
    // While the notice of a too small terminal stands, keys wait unread,
    // Ctrl-C among them: the plain raw modes then. Taken again after a
    // resize, and after a stop and continue, which bring the raw modes back.
    auto takeModes = [&] {
        if (host.InRawMode) tcsetattr(host.Tty, TCSANOW, TerminalTooSmall() ? &host.Raw : &waiting);
    };
    takeModes();
    // Bytes that came before the modes changed may hold a Ctrl-C as a byte:
    // take them as the console takes keys that arrive during a screen write.
    bool taken = false;
    bool pressed = false;
    while (!host.BreakSignalled) {
        const bool tooSmall = TerminalTooSmall();
        if (!tooSmall) {
            if (!taken) {
                while (!host.HungUp && TerminalReadable(0)) ReadTerminal();
                if (host.HungUp) LetHangUpAct();
                taken = true;
            }
            if (!host.Events.empty()) break;
        }
        int timeout = -1;
        if (!tooSmall && !host.Decoder.Pending.empty()) {
            timeout = terminal::EscapeDelayMilliseconds - MillisecondsSince(host.LastBytes);
            if (timeout < 0) timeout = 0;
        }
        // poll passes over a negative descriptor.
        pollfd watched[2] = {{host.WakePipe[0], POLLIN, 0}, {tooSmall ? -1 : host.Tty, POLLIN, 0}};
        const int ready = poll(watched, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents & POLLIN) {
            DrainWakePipe();
            takeModes();
            taken = false;
            continue;
        }
        if (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            pressed = true;  // left in the queue
            break;
        }
        if (ready == 0) SettleIfQuiet();
    }
    if (host.InRawMode) tcsetattr(host.Tty, TCSANOW, &host.Raw);
    sigaction(SIGINT, &saved, nullptr);
    // A Ctrl-C up to the moment the modes went back counts, even after a key.
    if (host.BreakSignalled) return true;
    if (!pressed && !host.Events.empty() && host.Events.front().Break) {
        host.Events.pop_front();
        return true;
    }
    return false;
}

void HostDiscardKeys() {
    host.Events.clear();
    terminal::DiscardPending(host.Decoder);
    tcflush(host.Tty, TCIFLUSH);
}

void HostPause(std::uint16_t milliseconds) {
    host.IdleChecks = 0;
    if (milliseconds == 0) return;
    const timespec deadline =
        FromNanoseconds(terminal::NextPauseDeadline(host.Pauses, Nanoseconds(Now()), milliseconds));
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void HostExit(int code, std::string_view standardOutput) {
    // A run-time stop (the only end with a message) throws away the keys
    // typed and not read; a normal end leaves them for the shell.
    const bool stop = !standardOutput.empty();
    if (host.Tty >= 0 && host.InRawMode) {
        // Text written after the end lands where the program's cursor stood,
        // in the colours the screen writes in.
        std::string bytes;
        ClearNoticeIfShown();
        if (host.HaveImage && host.Picture.Known) {
            bytes = terminal::RenderCursorPlace(host.Terminal, host.Picture, host.Last);
            if (stop && StandardOutputIsTheTerminal()) {
                bytes +=
                    terminal::LookChange(host.Terminal, host.Picture.CurrentLook,
                                         terminal::LookOf(host.Terminal, host.Last.TextAttribute));
            }
        }
        WriteAll(host.Tty, bytes);
        if (stop && StandardOutputIsTheTerminal() && standardOutput.ends_with('\n')) {
            // The message in those colours; the line end after the
            // attributes are off, so that a scrolled-in row is the shell's.
            RestoreModes(TypedKeys::Discard);
            signal(SIGPIPE, SIG_IGN);
            WriteAll(STDOUT_FILENO, standardOutput.substr(0, standardOutput.size() - 1));
            WriteAll(host.Tty, host.GiveBack.Bytes, host.GiveBack.Size);
            WriteAll(STDOUT_FILENO, "\n");
            _exit(code);
        }
        RestoreTerminal(stop ? TypedKeys::Discard : TypedKeys::Stay);
    }
    // A reader of standard output that has gone must not change the exit
    // code into a signal.
    signal(SIGPIPE, SIG_IGN);
    WriteAll(STDOUT_FILENO, standardOutput);
    _exit(code);
}

}  // namespace calculex::platform
