// SPDX-License-Identifier: MIT
// Fuzz target: the line editor and the keyboard readers on random key
// streams, on the scripted host.
//
// The input is a list of reader calls and a stream of keys. The program
// makes the calls in turn (again and again) until the keys run out, a
// Ctrl-Break with the stop on ends it, or a few rounds have passed. A model
// of the editor, fed the same keys, says what every call must return: the
// line (at most 126 characters, then carriage return and line feed), the
// character of ReadLineChar, the key of ReadKey. After every call the
// cursor stands on the screen.
//
// Input layout: byte 0 flags (bit 0: break check on at the start), byte 1
// the number of calls n (mod 32), then n call bytes, then the keys: 0x00
// followed by s is the extended key with scan code s, or a Ctrl-Break when
// s is 0; every other byte is that key's character.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "calculex/Console.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/ScriptedHost.hpp"

using namespace calculex;
namespace script = calculex::platform::script;

namespace {

constexpr std::size_t LineLimit = 126;
constexpr int Rounds = 4;

struct Key {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    bool isBreak = false;
};

enum Call : std::uint8_t {
    WholeLine,     // take the line character by character through its line end
    LineChar,      // ReadLineChar
    Enter,         // WaitForEnter
    OneKey,        // ReadKey (both halves of an extended key)
    Pressed,       // KeyPressed
    Move,          // MoveCursor to a place given by the call byte
    Write,         // WriteText of a few characters
    ToggleBreak,   // SetBreakCheck the other way
    CallKinds
};

struct Run {
    std::vector<std::uint8_t> calls;
    std::deque<Key> keys;  // the model's copy of the keys not yet read
    bool breakCheck = true;
    bool bodyReturned = false;
    bool stoppedOnBreak = false;  // the model expects exit 255
    // The editor's buffer: the previous line beyond the current length.
    std::string buffer;
    std::size_t templateLength = 0;
} run;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "line editor: %s %s\n", what, detail.c_str());
    std::abort();
}

void CheckCursor() {
    const int column = console::CursorColumn();
    const int row = console::CursorRow();
    if (column < 1 || column > 80 || row < 1 || row > 25)
        Fail("cursor off the screen", std::to_string(column) + "," + std::to_string(row));
    if (script::CursorColumn() != column || script::CursorRow() != row) Fail("host cursor differs");
}

// The model takes the next key the program reads; keys the program has
// already taken from the host are exactly those the host no longer holds.
Key TakeModelKey() {
    if (run.keys.empty()) Fail("model ran out of keys");
    const Key key = run.keys.front();
    run.keys.pop_front();
    return key;
}

// Feeds the model the keys of one edited line; returns the line without
// its line end. Sets stoppedOnBreak if a Ctrl-Break ends the program.
std::string ModelLine() {
    std::size_t length = 0;
    for (;;) {
        const Key key = TakeModelKey();
        if (key.isBreak) {
            if (run.breakCheck) {
                run.stoppedOnBreak = true;
                return {};
            }
            continue;  // the code 3: ignored
        }
        if (key.character == 0) continue;  // extended: both halves ignored
        const unsigned code = key.character;
        if (code == 13) {
            run.templateLength = length;
            return run.buffer.substr(0, length);
        }
        auto bringBack = [&] {
            if (length < run.templateLength && length < LineLimit) {
                ++length;
                return true;
            }
            return false;
        };
        switch (code) {
            case 8:
            case 19:
                if (length > 0) --length;
                break;
            case 27:
            case 1:
                length = 0;
                break;
            case 4:
                bringBack();
                break;
            case 6:
                while (bringBack()) {
                }
                break;
            default:
                if (code >= 32 && length < LineLimit) {
                    if (run.buffer.size() <= length) run.buffer.resize(length + 1);
                    run.buffer[length++] = static_cast<char>(code);
                    run.templateLength = std::max(run.templateLength, length);
                }
        }
    }
}

void CheckKeysInStep() {
    if (static_cast<int>(run.keys.size()) != script::KeysLeft())
        Fail("keys read", std::to_string(run.keys.size()) + " left in the model, " +
                              std::to_string(script::KeysLeft()) + " in the host");
}

void DoWholeLine() {
    std::string line;
    for (;;) {
        const char character = console::TakeLineChar();
        if (character == '\r') break;
        line += character;
        if (line.size() > LineLimit) Fail("line longer than 126 characters");
    }
    if (console::TakeLineChar() != '\n') Fail("line end without its line feed");
    if (console::CursorColumn() != 1) Fail("cursor not at column 1 after the line");
    const std::string expected = ModelLine();
    if (line != expected) Fail("line", "\"" + line + "\" expected \"" + expected + "\"");
}

