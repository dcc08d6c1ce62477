// SPDX-License-Identifier: MIT
// A program that links the kits alone: what its arithmetic faults do with
// the headless stops, with the traps alone, and with neither.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "calculex/FloatingPoint.hpp"
#include "calculex/HeadlessStops.hpp"
#include "calculex/Host.hpp"
#include "calculex/MathKit.hpp"
#include "HostLongDouble.hpp"

namespace {

using namespace calculex::literals;

using calculex::Extended;

volatile Extended Big = 1E4000_X;
volatile Extended Zero = 0;
volatile int Whole = 7;
volatile int WholeZero = 0;

// In the death test's child: standard output goes where the death test
// reads (standard error), and a fault leaves no core file.
void ReadStandardOutput() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

#if defined(__x86_64__) || defined(__i386__) || defined(__s390x__)
// The fault itself, which the undefined-behaviour sanitizer would report
// first; only where the processor traps it (ARM's division gives 0).
#define CALCULEX_WHOLE_DIVISION_TRAPS 1
__attribute__((no_sanitize("undefined"))) void DivideWholeByZero() { Whole = Whole / WholeZero; }
#endif

struct Fault {
    const char* Name;
    void (*Raise)();
    int Code;
};

const Fault Faults[] = {
    {"overflow", [] { Big = Big * Big; }, 205},
    {"division by zero", [] { Big = Big / Zero; }, 200},
    {"invalid operation", [] { Big = Zero / Zero; }, 207},
#if CALCULEX_WHOLE_DIVISION_TRAPS
    {"integer division by zero", DivideWholeByZero, 200},
#endif
    {"a kit's overflow", [] { Big = calculex::mathkit::Power(10, 5000); }, 205},
};

TEST(HeadlessStops, EachFaultWritesTheStopOnStandardOutputAfterWhatWasPrinted) {
    for (const Fault& fault : Faults) {
        SCOPED_TRACE(fault.Name);
        const std::string expected = "^printed first\nRuntime error " + std::to_string(fault.Code) +
                                     " at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$";
        EXPECT_EXIT(
            {
                ReadStandardOutput();
                calculex::platform::StartHeadlessStops();
                std::printf("printed first\n");  // still buffered when the fault comes
                fault.Raise();
                std::printf("never printed\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(fault.Code), expected);
    }
}

TEST(HeadlessStops, WithoutThemTheArithmeticGivesInfinityAndNotANumber) {
    EXPECT_EXIT(
        {
            const Extended overflow = Big * Big;
            const Extended quotient = Big / Zero;
            const Extended invalid = Zero / Zero;
            std::exit(host::isinf(overflow) && host::isinf(quotient) && host::isnan(invalid) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HeadlessStops, TheTrapsAloneEndTheProgramWithTheSignal) {
    EXPECT_EXIT(
        {
            ReadStandardOutput();
            // No handler, as in a plain program (the address sanitizer has one).
            signal(SIGFPE, SIG_DFL);
            calculex::fp::EnableTraps();
            Big = Big * Big;
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGFPE), "");
}

}  // namespace

TEST(StopMessage, CodeInThreeDigitsAndLocationInTwoGroupsOfFourHexDigits) {
    struct Case {
        int Code;
        std::uint32_t Location;
        const char* Text;
    };
    const Case cases[] = {
        {200, 0x00018489, "Runtime error 200 at 0001:8489.\n"},
        {3, 0, "Runtime error 003 at 0000:0000.\n"},
        {255, 0xFFFFFFFF, "Runtime error 255 at FFFF:FFFF.\n"},
        {0x1CF, 0xABCDEF01, "Runtime error 207 at ABCD:EF01.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calculex::platform::StopText(c.Code, c.Location).View(), c.Text);
        EXPECT_EQ(calculex::platform::StopMessage(c.Code, c.Location), c.Text);
    }
}
