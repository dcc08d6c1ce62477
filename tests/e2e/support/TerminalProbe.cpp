// SPDX-License-Identifier: MIT
// A small program on the real terminal host, for the host's end-to-end
// tests: it shows the key codes it reads, one key a line, and acts on a few
// letters: "q" ends normally, "s" stops with run-time error 2, "z" divides
// by zero, "c" colours the next lines, "h" hides the cursor, "b" switches
// break check off, "w" waits until a key is pressed and reports it, "p"
// pauses for two seconds, "g" writes every code page 437 glyph outside
// ASCII but for the four control codes the console acts on (7, 8, 10, 13).

#include <cstdio>

#include "calculex/Console.hpp"
#include "calculex/Extended.hpp"

using namespace calculex::console;

namespace {

void WriteCode(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", code);
    WriteText(text);
}

}  // namespace

int main() {
    StartUp();
    WriteText("probe ready");
    WriteLine();
    volatile calculex::Extended zero = 0;
    for (;;) {
        const char key = ReadKey();
        const auto code = static_cast<unsigned char>(key);
        // Settings first, so that a test that sees the key's line can rely
        // on them.
        switch (key) {
            case 'c':
                SetTextBackground(1);
                SetTextColor(14 + 128);
                break;
            case 'h':
                SetCursorShape(0x20, 0);
                break;
            case 'b':
                SetBreakCheck(false);
                break;
            default:
                break;
        }
        WriteText("key ");
        if (code == 0) {
            WriteText("0:");
            WriteCode(static_cast<unsigned char>(ReadKey()));
        } else {
            WriteCode(code);
        }
        WriteLine();
        switch (key) {
            case 'q':
                EndProgram(0);
            case 's':
                RunTimeStop(2);
            case 'z': {
                volatile calculex::Extended one = 1;
                volatile calculex::Extended result = one / zero;
                WriteCode(static_cast<int>(calculex::Extended(result)));
                break;
            }
            case 'w':
                while (!KeyPressed()) {
                }
                WriteText("pressed");
                WriteLine();
                break;
            case 'p':
                Pause(2000);
                WriteText("paused");
                WriteLine();
                break;
            case 'g':
                for (int glyph = 1; glyph < 256; ++glyph) {
                    if (glyph == 7 || glyph == 8 || glyph == 10 || glyph == 13) continue;
                    if (glyph >= 32 && glyph < 127) continue;
                    WriteChar(static_cast<char>(glyph));
                }
                WriteLine();
                WriteText("glyphs written");
                WriteLine();
                break;
            default:
                break;
        }
    }
}
