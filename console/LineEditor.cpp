// SPDX-License-Identifier: MIT
// The line editor, and the line buffer the readers consume.
//
// A line is read key by key as ReadKey takes them and echoed at the cursor;
// the editor keeps the previous line beyond the current length, so that
// Ctrl-D and Ctrl-F can bring it back.

#include <algorithm>
#include <string>

#include "ConsoleInternals.hpp"
#include "calculex/Console.hpp"

namespace calculex::console {

using detail::EndOfWrite;
using detail::Put;

namespace {

// The longest line the editor takes.
constexpr std::size_t LineLimit = 126;

using detail::Backspace;
using detail::CarriageReturn;
using detail::LineFeed;

struct LineState {
    // The line buffer: the last typed line with its line end, and how far
    // the readers have consumed it.
    std::string typed;
    std::size_t position = 0;
    // The editor's own buffer. It keeps the previous line (and characters
    // just removed) beyond the current length, for Ctrl-D and Ctrl-F.
    std::string editBuffer;
    std::size_t templateLength = 0;
};

LineState line;

// Reads one line from the keyboard into the line buffer.
void EditLine() {
    std::string& buffer = line.editBuffer;
    std::size_t length = 0;
    auto echo = [](char character) {
        Put(character);
        EndOfWrite();
    };
    auto removeLast = [&] {
        --length;
        Put(Backspace);
        Put(' ');
        Put(Backspace);
        EndOfWrite();
    };
    auto bringBack = [&] {
        if (length < line.templateLength && length < LineLimit) {
            echo(buffer[length]);
            ++length;
            return true;
        }
        return false;
    };
    for (;;) {
        const char key = ReadKey();
        if (key == 0) {
            ReadKey();  // the second half of an extended key: cursor and function keys do nothing
            continue;
        }
        const auto code = static_cast<unsigned char>(key);
        switch (code) {
            case 13:
                Put(CarriageReturn);
                Put(LineFeed);
                EndOfWrite();
                line.templateLength = length;
                line.typed.assign(buffer, 0, length);
                line.typed += "\r\n";
                line.position = 0;
                return;
            case 8:   // Backspace
            case 19:  // Ctrl-S
                if (length > 0) removeLast();
                break;
            case 27:  // Esc
            case 1:   // Ctrl-A
                while (length > 0) removeLast();
                break;
            case 4:  // Ctrl-D
                bringBack();
                break;
            case 6:  // Ctrl-F
                while (bringBack()) {
                }
                break;
            default:
                if (code >= 32 && length < LineLimit) {
                    if (buffer.size() <= length) buffer.resize(length + 1);
                    buffer[length++] = key;
                    line.templateLength = std::max(line.templateLength, length);
                    echo(key);
                }
                break;  // Ctrl-Z and every other control code are ignored
        }
    }
}

}  // namespace

void detail::ResetLineInput() { line = LineState{}; }

char PeekLineChar() {
    if (line.position >= line.typed.size()) EditLine();
    return line.typed[line.position];
}

char TakeLineChar() {
    const char character = PeekLineChar();
    ++line.position;
    return character;
}

void DiscardLine() {
    while (TakeLineChar() != CarriageReturn) {
    }
    if (line.position < line.typed.size() && line.typed[line.position] == LineFeed) ++line.position;
}

char ReadLineChar() {
    const char character = TakeLineChar();
    DiscardLine();
    return character;
}

void WaitForEnter() { DiscardLine(); }

}  // namespace calculex::console
