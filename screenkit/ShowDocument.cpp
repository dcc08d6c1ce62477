// SPDX-License-Identifier: MIT
// The instructions viewer: copies a documentation file to the screen line
// by line and stops at the end of every page until ENTER.
//
// File format: plain 8-bit text. A line ends at a carriage return, with one
// line feed directly after it skipped as part of the line end; a line feed
// anywhere else is an ordinary character. The file ends at its physical end
// or at the first Ctrl-Z. "&" is never shown; a line whose last character
// is "&" ends a page. The page test looks at the last character read, so an
// empty line after a page end ends a page again.

#include "calculex/Console.hpp"
#include "calculex/ScreenKit.hpp"
#include "calculex/TextFile.hpp"

namespace calculex::screenkit {

namespace {

constexpr int EndOfFile = -1;
constexpr int CtrlZ = 26;
constexpr int CarriageReturn = 13;
constexpr int LineFeed = 10;

// The file as the viewer reads it: ends at a Ctrl-Z, and a read failure
// stops the program.
class DocumentReader {
public:
    explicit DocumentReader(platform::TextFile& file) : file(file) {}

    int Peek() {
        if (!peeked) {
            next = Read();
            peeked = true;
        }
        return next;
    }

    int Take() {
        const int byte = Peek();
        if (byte != EndOfFile) peeked = false;
        return byte;
    }

private:
    int Read() {
        if (ended) return EndOfFile;
        int error = 0;
        const int byte = platform::ReadTextByte(file, error);
        if (error != 0) {
            platform::CloseTextFile(file);
            console::RunTimeStop(error);
        }
        if (byte == EndOfFile || byte == CtrlZ) {
            ended = true;
            return EndOfFile;
        }
        return byte;
    }

    platform::TextFile& file;
    bool ended = false;
    bool peeked = false;
    int next = EndOfFile;
};

}  // namespace

void ShowDocument(std::string name) {
    console::ClearScreen();
    platform::TextFile file;
    if (const int error = platform::OpenTextFile(name, file); error != 0) console::RunTimeStop(error);
    DocumentReader reader(file);
    int lastCharacter = EndOfFile;
    while (reader.Peek() != EndOfFile) {
        for (int byte = reader.Peek(); byte != EndOfFile && byte != CarriageReturn; byte = reader.Peek()) {
            reader.Take();
            lastCharacter = byte;
            if (byte != '&') console::WriteChar(static_cast<char>(byte));
        }
        if (reader.Take() == CarriageReturn && reader.Peek() == LineFeed) reader.Take();
        console::WriteLine();
        if (lastCharacter == '&') {
            console::WriteText("Press <ENTER> to continue");
            console::WaitForEnter();
            console::ClearScreen();
        }
    }
    platform::CloseTextFile(file);
}

}  // namespace calculex::screenkit
