// SPDX-License-Identifier: MIT
// The --help and --version texts of the four programs.

#include "CommandLine.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "calculex/Version.hpp"

namespace calculex::command {

namespace {

// Answers --help and --version for the four programs and ends the process once one of them has
// been answered. Each program has one constant record of ready-made text blocks.
// AnswerHelpOrVersion scans the arguments, has TextsOf pick the record, and passes it to WriteHelp
// or WriteVersion, which set it into a frame common to all programs. The writers do not look at
// the outcome of their printing; the caller checks the stream once, after flushing it, and chooses
// the exit code from that.
struct Texts {
    const char* Name;     // in the distribution folder
    const char* Summary;  // what the program does
    const char* Keys;     // how it is used
    const char* Codes;    // the exit codes beyond 0
};

// The exit codes the three demos share, after the documentation file's.
#define CALCULEX_DEMO_CODES                       \
    "  106        a malformed number was typed\n" \
    "  200        division by zero\n"             \
    "  205        floating-point overflow\n"      \
    "  207        invalid floating-point operation\n"

// The four values are matched to the fields by position, and neighbouring literals join into one
// string, so only the commas separate the blocks. The shared codes follow the last literal without
// a comma and so become the tail of Codes. Dropping a comma between blocks would merge two fields
// and leave Codes null.
constexpr Texts FuncShowTexts{
    "funcshow",
    "The Calculex math kit demo: inverse cosine and sine, common logarithm,\n"
    "hypotenuse, prime numbers, antilogarithm, tangent, hyperbolic cosine,\n"
    "sine and tangent, and factorial, on an 80 by 25 colour text screen.\n",
    "At the menu one key chooses: 1 to 9, A and F the functions, T pages the\n"
    "instructions (korvo.doc, read from the current directory), Q quits.\n"
    "A screen asks for numbers: type one and press ENTER.\n",
    "  1          no terminal to run in\n"
    "  2          the documentation file korvo.doc is missing\n" CALCULEX_DEMO_CODES,
};

// The size 20 by 20 is plain text here, not derived from MaxMatrixSize, so a change of that
// capacity has to be repeated in this string.
constexpr Texts MatShowTexts{
    "matshow",
    "The Calculex matrix kit demo: adds, multiplies and transposes matrices\n"
    "of up to 20 by 20 cells, on an 80 by 25 colour text screen.\n",
    "At the menu one key chooses: 1 add, 2 multiply, 3 transpose, T pages the\n"
    "instructions (korvo2.doc, read from the current directory), Q quits.\n"
    "A screen asks for sizes and cells: type a number and press ENTER.\n",
    "  1          no terminal to run in\n"
    "  2          the documentation file korvo2.doc is missing\n" CALCULEX_DEMO_CODES,
};

constexpr Texts ConvShowTexts{
    "convshow",
    "The Calculex conversion kit demo: length, volume, force, pressure, power\n"
    "and temperature, on an 80 by 25 colour text screen.\n",
    "At the menu one key chooses: 1 to 6 the conversions, T pages the\n"
    "instructions (korvo3.doc, read from the current directory), Q quits.\n"
    "A screen asks for a number: type one and press ENTER.\n",
    "  1          no terminal to run in\n"
    "  2          the documentation file korvo3.doc is missing\n" CALCULEX_DEMO_CODES,
};

// Codes is written out in full, without the list the demos share, because the installer ends with
// a different set of codes.
constexpr Texts InstallTexts{
    "install",
    "The Calculex installer: copies the folder it is started from (the\n"
    "programs and their documentation files) into a new directory korvo on\n"
    "a drive you pick, on an 80 by 25 text screen.\n",
    "ENTER starts, a drive letter and ENTER install; Ctrl-C ends it at any\n"
    "prompt. Drives are folders: A: is /, C: your home directory, and the\n"
    "environment variable CALCULEX_DRIVES maps letters to other folders, as\n"
    "in CALCULEX_DRIVES='D=/mnt/usb'. An existing korvo is never overwritten.\n",
    "  1          no terminal to run in, or refused: korvo is already on the drive\n"
    "  3, 15      the starting folder or the drive's root has gone\n"
    "  4          incomplete: a file could not be copied or removed, the\n"
    "             starting folder could not be read, or korvo was removed\n"
    "  150-162    a device failure while changing directory\n"
    "  255        Ctrl-C\n",
};

// The reference stays valid for the whole run, since the records are constants at namespace scope.
const Texts& TextsOf(Program program) {
    switch (program) {
        case Program::FuncShow:
            return FuncShowTexts;
        case Program::MatShow:
            return MatShowTexts;
        case Program::ConvShow:
            return ConvShowTexts;
        // Leaves the switch for the return below it, which gives the function a value on every
        // path. With no default label, a compiler that checks enum switches can point out a
        // program added without a case.
        case Program::Install:
            break;
    }
    return InstallTexts;
}

// Where the texts send a user: the project's repository (the build's
// CALCULEX_HOME_PAGE), and its issue tracker for bug reports.
#ifndef CALCULEX_HOME_PAGE
#error "CALCULEX_HOME_PAGE names the project's home page"
#endif
// Must not end in a slash, because the help text appends /issues to it.
constexpr const char* HomePage = CALCULEX_HOME_PAGE;

// Both texts name the program by its installed command, calculex-NAME, as
// the manual pages do; the help text also gives the name it has in the
// distribution folder.
void WriteHelp(const Texts& texts) {
    // The eight arguments must keep the order of the eight %s. Summary, Keys and Codes are
    // inserted with no line break after them, so each block has to end with its own newline or the
    // next line of the frame would run on from it.
    std::printf(
        "Usage: calculex-%s [--help | --version]\n"
        "  or, in the program's own folder: ./%s [--help | --version]\n"
        "\n"
        "%s"
        "It draws on the terminal it runs in (/dev/tty, at least 80 columns by\n"
        "25 rows) and takes no options; arguments other than these two are\n"
        "ignored.\n"
        "\n"
        "%s"
        "\n"
        "Options:\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Exit status:\n"
        "  0          normal end\n"
        "%s"
        "A run-time stop writes \"Runtime error NNN at SSSS:OOOO.\" on standard\n"
        "output, NNN being the exit code. See calculex-%s(1).\n"
        "\n"
        "Report bugs to: <%s/issues>\n"
        "Calculex home page: <%s>\n",
        texts.Name, texts.Name, texts.Summary, texts.Keys, texts.Codes, texts.Name, HomePage,
        HomePage);
}

// The licence is stated rather than pointed to: an installed system keeps
// it under a name of its own (/usr/share/doc/calculex/copyright on Debian).
void WriteVersion(const Texts& texts) {
    std::printf(
        "calculex-%s (Calculex) %s\n"
        "Copyright (C) 2026 The Calculex developers\n"
        "License MIT (Expat): <https://spdx.org/licenses/MIT.html>\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        texts.Name, VersionText);
}

}  // namespace

// The scan starts at 1 because arguments[0] is by convention the program's name; with a count of 0
// or 1 it does nothing and returns.
void AnswerHelpOrVersion(Program program, int argumentCount, char** arguments) {
    for (int i = 1; i < argumentCount; ++i) {
        const std::string_view argument = arguments[i];
        const bool help = argument == "--help";
        // Only an exact match counts: -h or --help=x is passed over. For the arguments x --version
        // --help, x is skipped, --version is answered, and --help is never reached.
        if (!help && argument != "--version") continue;
        const Texts& texts = TextsOf(program);
        if (help) {
            WriteHelp(texts);
        } else {
            WriteVersion(texts);
        }
        // Output may still sit in the buffer, so a full disk or closed pipe can show up only at
        // the flush. The stream's error mark is tested as well, since it remembers a write that
        // failed earlier, during printf, even when the final flush succeeds.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "%s: cannot write the %s text: %s\n", texts.Name,
                         help ? "help" : "version", std::strerror(errno));
            std::exit(1);
        }
        // Ending here, inside the loop, is what makes the first match the only one answered.
        // std::exit runs the registered exit handlers but does not destroy the local objects of
        // the calling functions.
        std::exit(0);
    }
}

}  // namespace calculex::command
