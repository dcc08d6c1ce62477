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
// The terminal runs in raw mode (Ctrl-C, Ctrl-S and Ctrl-Z arrive as bytes),
// on its alternate screen where it has one (unless CALCULEX_KEEP_SCREEN
// asks to keep the last screen), with modified keys in their unambiguous
// forms, and gets its modes, colours, cursor and screen back on every way
// out: HostExit, exit(), the signals that end a process, and a stop
// (SIGTSTP), after which SIGCONT takes it over again and redraws. Its modes
// are given back only while they are still those set here: another
// program on the same terminal (a pager reading the output) may have set
// its own meanwhile, and keeps them. After a run-time stop or an
// ending signal the keys typed and not read are thrown away, so that what
// was typed for the program (a paste) never reaches the shell; after a
// normal end they stay. A resize (SIGWINCH) only sets a flag and wakes a
// waiting read through a pipe; the drawing happens outside the handler.
// While the terminal is smaller than 80 by 25 it shows a notice, and keys
// wait unread until it is large enough; a way out clears the notice.
// What the program draws goes out a frame at a time, in one write: the
// screen as it stands when the program next waits (a pause, a key) or ends,
// or once it has drawn for FrameMilliseconds without waiting. A full
// redraw, or a frame larger than one read of a pseudo-terminal, is wrapped
// in synchronized output where the terminal says it has that mode.
// Drawing and key decoding are the pure ScreenRenderer and KeyDecoder;
// this file only moves bytes and time.
//
// Control strings written here besides the renderer's:
//   smcup rmcup          the alternate screen, taken and given back (terminfo)
//   sgr0 op cnorm        on the way out: attributes and colours off, cursor
//                        shown (terminfo)
//   bel                  the bell (terminfo)
//   CSI > 4 ; 1 m        xterm's modifyOtherKeys: Ctrl, Alt and Shift with
//   CSI > 4 m            other keys as CSI 27 ; m ; c ~; reset to the
//                        terminal's own setting on the way out
//   CSI ? 2026 $ p       DECRQM: does the terminal have synchronized output,
//   CSI ? 1036 $ p       and does Meta (Alt) send Esc before the key?
//   CSI c                primary device attributes: every terminal answers,
//                        so the replies before it are all there are
//   CSI ? 1036 h / l     Meta sends Esc, where the terminal said it did not
//                        (xterm's default otherwise sends Alt-a as "a" with
//                        the eighth bit set: a character, no Alt key)
//   CSI ? 2026 h / l     a synchronized frame begins, ends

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

// Bytes a signal handler writes, made ready beforehand.
struct FixedBytes {
    char Bytes[512];
    std::size_t Size = 0;
    void Set(const std::string& text) {
        Size = text.size() < sizeof Bytes ? text.size() : 0;
        std::memcpy(Bytes, text.data(), Size);
    }
};

// How long HostKeyWaiting sleeps when asked again and again with nothing
// in between: enough to spare the processor, too little to notice.
constexpr int IdleWaitMilliseconds = 2;

// How long a frame may gather what the program draws while it does not
// wait: a screen that keeps changing (a copy's progress) still shows.
constexpr int FrameMilliseconds = 10;

// A frame this large may come to the terminal in more than one read, and
// be shown half drawn: it is synchronized where the terminal can.
constexpr std::size_t LargeFrameBytes = 1024;

// A frame larger than this grows by what each present adds to it.
constexpr std::size_t GrowingFrameBytes = 256;

// The most a frame that a signal handler can still write may hold: every
// frame the programs draw, a full redraw included, is far below it.
constexpr std::size_t PreparedFrameBytes = 32768;

// The most the screen's rows for the shell's screen may hold in colour;
// larger, they go plainly, which always fits.
constexpr std::size_t PreparedRowsBytes = 32768;

// How long start-up waits for the terminal's replies. A terminal that
// answers later still has them taken, only the first frame is drawn
// without knowing them.
constexpr int ReplyWaitMilliseconds = 200;

// The DEC private modes asked about.
constexpr int SynchronizedOutputMode = 2026;
constexpr int MetaSendsEscapeMode = 1036;

