// SPDX-License-Identifier: MIT
#pragma once
// Helpers shared by the tests.

#include <gtest/gtest.h>

#include <string_view>

namespace calculex::testing {

// Runs in a death-test child: switches the floating-point traps and the
// fault stop on, as a program runs, with a way out that writes the stop
// message to standard error (where death tests look) and exits with the code.
void EnableFaultStops();

}  // namespace calculex::testing

// Expects statement to stop the program with the run-time error code.
#define EXPECT_RUNTIME_STOP(statement, code)                                          \
    EXPECT_EXIT(                                                                      \
        {                                                                             \
            ::calculex::testing::EnableFaultStops();                                  \
            statement;                                                                \
        },                                                                            \
        ::testing::ExitedWithCode(code), "Runtime error " #code " at [0-9A-F]{4}:[0-9A-F]{4}\\.")
