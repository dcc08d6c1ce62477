// SPDX-License-Identifier: MIT
// The scripted host: keys from a test script, a virtual clock, a recorded
// screen, and an end of program that the test observes.
//
// A program run with script::Run ends in one of two ways that the test
// sees: it exits (HostExit throws ProgramExit, caught by Run), or it waits
// for a key that the script does not hold (ScriptEnded, caught by Run).
// An arithmetic fault cannot unwind through its signal handler, so it ends
// the whole process with the stop code: tests of faults are death tests.

#include "calculex/ScriptedHost.hpp"

#include <unistd.h>

#include <deque>
#include <stdexcept>

#include "calculex/FaultStop.hpp"

namespace calculex::platform {

namespace {

struct ProgramExit {
    int code;
};
struct ScriptEnded {};

struct ScriptedKey {
    KeyEvent event;
    bool arrived;  // already there at the next check, ahead of the script
};

// A program that polls KeyPressed in a loop with nothing left to type is
// waiting for a key the script lacks.
constexpr int IdlePollLimit = 100000;

struct ScriptState {
    script::Options options;
    std::deque<ScriptedKey> keys;
    ScreenImage shown;
    std::string standardOutput;
    std::uint64_t elapsed = 0;
    std::vector<std::uint16_t> pauses;
    std::vector<std::uint16_t> textModes;
    int bells = 0;
    int idlePolls = 0;
    bool screenKeptOnFailure = false;
};

ScriptState scripted;

// The standard output stream of a program on a PC is the screen: the text
// lands at the cursor in the colours in force, as on a terminal.
void ShowOnScreen(std::string_view text) {
    auto& screen = scripted.shown;
    for (const char character : text) {
        if (character == '\n') {
            screen.CursorColumn = 1;
            if (screen.CursorRow == ScreenRows) {
                for (int row = 1; row < ScreenRows; ++row)
                    std::copy(std::begin(screen.Cells[row]), std::end(screen.Cells[row]),
                              screen.Cells[row - 1]);
                std::fill(std::begin(screen.Cells[ScreenRows - 1]),
                          std::end(screen.Cells[ScreenRows - 1]), Cell{});
            } else {
                ++screen.CursorRow;
            }
            continue;
        }
        if (screen.CursorColumn <= ScreenColumns) {
            screen.Cells[screen.CursorRow - 1][screen.CursorColumn - 1] =
                Cell{static_cast<std::uint8_t>(character), screen.TextAttribute};
            ++screen.CursorColumn;
        }
    }
}

void ExitFromFault(int code, std::string_view message) {
    // Death tests read standard error.
    (void)!write(STDOUT_FILENO, message.data(), message.size());
    (void)!write(STDERR_FILENO, message.data(), message.size());
    _exit(code);
}

}  // namespace

StartUpState HostStartUp() {
    InstallFaultStop(ExitFromFault);
    StartUpState found;
    found.TextMode = scripted.options.TextMode;
    found.AttributeUnderCursor = scripted.options.AttributeUnderCursor;
    return found;
}

void HostPresent(const ScreenImage& image) { scripted.shown = image; }

void HostBell() { ++scripted.bells; }

void HostSetTextMode(std::uint16_t mode) { scripted.textModes.push_back(mode); }

bool HostReadKey(KeyEvent& event, InputWait wait) {
    if (scripted.keys.empty()) {
        if (wait == InputWait::Check) return false;
        throw ScriptEnded{};
    }
    if (wait == InputWait::Check && !scripted.keys.front().arrived) return false;
    event = scripted.keys.front().event;
    scripted.keys.pop_front();
    scripted.idlePolls = 0;
    return true;
}

bool HostKeyWaiting() {
    if (!scripted.keys.empty()) return true;
    if (++scripted.idlePolls > IdlePollLimit) throw ScriptEnded{};
    return false;
}

bool HostWaitForKey() {
    if (scripted.keys.empty()) throw ScriptEnded{};
    if (scripted.keys.front().event.Break) {
        scripted.keys.pop_front();
        return true;
    }
    return false;
}

void HostDiscardKeys() {
    // Keys still in the script have not been typed yet.
}

void HostPause(std::uint16_t milliseconds) {
    scripted.elapsed += milliseconds;
    scripted.pauses.push_back(milliseconds);
}

void HostKeepScreenOnFailure(bool on) { scripted.screenKeptOnFailure = on; }

void HostExit(int code, std::string_view standardOutput) {
    scripted.standardOutput += standardOutput;
    ShowOnScreen(standardOutput);
    throw ProgramExit{code};
}

namespace script {

void Reset(const Options& options) {
    scripted = ScriptState{};
    scripted.options = options;
}

void Type(std::string_view keys) {
    for (const char key : keys)
        scripted.keys.push_back({KeyEvent{static_cast<std::uint8_t>(key), 0, false}, false});
}

void TypeLine(std::string_view line) {
    Type(line);
    Type("\r");
}

void PressExtended(std::uint8_t scanCode) {
    scripted.keys.push_back({KeyEvent{0, scanCode, false}, false});
}

void PressBreak() { scripted.keys.push_back({KeyEvent{0, 0, true}, false}); }

void PressBreakNow() { scripted.keys.push_front({KeyEvent{0, 0, true}, true}); }

Outcome Run(void (*startUp)(), void (*body)()) {
    Outcome outcome;
    const std::size_t before = scripted.standardOutput.size();
    try {
        startUp();
        body();
        outcome.Ended = true;
    } catch (const ProgramExit& exit) {
        outcome.Ended = true;
        outcome.ExitCode = exit.code;
    } catch (const ScriptEnded&) {
        outcome.Ended = false;
    }
    outcome.StandardOutput = scripted.standardOutput.substr(before);
    return outcome;
}

std::string Row(int row) {
    std::string text;
    if (row < 1 || row > ScreenRows) return text;
    for (const Cell& cell : scripted.shown.Cells[row - 1])
        text += static_cast<char>(cell.Character);
    return text;
}

std::string RowText(int row) {
    std::string text = Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= ScreenRows; ++row) rows.push_back(RowText(row));
    return rows;
}

std::uint8_t AttributeAt(int column, int row) {
    return scripted.shown.Cells[row - 1][column - 1].Attribute;
}

int CursorColumn() { return scripted.shown.CursorColumn; }
int CursorRow() { return scripted.shown.CursorRow; }
bool CursorVisible() { return scripted.shown.CursorVisible; }
std::uint64_t ElapsedMilliseconds() { return scripted.elapsed; }
const std::vector<std::uint16_t>& Pauses() { return scripted.pauses; }
const std::vector<std::uint16_t>& TextModesSet() { return scripted.textModes; }
int BellCount() { return scripted.bells; }
int KeysLeft() { return static_cast<int>(scripted.keys.size()); }
bool ScreenKeptOnFailure() { return scripted.screenKeptOnFailure; }

}  // namespace script

}  // namespace calculex::platform
