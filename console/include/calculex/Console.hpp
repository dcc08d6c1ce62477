#pragma once
// The console: an 80 by 25 text screen written at a cursor in the current
// colours, a keyboard read one keystroke or one edited line at a time, and
// the run-time stop that ends a program with a numbered message.
//
// There is one console per program. It starts before the program's first
// statement (StartUp, called by the program's main, or in tests by the
// program runner of the tests' support) and lasts until the program ends.
// Characters are code page 437 codes held in a char.

#include <cstdint>
#include <string_view>

namespace calculex::console {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

// Run-time stop codes that the programs can meet.
namespace stop {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int InvalidDrive = 15;
inline constexpr int DeviceFailureBase = 150;  // 150 plus the device error number
inline constexpr int InvalidNumber = 106;
inline constexpr int DivisionByZero = 200;
inline constexpr int Overflow = 205;
inline constexpr int InvalidOperation = 207;
}  // namespace stop

// ---- Start-up -------------------------------------------------------------

// Takes over the host's screen and keyboard and sets the console state as a
// program finds it: the screen as it is, the attribute of the cell under the
// cursor (without blink) as the colours, break check on, an empty line, and
// the floating-point traps on.
void StartUp();

// ---- Screen and colours ---------------------------------------------------

void ClearScreen();
void MoveCursor(std::uint8_t column, std::uint8_t row);  // ignored outside 1..80, 1..25
void ClearToLineEnd();
void SetTextColor(std::uint8_t colour);       // 16 and above: colour mod 16, blinking
void SetTextBackground(std::uint8_t colour);  // colour mod 8
void SetHighIntensity();
void SetLowIntensity();
std::uint16_t GetTextMode();
void SetTextMode(std::uint16_t mode);
void Pause(std::uint16_t milliseconds);
void SetBreakCheck(bool on);

// The cursor's shape as the PC video service takes it: bit 5 of the start
// line hides the cursor.
void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
// The normal shape of the cursor in the text mode in force.
inline constexpr std::uint8_t NormalCursorStart = 6;
inline constexpr std::uint8_t NormalCursorEnd = 7;

// ---- Keyboard and input ---------------------------------------------------

bool KeyPressed();
char ReadKey();
char ReadLineChar();
void WaitForEnter();

// ---- Output ---------------------------------------------------------------

void WriteText(std::string_view text, std::int16_t width = 0);
void WriteChar(char character);
void WriteLine();

// ---- End and stop ---------------------------------------------------------

// Ends the program normally with the exit code; nothing more is written.
[[noreturn]] void EndProgram(int code);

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

std::uint8_t TextAttribute();
std::uint8_t CursorColumn();
std::uint8_t CursorRow();
bool CursorVisible();

}  // namespace calculex::console
