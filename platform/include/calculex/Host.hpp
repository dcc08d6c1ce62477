// SPDX-License-Identifier: MIT
#pragma once
// The host: what the console needs of the machine it runs on.
//
// Two libraries implement these functions: the real terminal host
// (calculex_terminal), which talks to the user's terminal, and the scripted
// host (calculex_scripted), which plays keys from a test script, keeps a
// virtual clock and records the screen. A program picks one at link time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calculex::platform {

// The size of the screen in character cells.
inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

// One character cell: a code page 437 character and a PC attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t Character = ' ';
    std::uint8_t Attribute = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Everything the user can see: the cells, and where the cursor stands
// (1-based) and whether it is shown; and the attribute that text written
// at the cursor takes (that of the run-time stop's message).
struct ScreenImage {
    Cell Cells[ScreenRows][ScreenColumns];
    std::uint8_t CursorColumn = 1;
    std::uint8_t CursorRow = 1;
    bool CursorVisible = true;
    std::uint8_t TextAttribute = 0x07;
};

// What the screen was like when the program started.
struct StartUpState {
    std::uint16_t TextMode = 3;           // as the console's GetTextMode reports it
    std::uint8_t AttributeUnderCursor = 0x07;
    std::uint8_t CursorColumn = 1;
    std::uint8_t CursorRow = 1;
};

// One keystroke as the PC keyboard gives it: a character code, or 0 with
// the key's scan code for keys without one; or a Ctrl-Break.
struct KeyEvent {
    std::uint8_t Character = 0;
    std::uint8_t ScanCode = 0;
    bool Break = false;
};

// How long a read of the keyboard may wait.
enum class InputWait {
    Block,  // wait until a key arrives
    Check,  // take only what has already arrived; never wait
};

// Takes over the screen and keyboard and reports their state. Called once,
// by the console's start-up, before anything else here.
StartUpState HostStartUp();

// Shows the image. Only what changed since the last call needs drawing. A
// host may gather what several calls show into one frame, drawn when the
// program next waits (pauses, reads or looks for a key) or ends, and a few
// milliseconds later at most while it goes on drawing without waiting.
void HostPresent(const ScreenImage& image);

// Sounds the bell.
void HostBell();

// A new text mode was set (the console has already cleared its screen).
void HostSetTextMode(std::uint16_t mode);

// Takes the next keyboard event. Returns false when wait is Check and
// nothing has arrived.
bool HostReadKey(KeyEvent& event, InputWait wait);

// True when a keyboard event has arrived and not yet been taken; takes
// nothing. A key left untaken at the end of the program stays for
// whatever reads the keyboard next. The console asks it whenever the
// program reads or looks for a key.
bool HostKeyWaiting();

// Waits, for as long as it takes and without using the processor, until a
// keyboard event has arrived, and takes nothing: the key that ends the wait
// stays for the next read, or for whatever reads the keyboard after the
// program. A Ctrl-Break is the exception, since it is no key to leave for
// anyone: it ends the wait, is taken, and the call returns true.
bool HostWaitForKey();

// Throws away every keystroke that has arrived and not yet been taken.
void HostDiscardKeys();

// Waits the given time. Consecutive pauses run against absolute deadlines,
// so that many short pauses add up to their sum and no more; a pause after
// the program has waited for or looked for a key (HostReadKey that waits,
// HostKeyWaiting) lasts its whole time from when it is asked.
void HostPause(std::uint16_t milliseconds);

// Whether what the screen shows stays to be read after an end other than
// HostExit(0, "") (another exit code, a run-time stop, an ending signal):
// where the host draws on a screen that goes with the program, the rows
// that show something are written where the user's own screen goes on.
// Off at start-up.
void HostKeepScreenOnFailure(bool on);

// Ends the program: restores the terminal as it was found, writes text to
// the standard output stream, and exits with the code. Does not return.
// Text for the standard output (a run-time stop's message) also throws
// away the keys typed and not read, so that none reaches the shell; after
// an end without text they stay.
[[noreturn]] void HostExit(int code, std::string_view standardOutput);

// The stop location of a code address, as the run-time stop message shows
// it: the address's offset in the program image.
std::uint32_t HostCodeLocation(const void* address);

}  // namespace calculex::platform

namespace calculex::platform {

// The text of the run-time stop: "Runtime error NNN at SSSS:OOOO." and a
// line end, with the code in three digits and the location as two groups
// of four upper-case hexadecimal digits.
std::string StopMessage(int code, std::uint32_t location);

// The same text in a buffer of its own, made without the heap (for the
// fault handler).
struct StopText {
    StopText(int code, std::uint32_t location);
    std::string_view View() const { return {Text, Length}; }
    char Text[40];
    std::size_t Length;
};

}  // namespace calculex::platform
