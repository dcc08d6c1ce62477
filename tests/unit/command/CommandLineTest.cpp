// SPDX-License-Identifier: MIT
// --help and --version of the four programs: the text on standard output
// and exit code 0 without a terminal, 1 when the text cannot be written,
// and every other argument left for the program to ignore.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.hpp"

namespace {

using calculex::command::AnswerHelpOrVersion;
using calculex::command::Program;

// Runs in a death test's child, whose standard error the test reads.
void Answer(Program program, std::vector<std::string> arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    AnswerHelpOrVersion(program, static_cast<int>(arguments.size()), pointers.data());
}

// Only what the program writes on standard output reaches the death test,
// which reads standard error.
void StandardOutputToStandardError() {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDERR_FILENO);
}

struct Case {
    Program Which;
    const char* Name;
    const char* Codes;  // a line of its exit codes
};

const Case Cases[] = {
    {Program::FuncShow, "funcshow", "2          the documentation file korvo.doc is missing"},
    {Program::MatShow, "matshow", "2          the documentation file korvo2.doc is missing"},
    {Program::ConvShow, "convshow", "2          the documentation file korvo3.doc is missing"},
    {Program::Install, "install", "255        Ctrl-C"},
};

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithExitCodeZero) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = c.Name;
        EXPECT_EXIT(
            {
                StandardOutputToStandardError();
                Answer(c.Which, {name, "--version"});
            },
            ::testing::ExitedWithCode(0),
            "^calculex-" + name +
                " \\(Calculex\\) [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright \\(C\\) .*\nLicense MIT .*\n"
                ".*free software.*\nThere is NO WARRANTY, to the extent permitted by law\\.\n$");
        EXPECT_EXIT(
            {
                StandardOutputToStandardError();
                Answer(c.Which, {name, "--help"});
            },
            ::testing::ExitedWithCode(0),
            "^Usage: calculex-" + name +
                " \\[--help \\| --version\\]\n(.*\n)*Exit status:\n  0 .*\n(.*\n)*  " +
                std::string(c.Codes) +
                "\n(.*\n)*Report bugs to: <https?://.+/issues>\nCalculex home page: <https?://.+>\n$");
    }
}

TEST(CommandLine, TheFirstOfTheTwoCountsAndOtherArgumentsAreIgnored) {
    EXPECT_EXIT(
        {
            StandardOutputToStandardError();
            Answer(Program::FuncShow, {"funcshow", "x", "-h", "--version", "--help"});
        },
        ::testing::ExitedWithCode(0), "^calculex-funcshow \\(Calculex\\)");
    // Nothing to answer: the program goes on.
    Answer(Program::FuncShow, {"funcshow"});
    Answer(Program::Install, {"install", "--", "-help", "--versions", "help"});
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenExitsWithOne) {
    EXPECT_EXIT(
        {
            const int full = open("/dev/full", O_WRONLY);
            if (full < 0) std::exit(1);  // the same outcome without the device
            dup2(full, STDOUT_FILENO);
            Answer(Program::MatShow, {"matshow", "--help"});
        },
        ::testing::ExitedWithCode(1), "matshow: cannot write the help text");
}

}  // namespace
