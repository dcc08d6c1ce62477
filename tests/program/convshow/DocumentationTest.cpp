// SPDX-License-Identifier: MIT
// convshow's documentation, paged from the main menu.

#include <gtest/gtest.h>

#include "ConvShow.hpp"
#include "DocumentationPages.hpp"

namespace calculex::convshow {
namespace {

TEST(ConvShowDocumentation, EveryPageFitsTheScreenWithItsPromptAndEnterReturnsToTheMenu) {
    testing::ExpectDocumentPagesFit(convshow::Run, CALCULEX_DIST_DIR "/korvo3.doc", 17);
}

}  // namespace
}  // namespace calculex::convshow