constexpr char ModifiedKeysOn[] = "\x1b[>4;1m";
constexpr char ModifiedKeysOff[] = "\x1b[>4m";
constexpr char Questions[] = "\x1b[?2026$p\x1b[?1036$p\x1b[c";
constexpr char MetaSendsEscapeOn[] = "\x1b[?1036h";
constexpr char MetaSendsEscapeOff[] = "\x1b[?1036l";
constexpr char FrameBegins[] = "\x1b[?2026h";
constexpr char FrameEnds[] = "\x1b[?2026l";

// Which of the modes set here the terminal is in.
enum ModesInForce : int { FoundModes = 0, RawModes = 1, WaitingModes = 2 };

struct TerminalHostState {
    int Tty = -1;
    termios Found{};
    termios Raw{};
    volatile sig_atomic_t InRawMode = 0;
    // The modes as the terminal reported them once set: what they must
    // still be for the found ones to be given back.
    termios SetModes[3]{};
    volatile sig_atomic_t InForce = FoundModes;
    int WakePipe[2] = {-1, -1};
    volatile sig_atomic_t Resized = 0;
    volatile sig_atomic_t Continued = 0;
    volatile sig_atomic_t ContinueSeen = 0;
    // The alternate screen and the keys' modes have been given back (by a
    // stop) and are to be taken again when the program goes on.
    volatile sig_atomic_t GivenBack = 0;

    terminal::TerminalDescription Terminal;
    bool FullScreen = false;  // on the alternate screen
    // What every way out writes before the modes go back, without and with
    // the Meta key's Esc to switch off.
    FixedBytes GiveBack[2];
    volatile sig_atomic_t MetaSendsEscapeSet = 0;
    FixedBytes ClearNotice;  // what clears the small-terminal notice
    volatile sig_atomic_t NoticeShown = 0;
    bool Synchronized = false;     // the terminal has synchronized output
    bool RepliesComplete = false;  // its answers to start-up's questions are in

    TerminalSize Size;
    TerminalPicture Picture;
    ScreenImage Last;
    bool HaveImage = false;
    // The frame that draws Last, made ready at each present and written when
    // the program waits: its bytes, and the picture once they are written.
    // Also in one of two buffers that an ending signal's handler writes,
    // so that the last frame is not lost where the screen stays.
    volatile sig_atomic_t FramePending = 0;
    timespec FrameSince{};
    std::string FrameText;
    bool FrameWhole = false;  // the terminal is drawn whole
    TerminalPicture FramePicture;
    struct PreparedFrame {
        char Bytes[PreparedFrameBytes];
        std::size_t Size = 0;
        sig_atomic_t NoticeShown = 0;
        // The rows of Last for the shell's screen, where they are kept.
        char Rows[PreparedRowsBytes];
        std::size_t RowsSize = 0;
    };
    PreparedFrame Prepared[2];
    volatile sig_atomic_t PreparedIndex = 0;

    KeyDecoder Decoder;
    std::deque<KeyEvent> Events;
    timespec LastBytes{};

    terminal::PauseClock Pauses;

    int IdleChecks = 0;

    // Set by SIGINT while HostWaitForKey waits.
    volatile sig_atomic_t BreakSignalled = 0;

