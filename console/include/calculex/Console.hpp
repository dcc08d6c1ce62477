// SPDX-License-Identifier: MIT
#pragma once
// The console: an 80 by 25 text screen written at a cursor in the current
// colours, a keyboard read one keystroke or one edited line at a time, and
// the run-time stop that ends a program with a numbered message.
//
// There is one console per program. A program calls StartUp first, before
// anything else of the console, and it lasts until the program ends.
// Characters are code page 437 codes held in a char.
//
// The console draws on the user's terminal (/dev/tty, at least 80 by 25
// cells) and reads its keyboard; without a terminal StartUp ends the
// program with exit code 1. Standard output carries only the message of a
// run-time stop. StartUp also switches on the floating-point traps with
// their stop: from then on a division by zero, overflow or invalid
// operation anywhere in the program (the kits' arithmetic too) ends it with
// "Runtime error 200", "205" or "207" and that exit code, the terminal
// given back as it was found. A program without a terminal has the same
// stops through platform::StartHeadlessStops (calculex/HeadlessStops.hpp).

#include <cstdint>
#include <string_view>

namespace calculex::console {

// The screen's size in cells.
inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

// Run-time stop codes that the programs can meet; each is also the exit code.
namespace stop {
inline constexpr int FileNotFound = 2;         // a file to open does not exist
inline constexpr int PathNotFound = 3;         // a directory to change to does not exist
inline constexpr int InvalidDrive = 15;        // a drive cannot be made the current one
inline constexpr int DeviceFailureBase = 150;  // 150 plus the device error number
inline constexpr int InvalidNumber = 106;      // a malformed typed number
inline constexpr int DivisionByZero = 200;     // real or integer
inline constexpr int Overflow = 205;           // floating-point overflow
inline constexpr int InvalidOperation = 207;   // invalid floating-point operation
}  // namespace stop

// ---- Start-up -------------------------------------------------------------

// Takes over the host's screen and keyboard and sets the console state as a
// program finds it: the screen as it is, the attribute of the cell under the
// cursor (without blink) as the colours, break check on, an empty line, and
// the floating-point traps on with their stops (200, 205, 207). Ends the
// program with exit code 1 and a message on standard error when there is
// no terminal.
void StartUp();

// ---- Screen and colours ---------------------------------------------------

// Blanks every cell in the current colours and moves the cursor to 1, 1.
void ClearScreen();
// Moves the cursor; a column outside 1..80 or a row outside 1..25 leaves it.
void MoveCursor(std::uint8_t column, std::uint8_t row);
// Blanks the cursor's row from the cursor to column 80; the cursor stays.
void ClearToLineEnd();
// The foreground colour 0 to 15; 16 and above: colour mod 16, blinking.
void SetTextColor(std::uint8_t colour);
// The background colour, colour mod 8; foreground and blink stay.
void SetTextBackground(std::uint8_t colour);
// Sets the intensity bit (bit 3) of the current colours.
void SetHighIntensity();
// Clears the intensity bit (bit 3) of the current colours.
void SetLowIntensity();
// The text mode in force: the start-up mode (3 on a terminal) or the one set.
std::uint16_t GetTextMode();
// Sets a text mode: clears the screen, shows the cursor, start-up colours.
void SetTextMode(std::uint16_t mode);
// Waits that many milliseconds; keys typed meanwhile stay queued.
void Pause(std::uint16_t milliseconds);
// Whether Ctrl-Break (Ctrl-C) ends the program (on) or is a key, code 3 (off).
void SetBreakCheck(bool on);

// The cursor's shape as the PC video service takes it: bit 5 of the start
// line hides the cursor.
void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
// The normal shape of the cursor in the text mode in force.
inline constexpr std::uint8_t NormalCursorStart = 6;
inline constexpr std::uint8_t NormalCursorEnd = 7;

// ---- Keyboard and input ---------------------------------------------------

// True when a key is waiting; takes nothing and does not wait.
bool KeyPressed();
// Waits until KeyPressed is true, taking nothing, without using the
// processor meanwhile. With break check on, a Ctrl-Break that arrives while
// it waits is acted on at once ("^C", exit code 255); with it off, it is
// the key 3.
void WaitForKeyPressed();
// True when a Ctrl-Break has arrived with break check on and waits to be
// acted on at the next key read or screen write. Takes the keys that have
// arrived into the type-ahead queue; acts on nothing, so that a caller can
// finish what must not be cut short first.
bool BreakPending();
// Waits for one key, without echo; keys without a character give 0, then
// their scan code.
char ReadKey();
// The first character of the next typed line (13 for an empty one, after a
// second line); the rest of the line is discarded.
char ReadLineChar();
// Reads one typed line and throws it away.
void WaitForEnter();

// ---- Output ---------------------------------------------------------------

// Writes the text at the cursor, with blanks in front up to width.
void WriteText(std::string_view text, std::int16_t width = 0);
// Writes one character at the cursor (7 bell, 8, 10 and 13 move the cursor).
void WriteChar(char character);
// Ends the line: the cursor to column 1 of the next row, scrolling on row 25.
void WriteLine();

// ---- End and stop ---------------------------------------------------------

// Ends the program normally with the exit code; nothing more is written.
[[noreturn]] void EndProgram(int code);

// With on, what the screen shows when the program ends other than with
// EndProgram(0) (with another exit code, a run-time stop, Ctrl-Break, or a
// signal that ends it) stays to be read after the end: on a terminal whose
// alternate screen goes with the program, its rows that show something are
// written on the terminal's own screen at the cursor there, in their
// colours, and what the shell writes next comes below them (a run-time
// stop's message first). Off at start-up.
void KeepScreenOnFailure(bool on);

// Writes "Runtime error NNN at SSSS:OOOO." and ends the program with the
// code as its exit code. The location is that of the caller.
[[noreturn]] void RunTimeStop(int code);
// The same with a location given by the caller.
[[noreturn]] void RunTimeStopAt(int code, std::uint32_t location);

// ---- The line buffer, for the readers -------------------------------------
// The readers consume the last typed line from its front; the line ends in
// a carriage return and a line feed. When the line is used up, the next
// character needed makes the line editor read a new one.

// The character at the front of the line, without taking it.
char PeekLineChar();
// Takes the character at the front of the line.
char TakeLineChar();
// Discards the rest of the line through its line end.
void DiscardLine();

// ---- State, for the screen kit and for tests ------------------------------

// The current colours as a PC attribute byte (bits 0-3 foreground,
// 4-6 background, 7 blink).
std::uint8_t TextAttribute();
// The cursor's column, 1 to 80.
std::uint8_t CursorColumn();
// The cursor's row, 1 to 25.
std::uint8_t CursorRow();
// Whether the cursor is shown.
bool CursorVisible();

}  // namespace calculex::console
