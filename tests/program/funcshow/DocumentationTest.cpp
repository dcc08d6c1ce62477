// funcshow's documentation, paged from the main menu: every page of the file
// fits the screen with the viewer's prompt on the row after it, and the
// last page ends with the prompt so that it stays until ENTER.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuncShow.hpp"
#include "calculex/ScriptedHost.hpp"

namespace calculex::funcshow {
namespace {

namespace script = platform::script;

// The file's pages as lists of lines, each line without its page mark;
// the file uses carriage return and line feed as line ends.
std::vector<std::vector<std::string>> ReadPages(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::vector<std::string>> pages(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const bool pageEnd = !line.empty() && line.back() == '&';
        if (pageEnd) line.pop_back();
        pages.back().push_back(line);
        if (pageEnd) pages.emplace_back();
        start = end + 2;
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

class FuncShowDocumentation : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(chdir(CALCULEX_DIST_DIR), 0); }
};

TEST_F(FuncShowDocumentation, EveryPageFitsTheScreenWithItsPrompt) {
    const auto pages = ReadPages(std::string(CALCULEX_DIST_DIR) + "/korvo.doc");
    ASSERT_GE(pages.size(), 2u);
    // Only the line end of each line, and no line that would wrap.
    const std::string all = [&] {
        std::ifstream file(std::string(CALCULEX_DIST_DIR) + "/korvo.doc", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(file), {}};
    }();
    for (std::size_t at = 0; at < all.size(); ++at) {
        if (all[at] == '\n') {
            ASSERT_TRUE(at > 0 && all[at - 1] == '\r') << "bare line feed at " << at;
        }
    }
    ASSERT_EQ(all.substr(all.size() - 3), "&\r\n") << "the last page must wait for ENTER";

    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const auto& lines = pages[page];
        ASSERT_LE(lines.size(), 24u);
        ASSERT_FALSE(lines.front().empty()) << "an empty first row would end the page at once";
        script::Reset();
        script::Type("T");
        for (std::size_t ended = 0; ended < page; ++ended) script::TypeLine("");
        const script::Outcome outcome = script::Run(funcshow::Run);
        ASSERT_FALSE(outcome.Ended);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            ASSERT_LT(lines[row].size(), 80u);
            EXPECT_EQ(script::RowText(static_cast<int>(row) + 1), lines[row]);
        }
        const int promptRow = static_cast<int>(lines.size()) + 1;
        EXPECT_EQ(script::RowText(promptRow), "Press <ENTER> to continue");
        EXPECT_EQ(script::CursorRow(), promptRow);
    }
}

// Every function of the kit has its page, and each page names its menu key.
TEST_F(FuncShowDocumentation, EveryMenuEntryHasItsPage) {
    const auto pages = ReadPages(std::string(CALCULEX_DIST_DIR) + "/korvo.doc");
    const char* const titles[] = {"1 - ARC COSINE",
                                  "2 - ARC SINE",
                                  "3 - LOG BASE TEN",
                                  "4 - HYPOTENUSE",
                                  "5 - FIND PRIME NUMBERS",
                                  "6 - INVERSE LOGARITHM",
                                  "7 - TANGENT",
                                  "8, 9, A - HYPERBOLIC FUNCTIONS",
                                  "F - FACTORIAL"};
    for (const char* title : titles) {
        bool found = false;
        for (const auto& page : pages) found = found || page.front().rfind(title, 0) == 0;
        EXPECT_TRUE(found) << title;
    }
}

TEST_F(FuncShowDocumentation, EnterAfterTheLastPageReturnsToTheMenu) {
    const auto pages = ReadPages(std::string(CALCULEX_DIST_DIR) + "/korvo.doc");
    script::Reset();
    script::Type("t");
    for (std::size_t page = 0; page < pages.size(); ++page) script::TypeLine("");
    const script::Outcome outcome = script::Run(funcshow::Run);
    EXPECT_FALSE(outcome.Ended);
    EXPECT_EQ(script::RowText(22), "         Your choice please:");
}

}  // namespace
}  // namespace calculex::funcshow