    // What the screen shows stays to be read after an end other than a
    // normal one with exit code 0: written on the shell's screen once the
    // alternate screen has gone.
    volatile sig_atomic_t ScreenKeptOnFailure = 0;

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

bool SameModes(const termios& one, const termios& other) {
    if (one.c_iflag != other.c_iflag || one.c_oflag != other.c_oflag ||
        one.c_cflag != other.c_cflag || one.c_lflag != other.c_lflag)
        return false;
    for (int i = 0; i < NCCS; ++i) {
        if (one.c_cc[i] != other.c_cc[i]) return false;
    }
    return true;
}

// Sets modes of ours, and notes them as the terminal reports them.
bool TakeModes(const termios& modes, ModesInForce which) {
    if (tcsetattr(host.Tty, TCSANOW, &modes) != 0) return false;
    if (tcgetattr(host.Tty, &host.SetModes[which]) != 0) host.SetModes[which] = modes;
    host.InForce = which;
    return true;
}

// The modes as they were found, where the terminal is still in those set
// here: another program that shares the terminal (a pager reading our
// output, say) may have set its own since, and those stay. Keys typed
// ahead stay for whatever reads the terminal next (TCSANOW), or are thrown
// away once the output has gone out (TCSAFLUSH). Safe in a signal handler.
void RestoreModes(TypedKeys keys) {
    if (host.Tty < 0 || !host.InRawMode) return;
    host.InRawMode = 0;
    termios now{};
    if (tcgetattr(host.Tty, &now) == 0 && !SameModes(now, host.SetModes[host.InForce])) return;
    tcsetattr(host.Tty, keys == TypedKeys::Discard ? TCSAFLUSH : TCSANOW, &host.Found);
    host.InForce = FoundModes;
}

// The notice of a too small terminal goes with the program: the shell's
// output would follow it on its last line. On the alternate screen it goes
// with that screen. Safe in a signal handler.
void ClearNoticeIfShown() {
    if (host.NoticeShown) {
        if (!host.FullScreen) WriteAll(host.Tty, host.ClearNotice.Bytes, host.ClearNotice.Size);
        host.NoticeShown = 0;
    }
}

// The frame of a way out from a signal handler. Safe in a signal handler.
void FlushPrepared() {
    if (!host.FramePending) return;
    host.FramePending = 0;
    const TerminalHostState::PreparedFrame& prepared = host.Prepared[host.PreparedIndex];
    WriteAll(host.Tty, prepared.Bytes, prepared.Size);
    host.NoticeShown = prepared.NoticeShown;
}

const FixedBytes& GiveBackBytes() { return host.GiveBack[host.MetaSendsEscapeSet ? 1 : 0]; }

// The screen's rows go onto the shell's screen at an end other than a
// normal one, where they are kept and the alternate screen goes.
bool KeepsRows() { return host.FullScreen && host.ScreenKeptOnFailure; }

// How a way out treats the screen: a stop (SIGTSTP) takes the program
// away for a while, an end for good.
enum class WayOut { Stop, End };

// Safe in a signal handler.
void RestoreTerminal(TypedKeys keys = TypedKeys::Stay, WayOut way = WayOut::Stop) {
    if (host.Tty < 0 || !host.InRawMode) return;
    FlushPrepared();
    ClearNoticeIfShown();
    WriteAll(host.Tty, GiveBackBytes().Bytes, GiveBackBytes().Size);
    host.GivenBack = 1;
    if (way == WayOut::End && KeepsRows()) {
        const TerminalHostState::PreparedFrame& prepared = host.Prepared[host.PreparedIndex];
        WriteAll(host.Tty, prepared.Rows, prepared.RowsSize);
    }
    RestoreModes(keys);
}

void EnterRawMode() {
    if (TakeModes(host.Raw, RawModes)) host.InRawMode = 1;
}

// What taking the terminal over writes: the alternate screen, the keys'
// unambiguous forms, the Meta key's Esc where it was set here.
std::string TakeOverBytes() {
    std::string bytes;
    if (host.FullScreen) bytes += host.Terminal.EnterFullScreen;
    bytes += ModifiedKeysOn;
    if (host.MetaSendsEscapeSet) bytes += MetaSendsEscapeOn;
    return bytes;
}

// What giving it back writes, before the modes go back.
std::string GiveBackText(bool metaSendsEscape) {
    std::string bytes = host.Terminal.GiveBack();
    bytes += ModifiedKeysOff;
    if (metaSendsEscape) bytes += MetaSendsEscapeOff;
    if (host.FullScreen) bytes += host.Terminal.LeaveFullScreen;
    return bytes;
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
    RestoreTerminal(TypedKeys::Discard, WayOut::End);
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

void RestoreAtExit() { RestoreTerminal(TypedKeys::Stay, WayOut::End); }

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
        // A stop that gave the terminal back (SIGTSTP): its screen and keys
        // are taken again. One that could not (SIGSTOP) left them as they
        // were, and taking the alternate screen once more would lose where
        // the shell's cursor stood.
        if (host.InRawMode && host.GivenBack) {
            host.GivenBack = 0;
            WriteAll(host.Tty, TakeOverBytes());
        }
        redraw = true;
    }
    if (redraw) host.Picture.Known = false;
    return redraw;
}

