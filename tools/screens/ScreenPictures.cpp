// SPDX-License-Identifier: MIT
// The pictures of the programs' screens in the README: each program runs on
// the scripted host with a few keys until it waits for more, and its 80 by
// 25 cells (characters and PC attribute bytes) become an SVG picture in the
// PC's colours, blinking text blinking.
//
//   calculex_screens --write DIR   writes every picture into DIR
//   calculex_screens --check DIR   fails, naming them, when the pictures in
//                                  DIR differ from what the programs show

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage437.hpp"
#include "ConvShow.hpp"
#include "FuncShow.hpp"
#include "Installer.hpp"
#include "MatShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/Drives.hpp"
#include "calculex/ScriptedHost.hpp"

namespace {

namespace script = calculex::platform::script;

// Sizes are in SVG user units: 80 by 25 cells of 10 by 20 make a picture of 800 by 500. The text
// baseline and the cursor bar in Svg use fixed offsets that fit a height of 20, so a new height
// needs new offsets there too.
constexpr int CellWidth = 10;
constexpr int CellHeight = 20;

// The 16 colours of the PC's text palette.
constexpr const char* Palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// Prepare and Body are plain function pointers, so a lambda in the table below must not capture
// anything. Main calls Prepare itself, then hands Body to the scripted host.
struct Picture {
    const char* File;
    const char* Title;
    void (*Prepare)();  // queues the keys and sets up what the program finds
    void (*Body)();     // the program, from its first statement
};

// Works byte by byte, which UTF-8 allows: the bytes of a multi-byte character are all 0x80 or
// above and never match one of the three cases. Quotes pass through, so the result suits element
// text and not attribute values.
void Escape(std::ostringstream& out, std::string_view text) {
    for (const char character : text) {
        switch (character) {
            case '&':
                out << "&amp;";
                break;
            case '<':
                out << "&lt;";
                break;
            case '>':
                out << "&gt;";
                break;
            default:
                out << character;
        }
    }
}

// The screen as the scripted host last showed it, as an SVG document.
std::string Svg(const char* title) {
    // The check mode compares this text byte for byte with the stored file, so any change to the
    // markup, even in spacing, makes every stored picture stale until it is written again.
    std::ostringstream out;
    const int width = calculex::console::ScreenColumns * CellWidth;
    const int height = calculex::console::ScreenRows * CellHeight;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" role=\"img\">\n<title>";
    Escape(out, title);
    out << "</title>\n"
        << "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,Menlo,monospace;"
           "font-size:16.6px;white-space:pre}"
           ".blink{animation:blink 1.07s step-end infinite}"
           "@keyframes blink{50%{opacity:0}}</style>\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"" << Palette[0]
        << "\"/>\n";
    for (int row = 1; row <= calculex::console::ScreenRows; ++row) {
        const std::string characters = script::Row(row);
        const int top = (row - 1) * CellHeight;
        // Backgrounds, in runs of one colour.
        for (int column = 1; column <= calculex::console::ScreenColumns;) {
            // Bits 4 to 6 hold the background and bit 7 the blinking, hence the mask of 7.
            // Attribute 0x1E gives background 1, #0000aa, and foreground 14, #ffff55.
            const int background = (script::AttributeAt(column, row) >> 4) & 7;
            // The first pass compares the column with itself, so end moves at least one past it
            // and the outer loop advances. The bound is tested first, which keeps AttributeAt from
            // being asked for a column beyond the last.
            int end = column;
            while (end <= calculex::console::ScreenColumns &&
                   ((script::AttributeAt(end, row) >> 4) & 7) == background)
                ++end;
            // Black needs no rectangle of its own, as the full-size one drawn first already shows
            // it.
            if (background != 0) {
                out << "<rect x=\"" << (column - 1) * CellWidth << "\" y=\"" << top << "\" width=\""
                    << (end - column) * CellWidth << "\" height=\"" << CellHeight << "\" fill=\""
                    << Palette[background] << "\"/>\n";
            }
            column = end;
        }
        // Characters, in runs of one foreground colour and blink, each run
        // stretched to its cells so that any monospace font keeps the grid.
        for (int column = 1; column <= calculex::console::ScreenColumns;) {
            // 0x8F keeps the blink bit and the foreground and drops the background, so one run of
            // text may cross several backgrounds. The row's rectangles are already written and lie
            // beneath it.
            const std::uint8_t attribute = script::AttributeAt(column, row) & 0x8F;
            int end = column;
            while (end <= calculex::console::ScreenColumns &&
                   (script::AttributeAt(end, row) & 0x8F) == attribute)
                ++end;
            // The row holds one byte per cell, so column 1 is index 0.
            std::string run = characters.substr(column - 1, end - column);
            // Dropping leading blanks must move the start along with them. A run from column 5
            // holding two blanks, "Hi" and a blank ends with first at 7, so x is 60 and textLength
            // 20.
            int first = column;
            auto blank = [](char c) { return c == ' ' || c == '\0'; };
            while (!run.empty() && blank(run.front())) {
                run.erase(0, 1);
                ++first;
            }
            while (!run.empty() && blank(run.back())) run.pop_back();
            if (!run.empty()) {
                // The length is counted in code page bytes, one per cell, before the conversion
                // below, where a single character can take several UTF-8 bytes.
                out << "<text x=\"" << (first - 1) * CellWidth << "\" y=\"" << top + 15
                    << "\" textLength=\"" << run.size() * CellWidth
                    << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" << Palette[attribute & 0x0F]
                    << '"' << ((attribute & 0x80) != 0 ? " class=\"blink\"" : "") << '>';
                std::string text;
                for (const char code : run)
                    text += calculex::terminal::CodePage437Utf8(static_cast<std::uint8_t>(code));
                Escape(out, text);
                out << "</text>\n";
            }
            column = end;
        }
    }
    if (script::CursorVisible()) {
        const int column = script::CursorColumn(), row = script::CursorRow();
        // The bar is 2 high and starts 3 above the cell's lower edge: in row 1 it covers y 17 to
        // 19.
        out << "<rect x=\"" << (column - 1) * CellWidth << "\" y=\"" << row * CellHeight - 3
            << "\" width=\"" << CellWidth << "\" height=\"2\" fill=\""
            << Palette[script::AttributeAt(column, row) & 0x0F] << "\" class=\"blink\"/>\n";
    }
    out << "</svg>\n";
    return out.str();
}

// The installer's drives: folders of a temporary one, with fixed free space.
std::string drivesFolder;

void PrepareDrives() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/calculex-screens-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::exit(2);
    drivesFolder = std::filesystem::canonical(pattern).string();
    std::string table;
    // Builds entries of the form letter=folder, each closed by a semicolon. B is left out.
    for (const char* letter : {"A", "C", "D", "E"}) {
        std::filesystem::create_directories(drivesFolder + "/" + letter);
        table += std::string(letter) + "=" + drivesFolder + "/" + letter + ";";
    }
    setenv("CALCULEX_DRIVES", table.c_str(), 1);
    // Fixed figures keep the picture independent of the free space on the machine that draws it.
    // The first is 40 MiB and the last 700 MiB.
    calculex::platform::OverrideDriveFreeBytes(3, 41'943'040);
    calculex::platform::OverrideDriveFreeBytes(4, 1'457'664);
    calculex::platform::OverrideDriveFreeBytes(5, 734'003'200);
    // The program starts from inside folder A. Main moves back to its own folder after the run.
    if (chdir((drivesFolder + "/A").c_str()) != 0) std::exit(2);
    script::Type("\r\r");  // past the banner and the source folder
}

