// SPDX-License-Identifier: MIT
#pragma once
// Control of the scripted host, for tests: type keys, run a program until it
// ends or waits for a key the script does not hold, then read the screen.
//
//   script::Reset();
//   script::Type("5");
//   script::TypeLine("7");
//   auto outcome = script::Run(console::StartUp, funcshow::Run);
//   EXPECT_EQ(script::Row(3), "7 is a prime.");
//
// Keys are delivered when the program reads the keyboard. Pauses cost no
// wall time: they advance a virtual clock and are recorded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculex/Host.hpp"

namespace calculex::platform::script {

struct Options {
    std::uint16_t TextMode = 3;           // the mode found at start-up
    std::uint8_t AttributeUnderCursor = 0x07;
};

// Forgets everything: keys, screen, clock, records.
void Reset(const Options& options = {});

// Queues each character as a keystroke ('\r' is Enter, '\x1b' Esc, '\b'
// Backspace; any byte is taken as its code page 437 code).
void Type(std::string_view keys);
// Queues the characters and then Enter.
void TypeLine(std::string_view line);
// Queues a key without a character code (0, then the scan code).
void PressExtended(std::uint8_t scanCode);
// Queues a Ctrl-Break, delivered in turn when the program reads the keyboard.
void PressBreak();
// A Ctrl-Break that has already arrived: seen at the very next keyboard check,
// ahead of the keys still queued.
void PressBreakNow();

// PC scan codes of keys without a character code.
namespace keys {
inline constexpr std::uint8_t F1 = 0x3B, F10 = 0x44, Home = 0x47, Up = 0x48, PageUp = 0x49,
                              Left = 0x4B, Right = 0x4D, End = 0x4F, Down = 0x50,
                              PageDown = 0x51, Insert = 0x52, Delete = 0x53;
}

struct Outcome {
    bool Ended = false;           // false: the program waited for a key the script lacks
    int ExitCode = 0;             // when Ended
    std::string StandardOutput;   // what the program wrote to the standard output stream
};

// Runs a program: startUp (the console's start-up, as before a program's
// first statement), then body, until the program ends or waits for a key
// that the script does not hold. A body that returns ends the program with
// exit code 0. Tests call it through Run(body) of the tests' support
// (ScriptedProgram.hpp), which passes the console's start-up.
Outcome Run(void (*startUp)(), void (*body)());

// The screen as last shown: a row's 80 characters (1-based), with or
// without the trailing blanks; the attribute of a cell; the cursor.
std::string Row(int row);
std::string RowText(int row);  // trailing blanks removed
std::vector<std::string> Rows();  // 25 rows, trailing blanks removed
std::uint8_t AttributeAt(int column, int row);
int CursorColumn();
int CursorRow();
bool CursorVisible();

// What the program asked of the host.
std::uint64_t ElapsedMilliseconds();            // sum of the pauses
const std::vector<std::uint16_t>& Pauses();     // each pause, in order
const std::vector<std::uint16_t>& TextModesSet();
int BellCount();
int KeysLeft();                                 // keys queued and not yet read
bool ScreenKeptOnFailure();                     // as HostKeepScreenOnFailure set it last

}  // namespace calculex::platform::script