// The frame's bytes as they are written: in synchronized output, where
// the terminal has it, for a full redraw or a large frame.
std::string FrameBytes() {
    if (host.Synchronized && !host.FrameText.empty() &&
        (host.FrameWhole || host.FrameText.size() >= LargeFrameBytes))
        return FrameBegins + host.FrameText + FrameEnds;
    return host.FrameText;
}

// Puts what an ending signal's handler writes into the buffer not in use by
// a handler, which then becomes the one: the frame that draws Last, and
// Last's rows for the shell's screen where they are kept.
void PublishPrepared(std::string_view frame, sig_atomic_t noticeShown) {
    const int next = 1 - host.PreparedIndex;
    TerminalHostState::PreparedFrame& prepared = host.Prepared[next];
    prepared.Size = frame.size() <= sizeof prepared.Bytes ? frame.size() : 0;
    std::memcpy(prepared.Bytes, frame.data(), prepared.Size);
    prepared.NoticeShown = noticeShown;
    prepared.RowsSize = 0;
    if (KeepsRows() && host.HaveImage) {
        std::string rows = terminal::RenderScreenRows(host.Terminal, host.Last, host.Size.Columns);
        if (rows.size() > sizeof prepared.Rows)
            rows = terminal::RenderScreenRows(host.Terminal, host.Last, host.Size.Columns, false);
        prepared.RowsSize = rows.size() <= sizeof prepared.Rows ? rows.size() : 0;
        std::memcpy(prepared.Rows, rows.data(), prepared.RowsSize);
    }
    host.PreparedIndex = next;
}

// Makes the frame that turns what the terminal shows into Last: drawn
// anew from what the terminal shows while it is small, so that a change
// made in several steps (a letter moved, then its old place erased) is
// drawn as one; from where it has come to once it is larger, so that a
// long frame (a page of text written character by character) costs no
// more than drawing it as it comes.
void PrepareFrame() {
    if (host.FramePending && host.Picture.Known && host.FrameText.size() >= GrowingFrameBytes) {
        host.FrameText +=
            terminal::RenderScreen(host.Terminal, host.FramePicture, host.Last, host.Size);
    } else {
        host.FramePicture = host.Picture;
        host.FrameWhole = !host.FramePicture.Known;
        host.FrameText =
            terminal::RenderScreen(host.Terminal, host.FramePicture, host.Last, host.Size);
    }
    PublishPrepared(FrameBytes(), host.FramePicture.NoticeShown ? 1 : 0);
    if (!host.FramePending) host.FrameSince = Now();
    host.FramePending = 1;
}

// The frame made ready, to write now; the terminal shows its picture then.
std::string TakeFrame() {
    if (!host.FramePending) return {};
    host.FramePending = 0;
    host.Picture = std::move(host.FramePicture);
    host.NoticeShown = host.Picture.NoticeShown ? 1 : 0;
    std::string bytes = FrameBytes();
    host.FrameText.clear();
    return bytes;
}

// Writes the frame made ready, in one write.
void Flush() {
    const std::string bytes = TakeFrame();
    if (!bytes.empty()) WriteAll(host.Tty, bytes);
}

// The program has drawn for a while without waiting: what it has drawn
// goes out, so that a screen that keeps changing still shows.
void FlushIfOld() {
    if (host.FramePending && MillisecondsSince(host.FrameSince) >= FrameMilliseconds) Flush();
}

bool TerminalTooSmall() { return terminal::TooSmall(host.Size); }

void DrainWakePipe() {
    char bytes[64];
    while (read(host.WakePipe[0], bytes, sizeof bytes) > 0) {
    }
    if (TakeRedrawRequest() && host.HaveImage) {
        PrepareFrame();
        Flush();
    }
}

// ---- Keys ---------------------------------------------------------------------

