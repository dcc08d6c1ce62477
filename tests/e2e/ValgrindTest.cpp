// SPDX-License-Identifier: MIT
// Each program runs one short scenario under valgrind's memcheck in a
// pseudo-terminal: no invalid read or write, no use of uninitialised
// values, no leak (definitely or indirectly lost) at the end.
//
// valgrind keeps the x87 unit's exceptions masked, so nothing here may
// depend on an arithmetic fault stopping the program. Skipped when
// valgrind is not installed, and in a build with the address sanitizer,
// which valgrind cannot run.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Harness.hpp"

namespace calculex::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto Slow = 60000ms;

bool HaveValgrind() { return std::system("valgrind --version > /dev/null 2>&1") == 0; }

std::string ReadFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class UnderValgrind : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the programs are built with the address sanitizer";
#endif
        if (CrossBuilt()) GTEST_SKIP() << "the programs are built for another machine";
        if (!HaveValgrind()) GTEST_SKIP() << "valgrind is not installed";
        folder = fs::canonical(temporary.Path()).string();
    }

    // Starts the program under memcheck through a small script, since the
    // harness starts a program without arguments.
    Session Start(const std::string& program, const std::string& workingDirectory) {
        log = folder + "/memcheck.log";
        const std::string script = folder + "/under-valgrind";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "exec valgrind -q --error-exitcode=99 --leak-check=full "
                                 "--errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect "
                                 "--log-file='"
                              << log << "' '" << program << "'\n";
        chmod(script.c_str(), 0755);
        return Session::Start(Options{.Program = script, .WorkingDirectory = workingDirectory});
    }

    void ExpectCleanEnd(Session& session, int exitCode) {
        const ProgramEnd end = session.WaitForEnd(Slow);
        ASSERT_FALSE(end.TimedOut);
        EXPECT_EQ(end.ExitCode, exitCode) << ReadFile(log);
        EXPECT_TRUE(fs::exists(log)) << "valgrind did not run";
        EXPECT_EQ(ReadFile(log), "");
        EXPECT_EQ(end.SettingsAfter, session.SettingsBefore());
    }

    static std::string Dist(const std::string& name) { return DistributionFolder() + "/" + name; }

    TemporaryFolder temporary;
    std::string folder;
    std::string log;
};

TEST_F(UnderValgrind, FuncShowAScreenTheViewerAndQuit) {
    Session session = Start(Dist("funcshow"), DistributionFolder());
    ASSERT_TRUE(session.WaitForText(22, "Your choice please:", Slow));
    session.Type("4");
    ASSERT_TRUE(session.WaitForText(1, "side adjacent", Slow));
    session.Type("3\r4\r");
    ASSERT_TRUE(session.WaitForText(4, "Press <ENTER> to continue...", Slow));
    EXPECT_EQ(session.Row(3), "Hypotenuse of 3.00000 and 4.00000 = 5.00000");
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(22, "Your choice please:", Slow));
    session.Type("5");
    ASSERT_TRUE(session.WaitForText(7, "Enter your choice please", Slow));
    session.Type("2\r1\r1000\r");
    ASSERT_TRUE(session.WaitForText(3, "There are 168 primes between 1 and 1000", Slow));
    session.Type("n\rq\r");
    ASSERT_TRUE(session.WaitForText(22, "Your choice please:", Slow));
    session.Type("t");
    ASSERT_TRUE(session.WaitUntil([&] {
        for (int row = 1; row <= 25; ++row)
            if (session.Row(row) == "Press <ENTER> to continue") return true;
        return false;
    }, Slow));
    session.Type("\r");
    session.Pump(500ms);
    session.Type("\x1b");  // Esc at the next page, whatever it holds
    session.Pump(200ms);
    // Enough ENTERs for the rest of the document, then quit.
    for (int page = 0; page < 20; ++page) session.Type("\r");
    ASSERT_TRUE(session.WaitForText(22, "Your choice please:", Slow));
    session.Type("q");
    ExpectCleanEnd(session, 0);
}

TEST_F(UnderValgrind, MatShowATranspositionAndQuit) {
    Session session = Start(Dist("matshow"), DistributionFolder());
    ASSERT_TRUE(session.WaitForText(14, "Your choice please:", Slow));
    session.Type("3");
    ASSERT_TRUE(session.WaitForText(4, "3 - 3 x 3 & 3 x 3", Slow));
    session.Type("2\r1\r2\r3\r4\r");
    ASSERT_TRUE(session.WaitForText(14, "Press <ENTER> to continue...", Slow));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(14, "Your choice please:", Slow));
    session.Type("q");
    ExpectCleanEnd(session, 0);
}

TEST_F(UnderValgrind, ConvShowATemperatureAndQuit) {
    Session session = Start(Dist("convshow"), DistributionFolder());
    ASSERT_TRUE(session.WaitForText(17, "Your choice please:", Slow));
    session.Type("6");
    ASSERT_TRUE(session.WaitForText(1, "Enter a temperature in deg F:", Slow));
    session.Type("212\r");
    ASSERT_TRUE(session.WaitForText(4, "Press <ENTER> to continue...", Slow));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(17, "Your choice please:", Slow));
    session.Type("Q");
    ExpectCleanEnd(session, 0);
}

TEST_F(UnderValgrind, InstallAWholeRun) {
    // A: the distribution, C: the target.
    const std::string source = folder + "/a";
    fs::create_directories(source);
    fs::create_directories(folder + "/c");
    for (const auto& entry : fs::directory_iterator(DistributionFolder())) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), source + "/" + entry.path().filename().string());
    }
    setenv("CALCULEX_DRIVES", ("A=" + source + ";C=" + folder + "/c;D=").c_str(), 1);
    Session session = Start(source + "/install", source);
    unsetenv("CALCULEX_DRIVES");
    ASSERT_TRUE(session.WaitForText(9, "Press <ENTER> to start installation", Slow));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(7, "( C  ):", Slow));
    session.Type("C\r");
    ExpectCleanEnd(session, 0);
    EXPECT_TRUE(fs::exists(folder + "/c/korvo/korvo.doc"));
}

}  // namespace
}  // namespace calculex::e2e
