// SPDX-License-Identifier: MIT
// The soak test: each demo program on the scripted host, through many
// passes of its menu, each pass one screen (every row in turn, the viewer
// and an unlisted key among them) and back to the menu. After every pass
// the whole menu screen must be there again; after a warm-up the memory in
// use (malloc's count of bytes in use, and the resident set) must stay
// flat to the end.
//
//   calculex_soak [passes]     (10000 by default)
//
// Each pass is one run of the program on the scripted host: start-up, the
// welcome screen, the screen's keys, the menu again, then the script runs
// out and the run is abandoned where it waits, as a test does. Exit code 0
// when every program passed, 1 otherwise; the figures go to standard output.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ConvShow.hpp"
#include "FuncShow.hpp"
#include "MatShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/ScriptedHost.hpp"

using namespace calculex;
namespace script = calculex::platform::script;

namespace {

constexpr int WarmUpPasses = 500;
// Growth beyond this after the warm-up is taken as a leak: far less than
// one lost screen image per hundred passes.
constexpr long GrowthLimitBytes = 64 * 1024;

struct Program {
    const char* Name;
    void (*Run)();
    int PromptRow;
    std::vector<std::string> Passes;  // the keys of each kind of pass
};

std::string Items(int count) {
    std::string keys;
    for (int item = 1; item <= count; ++item) keys += std::to_string(item) + "\r";
    return keys;
}

std::vector<Program> Programs() {
    const std::string viewer = "t" + std::string(40, '\r');
    return {
        {"funcshow", +[] { funcshow::Run(); }, 22,
         {"10.5\r\r", "2-0.5\r\r", "31000\r\r", "43\r4\r\r", "51\r7\rn\r2\r1\r1000\rn\rq\r",
          "60.5\r2\r\r", "71\r\r", "81\r\r", "9-1\r\r", "A1\r\r", "a100\r\r", "F10\r\r", "f0\r\r",
          "T" + std::string(40, '\r'), "x", "\x1b", std::string("\0\x3b", 2)}},
        {"matshow", +[] { matshow::Run(); }, 14,
         {"12\r" + Items(8) + "\r", "22\r" + Items(8) + "\r", "32\r" + Items(4) + "\r",
          "11\r" + Items(2) + "\r", "33\r" + Items(9) + "\r", viewer, "4"}},
        {"convshow", +[] { convshow::Run(); }, 17,
         {"11\r\r", "22\r\r", "3100000\r\r", "42\r\r", "51\r\r", "6212\r\r", "698.6\r\r", viewer, "7"}},
    };
}

long BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// One pass: a fresh run on the keys; it must end waiting at the menu.
bool Pass(const Program& program, const std::string& keys, const std::vector<std::string>& menu, int number) {
    script::Reset();
    for (std::size_t at = 0; at < keys.size(); ++at) {
        if (keys[at] == '\0' && at + 1 < keys.size()) {
            script::PressExtended(static_cast<std::uint8_t>(keys[++at]));  // "\0" and a scan code
        } else {
            script::Type(keys.substr(at, 1));
        }
    }
    const script::Outcome outcome = script::Run(calculex::console::StartUp, program.Run);
    fp::ClearFlags();
    fp::SetControlWord(0x037F);
    if (outcome.Ended) {
        std::printf("%s: pass %d ended with exit code %d: %s\n", program.Name, number, outcome.ExitCode,
                    outcome.StandardOutput.c_str());
        return false;
    }
    if (script::KeysLeft() != 0 || (!menu.empty() && script::Rows() != menu)) {
        std::printf("%s: pass %d does not end at the menu:\n", program.Name, number);
        for (const std::string& row : script::Rows()) std::printf("  |%s\n", row.c_str());
        return false;
    }
    return true;
}

bool Soak(const Program& program, int passes) {
    // The menu as it stands after start-up, checked against its fixed rows.
    if (!Pass(program, "", {}, 0)) return false;
    const std::vector<std::string> menu = script::Rows();
    if (menu[4] != "         H A L V E R N O O K" || menu[program.PromptRow - 1] != "         Your choice please:") {
        std::printf("%s: the menu screen is not as expected\n", program.Name);
        return false;
    }
    long inUseAfterWarmUp = 0, residentAfterWarmUp = 0, inUsePeak = 0;
    for (int number = 1; number <= passes; ++number) {
        const std::string& keys = program.Passes[static_cast<std::size_t>(number) % program.Passes.size()];
        if (!Pass(program, keys, menu, number)) return false;
        if (number == WarmUpPasses) {
            inUseAfterWarmUp = BytesInUse();
            residentAfterWarmUp = ResidentBytes();
        }
        if (number > WarmUpPasses) inUsePeak = std::max(inUsePeak, BytesInUse());
    }
    const long inUse = BytesInUse();
    const long resident = ResidentBytes();
    std::printf("%s: %d passes, the menu after each; after %d passes: %ld bytes in use, %ld resident; "
                "at the end: %ld in use (%+ld, peak %ld), %ld resident (%+ld)\n",
                program.Name, passes, WarmUpPasses, inUseAfterWarmUp, residentAfterWarmUp, inUse,
                inUse - inUseAfterWarmUp, inUsePeak, resident, resident - residentAfterWarmUp);
    if (inUse - inUseAfterWarmUp > GrowthLimitBytes || resident - residentAfterWarmUp > 4 * GrowthLimitBytes) {
        std::printf("%s: memory grows\n", program.Name);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (passes <= WarmUpPasses) {
        std::fprintf(stderr, "usage: calculex_soak [passes, more than %d]\n", WarmUpPasses);
        return 2;
    }
    // The programs read their documentation files from the current folder.
    if (chdir(CALCULEX_DIST_DIR) != 0) {
        std::perror(CALCULEX_DIST_DIR);
        return 2;
    }
    bool passed = true;
    for (const Program& program : Programs()) passed = Soak(program, passes) && passed;
    std::printf(passed ? "soak passed\n" : "soak FAILED\n");
    return passed ? 0 : 1;
}