// The terminal's replies to the questions of start-up.
void TakeReplies() {
    for (const terminal::TerminalReply& reply : host.Decoder.Replies) {
        using Kind = terminal::TerminalReply::Kind;
        if (reply.Which == Kind::DeviceAttributes) {
            host.RepliesComplete = true;
        } else if (reply.Mode == SynchronizedOutputMode) {
            host.Synchronized = reply.State == 1 || reply.State == 2;
        } else if (reply.Mode == MetaSendsEscapeMode && reply.State == 2 &&
                   !host.MetaSendsEscapeSet && host.InRawMode) {
            // Noted first: a way out in between switches off what was
            // never switched on, which does no harm.
            host.MetaSendsEscapeSet = 1;
            WriteAll(host.Tty, MetaSendsEscapeOn);
        }
    }
    host.Decoder.Replies.clear();
}

void Decode(std::string_view bytes) {
    const int quiet = host.Decoder.Pending.empty() ? 0 : MillisecondsSince(host.LastBytes);
    for (const KeyEvent& event : terminal::DecodeKeys(host.Decoder, bytes, quiet)) {
        host.Events.push_back(event);
    }
    if (!host.Decoder.Replies.empty()) TakeReplies();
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
    RestoreTerminal(TypedKeys::Stay, WayOut::End);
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

// Part of a key, a report or a string has arrived and the rest has not.
bool ItemUnderway() {
    return !host.Decoder.Pending.empty() ||
           host.Decoder.Skipping != terminal::KeyDecoder::Skip::Nothing;
}

// Takes one byte from the terminal into the decoder; false when there is
// none to take.
bool ReadByte() {
    for (;;) {
        char byte;
        const ssize_t count = read(host.Tty, &byte, 1);
        if (count > 0) {
            Decode(std::string_view(&byte, 1));
            return true;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) return false;
        // The terminal has gone away: end as a hang-up would.
        EndAsHangUp();
        return false;
    }
}

// Reads no further than the end of the next key, one byte at a time: keys
// typed ahead stay in the terminal, where whatever reads it after the
// program (the shell) still finds them.
void ReadTerminal() {
    while (ReadByte()) {
        if (!host.Events.empty() && host.Decoder.Pending.empty()) return;
        if (!TerminalReadable(0)) return;
    }
}

// Reads what has arrived of the item underway, and no further.
void ReadRestOfItem() {
    while (ItemUnderway() && TerminalReadable(0) && ReadByte()) {
    }
}

// Start-up's questions are answered before the first frame where the
// terminal answers at once; keys typed meanwhile wait for the program.
void AwaitReplies() {
    const timespec asked = Now();
    while (!host.RepliesComplete && !host.HungUp) {
        const int left = ReplyWaitMilliseconds - MillisecondsSince(asked);
        if (left <= 0 || !TerminalReadable(left)) return;
        ReadTerminal();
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
    // The alternate screen, where the terminal has one, unless the last
    // screen is to stay when the program ends.
    const char* keepScreen = std::getenv("CALCULEX_KEEP_SCREEN");
    host.FullScreen = !host.Terminal.EnterFullScreen.empty() &&
                      !host.Terminal.LeaveFullScreen.empty() &&
                      !(keepScreen != nullptr && *keepScreen != '\0');
    host.GiveBack[0].Set(GiveBackText(false));
    host.GiveBack[1].Set(GiveBackText(true));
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
    WriteAll(host.Tty, TakeOverBytes() + Questions);
    AwaitReplies();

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
    PrepareFrame();
    FlushIfOld();
}

void HostBell() {
    host.IdleChecks = 0;
    Flush();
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
    if (wait == InputWait::Block) {
        terminal::BreakPauseChain(host.Pauses);
        Flush();
    } else {
        FlushIfOld();
    }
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
    Flush();
    // Asked again with nothing else done since: a loop waits on this, so
    // let it wait a little here rather than spin.
    const int timeout = host.IdleChecks++ > 0 ? IdleWaitMilliseconds : 0;
    if (TerminalTooSmall()) {
        // Keys wait unread until the terminal is large enough again.
        pollfd wake{host.WakePipe[0], POLLIN, 0};
        if (poll(&wake, 1, timeout) > 0) DrainWakePipe();
        return false;
    }
    if (!host.Events.empty()) return true;
    // A byte in the terminal's queue is taken for a key: it can only be
    // told by reading it, and a key read here would no longer stay for
    // whatever reads the terminal after the program.
    if (!ItemUnderway()) return TerminalReadable(timeout);
    // Part of something has arrived: the rest of it is read too (without
    // its start it is nothing for the next reader), and what it turns out
    // to be, or can still become, decides.
    if (TerminalReadable(terminal::PendingMayBeKey(host.Decoder) ? 0 : timeout)) ReadRestOfItem();
    SettleIfQuiet();
    if (!host.Events.empty()) return true;
    if (ItemUnderway()) return terminal::PendingMayBeKey(host.Decoder);
    return TerminalReadable(0);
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
        if (!host.InRawMode) return;
        if (TerminalTooSmall()) {
            TakeModes(host.Raw, RawModes);
        } else {
            TakeModes(waiting, WaitingModes);
        }
    };
    takeModes();
    // Bytes that came before the modes changed may hold a Ctrl-C as a byte:
    // take them as the console takes keys that arrive during a screen write.
    bool taken = false;
    const auto takeEarlierBytes = [&] {
        while (!host.HungUp && TerminalReadable(0)) ReadTerminal();
        if (host.HungUp) LetHangUpAct();
        taken = true;
    };
    if (!TerminalTooSmall()) takeEarlierBytes();
    // Only then is the screen that asks for the key shown: a key typed at
    // it comes while the modes of the wait are in force, and stays unread.
    Flush();
    bool pressed = false;
    while (!host.BreakSignalled) {
        const bool tooSmall = TerminalTooSmall();
        if (!tooSmall) {
            if (!taken) takeEarlierBytes();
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
    if (host.InRawMode) TakeModes(host.Raw, RawModes);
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
    Flush();
    if (milliseconds == 0) return;
    const timespec deadline =
        FromNanoseconds(terminal::NextPauseDeadline(host.Pauses, Nanoseconds(Now()), milliseconds));
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void HostKeepScreenOnFailure(bool on) {
    host.ScreenKeptOnFailure = on ? 1 : 0;
    // The handlers' buffer gets the rows of the screen as it stands.
    const TerminalHostState::PreparedFrame& prepared = host.Prepared[host.PreparedIndex];
    PublishPrepared(std::string_view(prepared.Bytes, prepared.Size), prepared.NoticeShown);
}

void HostExit(int code, std::string_view standardOutput) {
    // A run-time stop (the only end with a message) throws away the keys
    // typed and not read; a normal end leaves them for the shell.
    const bool stop = !standardOutput.empty();
    if (host.Tty >= 0 && host.InRawMode) {
        // The last frame, and what gives the terminal back, in one write.
        std::string bytes = TakeFrame();
        if (host.NoticeShown && !host.FullScreen)
            bytes.append(host.ClearNotice.Bytes, host.ClearNotice.Size);
        host.NoticeShown = 0;
        if (host.FullScreen) {
            // The shell's screen comes back as it was, and the stop's
            // message goes onto it below: below the last screen's rows
            // where they are kept, at an end other than a normal one.
            bytes.append(GiveBackBytes().Bytes, GiveBackBytes().Size);
            if (KeepsRows() && host.HaveImage && (code != 0 || stop))
                bytes += terminal::RenderScreenRows(host.Terminal, host.Last, host.Size.Columns);
            WriteAll(host.Tty, bytes);
            RestoreModes(stop ? TypedKeys::Discard : TypedKeys::Stay);
        } else {
            // The last screen stays. Text written after the end lands where
            // the program's cursor stood, in the colours the screen writes in.
            if (host.HaveImage && host.Picture.Known) {
                bytes += terminal::RenderCursorPlace(host.Terminal, host.Picture, host.Last);
                if (stop && StandardOutputIsTheTerminal()) {
                    bytes += terminal::LookChange(
                        host.Terminal, host.Picture.CurrentLook,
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
                WriteAll(host.Tty, GiveBackBytes().Bytes, GiveBackBytes().Size);
                WriteAll(STDOUT_FILENO, "\n");
                _exit(code);
            }
            RestoreTerminal(stop ? TypedKeys::Discard : TypedKeys::Stay);
        }
    }
    // A reader of standard output that has gone must not change the exit
    // code into a signal.
    signal(SIGPIPE, SIG_IGN);
    WriteAll(STDOUT_FILENO, standardOutput);
    _exit(code);
}

}  // namespace calculex::platform