const Picture Pictures[] = {
    {"funcshow-welcome.svg", "funcshow: the welcome screen and the main menu", [] {},
     calculex::funcshow::Run},
    {"funcshow-hypotenuse.svg", "funcshow: the hypotenuse of 3 and 4",
     [] {
         script::Type("4");
         script::TypeLine("3");
         script::TypeLine("4");
     },
     calculex::funcshow::Run},
    {"matshow-welcome.svg", "matshow: the welcome screen and the main menu", [] {},
     calculex::matshow::Run},
    {"matshow-transpose.svg", "matshow: a 2 by 2 matrix transposed",
     [] {
         // After the menu key, 2 is the size and 1 to 4 are the elements.
         script::Type("3");
         for (const char* line : {"2", "1", "2", "3", "4"}) script::TypeLine(line);
     },
     calculex::matshow::Run},
    {"convshow-welcome.svg", "convshow: the welcome screen and the main menu", [] {},
     calculex::convshow::Run},
    {"convshow-temperature.svg", "convshow: 212 degrees Fahrenheit in Celsius",
     [] {
         // The picture should show 100, from (212 - 32) * 5 / 9.
         script::Type("6");
         script::TypeLine("212");
     },
     calculex::convshow::Run},
    {"install-drives.svg", "install: the drive list and the drive prompt", PrepareDrives,
     calculex::installer::Run},
};

// A file that cannot be opened reads as an empty string, which never equals a picture, so a
// missing one counts as stale.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

int main(int argumentCount, char** arguments) {
    // With any other number of arguments the mode stays empty and the usage text follows, so
    // arguments[2] is read only when it exists.
    const std::string mode = argumentCount == 3 ? arguments[1] : "";
    if (mode != "--write" && mode != "--check") {
        std::fprintf(stderr, "usage: %s --write DIR | --check DIR\n", arguments[0]);
        return 2;
    }
    // Both paths are fixed before the loop, because a Prepare may change the working directory.
    const std::filesystem::path folder = std::filesystem::absolute(arguments[2]);
    const std::filesystem::path start = std::filesystem::current_path();
    int stale = 0;
    for (const Picture& picture : Pictures) {
        // The order matters: clear the host, queue the keys, run the program, then let Svg read
        // the screen it left.
        script::Reset();
        picture.Prepare();
        const script::Outcome outcome = script::Run(calculex::console::StartUp, picture.Body);
        std::filesystem::current_path(start);
        // A program that ended did not stop at the prompt the picture is meant to show, so nothing
        // is drawn from it.
        if (outcome.Ended) {
            std::fprintf(stderr, "%s: the program ended (exit code %d) instead of waiting\n",
                         picture.File, outcome.ExitCode);
            return 2;
        }
        const std::string svg = Svg(picture.Title);
        const std::filesystem::path path = folder / picture.File;
        if (mode == "--write") {
            std::filesystem::create_directories(folder);
            // The temporary stream closes at the end of this statement. Binary mode here and in
            // Read keeps the line ends equal for the comparison.
            std::ofstream(path, std::ios::binary) << svg;
        } else if (Read(path) != svg) {
            std::fprintf(stderr, "%s no longer shows what the program shows\n", path.c_str());
            // The loop goes on, so one run names every stale picture.
            ++stale;
        }
    }
    if (!drivesFolder.empty()) std::filesystem::remove_all(drivesFolder);
    // Only a check can raise the count. Exit code 1 means stale pictures, 2 that the job could not
    // be done.
    if (stale > 0) {
        std::fprintf(stderr,
                     "%d picture(s) out of date: cmake --build BUILD --target screen-pictures "
                     "writes them anew\n",
                     stale);
        return 1;
    }
    return 0;
}
