// SPDX-License-Identifier: MIT
// The console: the cell screen, the keyboard queue and the run-time stop,
// over the host. The line editor and the line buffer are LineEditor.cpp.
//
// Every output operation puts its characters into the cell screen and then
// presents the screen to the host before it returns; with break check on it
// then looks for a Ctrl-Break that has arrived and acts on it.

#include "calculex/Console.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>

#include "ConsoleInternals.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/Host.hpp"

namespace calculex::console {

using detail::EndOfWrite;
using detail::Put;

namespace {

using platform::Cell;
using platform::InputWait;
using platform::KeyEvent;

constexpr char Bell = 7;
using detail::Backspace;
using detail::CarriageReturn;
using detail::LineFeed;

struct ConsoleState {
    platform::ScreenImage screen;
    std::uint8_t textAttribute = 0x07;
    std::uint8_t startUpAttribute = 0x07;
    std::uint16_t textMode = 3;
    bool breakCheck = true;
    bool pendingBreak = false;
    std::uint8_t pendingKeyCode = 0;
    // Keys that have arrived from the host and not yet been read, in order.
    std::deque<KeyEvent> typeAhead;
};

ConsoleState state;

void Present() {
    state.screen.TextAttribute = state.textAttribute;
    platform::HostPresent(state.screen);
}

void ScrollUp() {
    auto& cells = state.screen.Cells;
    // Row by row: indexing the row past the last one is out of bounds.
    for (int row = 1; row < ScreenRows; ++row) {
        std::copy(std::begin(cells[row]), std::end(cells[row]), std::begin(cells[row - 1]));
    }
    std::fill(std::begin(cells[ScreenRows - 1]), std::end(cells[ScreenRows - 1]),
              Cell{' ', state.textAttribute});
}

void NextRow() {
    if (state.screen.CursorRow == ScreenRows) {
        ScrollUp();
    } else {
        ++state.screen.CursorRow;
    }
}

// Takes every keyboard event that has already arrived into the queue. A
// Ctrl-Break marks a pending break while break check is on; otherwise it is
// an ordinary key with the code 3.
void Receive(const KeyEvent& event) {
    if (event.Break) {
        if (state.breakCheck) {
            state.pendingBreak = true;
        } else {
            state.typeAhead.push_back(KeyEvent{3, 0, false});
        }
        return;
    }
    state.typeAhead.push_back(event);
}

void ReceiveArrived() {
    KeyEvent event;
    while (platform::HostReadKey(event, InputWait::Check)) Receive(event);
}

[[noreturn]] void StopOnBreak() {
    state.typeAhead.clear();
    state.pendingKeyCode = 0;
    platform::HostDiscardKeys();
    Put('^');
    Put('C');
    Put(CarriageReturn);
    Put(LineFeed);
    Present();
    platform::HostExit(255, "");
}

void ActOnPendingBreak() {
    if (state.breakCheck) {
        ReceiveArrived();
        if (state.pendingBreak) StopOnBreak();
    }
}

bool IsAcceptedMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

}  // namespace

// ---- What the console's files share -----------------------------------------

void detail::Put(char character) {
    auto& screen = state.screen;
    switch (character) {
        case Bell:
            platform::HostBell();
            return;
        case Backspace:
            if (screen.CursorColumn > 1) --screen.CursorColumn;
            return;
        case LineFeed:
            NextRow();
            return;
        case CarriageReturn:
            screen.CursorColumn = 1;
            return;
        default:
            break;
    }
    screen.Cells[screen.CursorRow - 1][screen.CursorColumn - 1] =
        Cell{static_cast<std::uint8_t>(character), state.textAttribute};
    if (screen.CursorColumn == ScreenColumns) {
        screen.CursorColumn = 1;
        NextRow();
    } else {
        ++screen.CursorColumn;
    }
}

// Every screen write ends here.
void detail::EndOfWrite() {
    Present();
    ActOnPendingBreak();
}

// ---- Start-up ---------------------------------------------------------------

void StartUp() {
    state = ConsoleState{};
    detail::ResetLineInput();
    const platform::StartUpState found = platform::HostStartUp();
    state.textMode = found.TextMode;
    state.startUpAttribute = found.AttributeUnderCursor & 0x7F;
    state.textAttribute = state.startUpAttribute;
    for (auto& row : state.screen.Cells)
        std::fill(std::begin(row), std::end(row), Cell{' ', found.AttributeUnderCursor});
    state.screen.CursorColumn = found.CursorColumn;
    state.screen.CursorRow = found.CursorRow;
    // A graphics mode gives way to 80-column colour text.
    if (!IsAcceptedMode(static_cast<std::uint8_t>(found.TextMode & 0xFF))) SetTextMode(3);
    fp::EnableTraps();
}

// ---- Screen and colours -----------------------------------------------------

void ClearScreen() {
    for (auto& row : state.screen.Cells)
        std::fill(std::begin(row), std::end(row), Cell{' ', state.textAttribute});
    state.screen.CursorColumn = 1;
    state.screen.CursorRow = 1;
    EndOfWrite();
}

void MoveCursor(std::uint8_t column, std::uint8_t row) {
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
    state.screen.CursorColumn = column;
    state.screen.CursorRow = row;
    Present();
}

void ClearToLineEnd() {
    auto& row = state.screen.Cells[state.screen.CursorRow - 1];
    std::fill(&row[state.screen.CursorColumn - 1], std::end(row), Cell{' ', state.textAttribute});
    EndOfWrite();
}

void SetTextColor(std::uint8_t colour) {
    std::uint8_t attribute = state.textAttribute & 0x70;
    attribute |= colour & 0x0F;
    if (colour >= 16) attribute |= 0x80;
    state.textAttribute = attribute;
}

void SetTextBackground(std::uint8_t colour) {
    state.textAttribute =
        static_cast<std::uint8_t>((state.textAttribute & 0x8F) | ((colour & 0x07) << 4));
}

void SetHighIntensity() { state.textAttribute |= 0x08; }

void SetLowIntensity() { state.textAttribute &= static_cast<std::uint8_t>(~0x08); }

std::uint16_t GetTextMode() { return state.textMode; }

void SetTextMode(std::uint16_t mode) {
    std::uint8_t low = static_cast<std::uint8_t>(mode & 0xFF);
    if (!IsAcceptedMode(low)) low = 3;
    // This console has 25 rows in every mode, so the small-font flag never
    // stays set.
    state.textMode = low;
    for (auto& row : state.screen.Cells) std::fill(std::begin(row), std::end(row), Cell{' ', 0x07});
    state.screen.CursorColumn = 1;
    state.screen.CursorRow = 1;
    state.screen.CursorVisible = true;
    state.textAttribute = state.startUpAttribute;
    platform::HostSetTextMode(state.textMode);
    Present();
}

void Pause(std::uint16_t milliseconds) {
    if (milliseconds == 0) return;
    platform::HostPause(milliseconds);
}

void SetBreakCheck(bool on) { state.breakCheck = on; }

void SetCursorShape(std::uint8_t startLine, std::uint8_t /*endLine*/) {
    state.screen.CursorVisible = (startLine & 0x20) == 0;
    Present();
}

// ---- Keyboard and input -----------------------------------------------------

bool KeyPressed() {
    // The host is asked even when a key is known to wait: it learns that
    // the program looks for a key (an animation's pauses end there).
    const bool arrived = platform::HostKeyWaiting();
    return state.pendingKeyCode != 0 || !state.typeAhead.empty() || arrived;
}

void WaitForKeyPressed() {
    for (;;) {
        if (state.pendingKeyCode != 0 || !state.typeAhead.empty()) return;
        // The host is asked even when a key has arrived: a Ctrl-Break
        // ahead of it is a break, not a key.
        if (platform::HostWaitForKey()) {
            Receive(KeyEvent{0, 0, true});
            // Only the break is taken here, not the keys behind it.
            if (state.pendingBreak) StopOnBreak();
            continue;
        }
        if (KeyPressed()) return;
    }
}

bool BreakPending() {
    if (!state.breakCheck) return false;
    ReceiveArrived();
    return state.pendingBreak;
}

char ReadKey() {
    if (state.pendingKeyCode != 0) {
        const char code = static_cast<char>(state.pendingKeyCode);
        state.pendingKeyCode = 0;
        return code;
    }
    for (;;) {
        ActOnPendingBreak();
        if (state.typeAhead.empty()) {
            KeyEvent event;
            platform::HostReadKey(event, InputWait::Block);
            Receive(event);
            continue;
        }
        // A key typed ahead: the host still learns that the program reads
        // one (see KeyPressed).
        platform::HostKeyWaiting();
        const KeyEvent key = state.typeAhead.front();
        state.typeAhead.pop_front();
        if (key.Character == 0) {
            state.pendingKeyCode = key.ScanCode;
            return 0;
        }
        return static_cast<char>(key.Character);
    }
}

// ---- Output -----------------------------------------------------------------

void WriteText(std::string_view text, std::int16_t width) {
    for (auto blanks = static_cast<int>(width) - static_cast<int>(text.size()); blanks > 0;
         --blanks)
        Put(' ');
    for (const char character : text) Put(character);
    EndOfWrite();
}

void WriteChar(char character) {
    Put(character);
    EndOfWrite();
}

void WriteLine() {
    Put(CarriageReturn);
    Put(LineFeed);
    EndOfWrite();
}

// ---- End and stop -----------------------------------------------------------

void EndProgram(int code) {
    Present();
    platform::HostExit(code, "");
}

void KeepScreenOnFailure(bool on) { platform::HostKeepScreenOnFailure(on); }

void RunTimeStop(int code) {
    RunTimeStopAt(code, platform::HostCodeLocation(__builtin_return_address(0)));
}

void RunTimeStopAt(int code, std::uint32_t location) {
    Present();
    platform::HostExit(code, platform::StopMessage(code, location));
}

// ---- State ------------------------------------------------------------------

std::uint8_t TextAttribute() { return state.textAttribute; }
std::uint8_t CursorColumn() { return state.screen.CursorColumn; }
std::uint8_t CursorRow() { return state.screen.CursorRow; }
bool CursorVisible() { return state.screen.CursorVisible; }

}  // namespace calculex::console
