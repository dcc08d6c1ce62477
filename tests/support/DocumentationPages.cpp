// SPDX-License-Identifier: MIT
#include "DocumentationPages.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScriptedProgram.hpp"

namespace calculex::testing {

namespace script = platform::script;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does, so callers check
// for emptiness. Binary mode keeps the carriage returns as they stand.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

std::vector<Page> ReadDocumentPages(const std::string& path) {
    const std::string text = ReadFile(path);
    std::vector<Page> pages(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // A last line without a line end still counts: it runs to the end of the text, and start
        // then lands past it, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // An "&" ends the page only as the last character of a line: "abc&" adds the line "abc"
        // and opens a new page.
        const bool pageEnd = !line.empty() && line.back() == '&';
        if (pageEnd) line.pop_back();
        pages.back().push_back(line);
        if (pageEnd) pages.emplace_back();
        start = end + 2;
    }
    // A closing mark opens one page too many, and an empty file leaves the first page empty;
    // neither counts as a page.
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

void ExpectDocumentPagesFit(void (*run)(), const std::string& path, int menuPromptRow) {
    const std::string text = ReadFile(path);
    ASSERT_FALSE(text.empty()) << path;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare line feed at " << at;
        }
    }
    ASSERT_TRUE(text.ends_with("&\r\n")) << "the last page must wait for ENTER";

    const auto pages = ReadDocumentPages(path);
    ASSERT_GE(pages.size(), 2u);
    // The pages are already in memory, so a relative path has been used before the folder changes.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(path).parent_path());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const Page& lines = pages[page];
        ASSERT_LE(lines.size(), 24u);
        ASSERT_FALSE(lines.front().empty()) << "an empty first row would end the page at once";
        script::Reset();
        script::Type("T");
        // Each empty line ends one page, so two of them leave the third on the screen. The input
        // is then used up and the run stays at the prompt.
        for (std::size_t ended = 0; ended < page; ++ended) script::TypeLine("");
        EXPECT_FALSE(script::Run(run).Ended);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            EXPECT_LT(lines[row].size(), 80u);
            EXPECT_EQ(lines[row].find('&'), std::string::npos) << "an \"&\" inside a line is never shown";
            EXPECT_EQ(script::RowText(static_cast<int>(row) + 1), lines[row]);
        }
        // A full page of 24 lines puts the prompt on row 25, the last one.
        const int promptRow = static_cast<int>(lines.size()) + 1;
        EXPECT_EQ(script::RowText(promptRow), "Press <ENTER> to continue");
        EXPECT_EQ(script::CursorRow(), promptRow);
    }
    script::Reset();
    script::Type("T");
    for (std::size_t page = 0; page < pages.size(); ++page) script::TypeLine("");
    EXPECT_FALSE(script::Run(run).Ended);
    EXPECT_EQ(script::RowText(menuPromptRow), "         Your choice please:");
    std::filesystem::current_path(saved);
}

}  // namespace calculex::testing
