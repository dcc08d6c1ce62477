// SPDX-License-Identifier: MIT
// Names in the locale's character set (UTF-8 here) on the installer's
// screens: shown in the PC's character set, with "?" for what it lacks,
// and still opened and copied by their real names.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Harness.hpp"

namespace calculex::e2e {
namespace {

namespace fs = std::filesystem;

bool ScreenHas(const Session& session, std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
        if (session.Row(row) == text) return true;
    }
    return false;
}

TEST(InstallNames, ANameInAnyLanguageIsShownInThePcSetAndCopiedAsItIs) {
    TemporaryFolder temporary;
    const std::string root = fs::canonical(temporary.Path()).string();
    const std::string source = root + "/a/caf\xc3\xa9 \xc3\xbc";  // café ü
    fs::create_directories(source);
    fs::create_directories(root + "/c");
    fs::copy_file(DistributionFolder() + "/install", source + "/install");
    // ü, é written decomposed (e and a combining acute), the euro sign.
    const std::string names[] = {"\xc3\xbc-notes.txt", "e\xcc\x81t\xc3\xa9.txt",
                                 "\xe2\x82\xacuro.txt"};
    for (const std::string& name : names) std::ofstream(source + "/" + name) << name;

    Session session = Session::Start(Options{
        .Program = source + "/install",
        .WorkingDirectory = source,
        .Environment = {{"CALCULEX_DRIVES", "A=" + root + "/a;C=" + root + "/c"}},
    });
    ASSERT_TRUE(session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)"));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(2, "........"));
    EXPECT_EQ(session.Row(1), "Your disk is in drive A:\\caf\xc3\xa9 \xc3\xbc");
    ASSERT_TRUE(session.WaitForText(7, "( C  ):"));
    session.Type("C\r");
    ASSERT_TRUE(session.WaitUntil([&] { return ScreenHas(session, "Finished copying files."); },
                                  std::chrono::milliseconds(20000)));
    EXPECT_TRUE(ScreenHas(session, "\xc3\xbc-notes.txt"));     // ü-notes.txt
    EXPECT_TRUE(ScreenHas(session, "\xc3\xa9t\xc3\xa9.txt"));  // été.txt
    EXPECT_TRUE(ScreenHas(session, "?uro.txt"));
    session.Signal(SIGTERM);  // no need to wait out the last pause
    EXPECT_EQ(session.WaitForEnd().Signal, SIGTERM);
    for (const std::string& name : names) {
        std::ifstream copy(root + "/c/korvo/" + name);
        std::string contents;
        std::getline(copy, contents);
        EXPECT_EQ(contents, name);
    }
}

}  // namespace
}  // namespace calculex::e2e
