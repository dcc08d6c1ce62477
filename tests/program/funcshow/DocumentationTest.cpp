// SPDX-License-Identifier: MIT
// funcshow's documentation, paged from the main menu.

#include <gtest/gtest.h>

#include "DocumentationPages.hpp"
#include "FuncShow.hpp"

namespace calculex::funcshow {
namespace {

TEST(FuncShowDocumentation, EveryPageFitsTheScreenWithItsPromptAndEnterReturnsToTheMenu) {
    testing::ExpectDocumentPagesFit(funcshow::Run, CALCULEX_DIST_DIR "/korvo.doc", 22);
}

// Every function of the kit has its page, and each page names its menu key.
TEST(FuncShowDocumentation, EveryMenuEntryHasItsPage) {
    const auto pages = testing::ReadDocumentPages(CALCULEX_DIST_DIR "/korvo.doc");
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

}  // namespace
}  // namespace calculex::funcshow