void DoLineChar() {
    const char character = console::ReadLineChar();
    const std::string first = ModelLine();
    char expected = first.empty() ? '\r' : first[0];
    if (first.empty()) ModelLine();  // the empty line's discarding runs through the next line
    if (character != expected) Fail("ReadLineChar", std::to_string(static_cast<unsigned char>(character)));
}

void DoOneKey() {
    const char character = console::ReadKey();
    const Key key = TakeModelKey();
    std::uint8_t expected = key.character;
    if (key.isBreak) {
        if (run.breakCheck) Fail("ReadKey returned on a Ctrl-Break with the stop on");
        expected = 3;
    }
    if (static_cast<std::uint8_t>(character) != expected) Fail("ReadKey", std::to_string(character));
    if (character == 0) {
        if (!console::KeyPressed()) Fail("second half of an extended key not waiting");
        const char second = console::ReadKey();
        if (static_cast<std::uint8_t>(second) != key.scanCode) Fail("second half", std::to_string(second));
    }
}

void Body() {
    for (int round = 0; round < Rounds; ++round) {
        for (std::size_t index = 0; index < run.calls.size(); ++index) {
            const std::uint8_t call = run.calls[index];
            const std::uint8_t parameter = call / CallKinds;
            switch (call % CallKinds) {
                case WholeLine:
                    DoWholeLine();
                    break;
                case LineChar:
                    DoLineChar();
                    break;
                case Enter:
                    console::WaitForEnter();
                    ModelLine();
                    break;
                case OneKey:
                    DoOneKey();
                    break;
                case Pressed:
                    if (console::KeyPressed() != !run.keys.empty()) Fail("KeyPressed");
                    break;
                case Move:
                    console::MoveCursor(static_cast<std::uint8_t>(80 - parameter % 3),
                                        static_cast<std::uint8_t>(1 + parameter % 25));
                    break;
                case Write:
                    console::WriteText(std::string(parameter % 4, 'x'));
                    break;
                case ToggleBreak:
                    run.breakCheck = !run.breakCheck;
                    console::SetBreakCheck(run.breakCheck);
                    break;
            }
            CheckKeysInStep();
            CheckCursor();
        }
    }
    run.bodyReturned = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    run = Run{};
    const bool breakCheck = (data[0] & 1) != 0;
    const std::size_t callCount = std::min<std::size_t>(data[1] % 32, size - 2);
    run.calls.assign(data + 2, data + 2 + callCount);

    script::Reset();
    for (std::size_t at = 2 + callCount; at < size; ++at) {
        if (data[at] == 0) {
            if (at + 1 == size) break;  // no key has the codes 0, 0
            const std::uint8_t scanCode = data[++at];
            if (scanCode == 0) {
                script::PressBreak();
                run.keys.push_back(Key{0, 0, true});
            } else {
                script::PressExtended(scanCode);
                run.keys.push_back(Key{0, scanCode, false});
            }
        } else {
            script::Type(std::string(1, static_cast<char>(data[at])));
            run.keys.push_back(Key{data[at], 0, false});
        }
    }

    run.breakCheck = breakCheck;
    static bool startBreakCheck;
    startBreakCheck = breakCheck;
    const auto outcome = script::Run(calculex::console::StartUp, +[] {
        console::SetBreakCheck(startBreakCheck);
        Body();
    });
    fp::ClearFlags();
    fp::SetControlWord(0x037F);

    if (outcome.Ended) {
        if (run.bodyReturned) {
            if (outcome.ExitCode != 0) Fail("exit code after the calls", std::to_string(outcome.ExitCode));
        } else if (outcome.ExitCode == 255) {
            // The program must have read a Ctrl-Break with the stop on; the
            // model finds it when it reads the keys up to where the host stopped.
            while (!run.stoppedOnBreak && static_cast<int>(run.keys.size()) > script::KeysLeft()) {
                const Key key = TakeModelKey();
                if (key.isBreak && run.breakCheck) run.stoppedOnBreak = true;
            }
            if (!run.stoppedOnBreak) Fail("exit 255 without a Ctrl-Break");
            if (console::CursorColumn() != 1) Fail("cursor not at column 1 after ^C");
        } else {
            Fail("exit code", std::to_string(outcome.ExitCode));
        }
    } else if (script::KeysLeft() != 0) {
        Fail("waiting for a key with keys left");
    }
    CheckCursor();
    return 0;
}
