// SPDX-License-Identifier: MIT
// The signals that end a program (SIGTERM, SIGHUP, SIGINT, SIGQUIT), sent
// at a line prompt, while the banner slides in and right after the longest
// count is asked for: each ends the program by that signal, with nothing on
// standard output and the terminal as it was found (the same stty
// settings, the cursor shown, the colours reset).

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include "Harness.hpp"
#include "TerminalAsFound.hpp"

namespace calculex::e2e {
namespace {

constexpr int MenuPromptRow = 22;
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// SIGQUIT would leave a core file in the distribution folder, where the
// programs run; the programs inherit this limit.
class NoCoreFiles : public ::testing::Environment {
public:
    void SetUp() override {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
};
const auto* const noCoreFiles = ::testing::AddGlobalTestEnvironment(new NoCoreFiles);

void ExpectEndedBySignalWithTerminalAsFound(Session& session, int signalNumber) {
    session.Signal(signalNumber);
    const ProgramEnd end = session.WaitForEnd();
    EXPECT_EQ(end.Signal, signalNumber);
    EXPECT_EQ(end.StandardOutput, "");
    ExpectTerminalAsFound(session, end);
}

// The row of the menu prompt: after the five-row welcome block, the
// program's menu rows and one empty row.
int PromptRowOf(std::string_view program) {
    if (program == "matshow") return 14;
    if (program == "convshow") return 17;
    return MenuPromptRow;
}

Session StartAtMenu(const char* program) {
    Session session = Session::Start(Options{.Program = program, .WorkingDirectory = {}});
    EXPECT_TRUE(session.WaitForText(PromptRowOf(program), "Your choice please:"));
    return session;
}

TEST(Signals, AtALinePromptWithHalfALineTyped) {
    for (const int signalNumber : Signals) {
        SCOPED_TRACE(strsignal(signalNumber));
        Session session = StartAtMenu("funcshow");
        session.Type("1");
        ASSERT_TRUE(session.WaitForText(1, "inverse cosine:"));
        session.Type("0.2");
        ASSERT_TRUE(session.WaitForText(1, "inverse cosine: 0.2"));
        ExpectEndedBySignalWithTerminalAsFound(session, signalNumber);
    }
}

TEST(Signals, AtTheMenuOfEachProgram) {
    // funcshow's SIGTERM at the menu has a test of its own.
    for (const char* program : {"funcshow", "matshow", "convshow"}) {
        for (const int signalNumber : Signals) {
            if (std::string_view(program) == "funcshow" && signalNumber == SIGTERM) continue;
            SCOPED_TRACE(std::string(program) + ", " + strsignal(signalNumber));
            Session session = StartAtMenu(program);
            ExpectEndedBySignalWithTerminalAsFound(session, signalNumber);
        }
    }
}

TEST(Signals, WhileTheBannerSlidesIn) {
    for (const int signalNumber : Signals) {
        SCOPED_TRACE(strsignal(signalNumber));
        Session session = Session::Start(Options{.Program = "funcshow", .WorkingDirectory = {}});
        // The first letters are in but the banner has not reached its place:
        // the welcome line and the menu are not drawn yet.
        ASSERT_TRUE(session.WaitUntil([&] { return session.Row(5).find('H') != std::string::npos; }));
        ASSERT_EQ(session.Row(MenuPromptRow), "");
        ASSERT_EQ(session.Row(6), "");
        ExpectEndedBySignalWithTerminalAsFound(session, signalNumber);
    }
}

// The count of the primes up to the largest whole number answers within a
// millisecond, so no screen computes for long: the signal goes out with the
// line's end, to find the program reading, counting or writing.
TEST(Signals, RightAfterTheLongestCountIsAskedFor) {
    for (const int signalNumber : Signals) {
        SCOPED_TRACE(strsignal(signalNumber));
        Session session = StartAtMenu("funcshow");
        session.Type("5");
        ASSERT_TRUE(session.WaitForText(7, "Enter your choice please"));
        session.Type("2\r");
        ASSERT_TRUE(session.WaitForText(1, "starting point:"));
        session.Type("1\r");
        ASSERT_TRUE(session.WaitForText(2, "ending point:"));
        session.Type("2147483647\r");
        ExpectEndedBySignalWithTerminalAsFound(session, signalNumber);
    }
}

}  // namespace
}  // namespace calculex::e2e
