// SPDX-License-Identifier: MIT
// Fuzz target: a whole demo program on the scripted host, driven by random
// keys and lines.
//
// The program may only end the ways the system defines: exit code 0 (quit),
// 106 (a malformed number), 200, 205 or 207 (an arithmetic fault), or wait
// for a key the input does not hold. Anything else (another exit code, a
// fault of the sanitizers, a hang) is a finding.
//
// An arithmetic fault stops the program from inside its SIGFPE handler. The
// fuzz target installs its own way out there, which jumps back to the start
// of the input instead of ending the process: the handler is installed with
// SA_NODEFER and already leaves the floating-point unit clean, and the next
// input starts the console afresh. The frames jumped over are abandoned, so
// this target runs without leak detection (-detect_leaks=0); valgrind and
// the soak test look after leaks.
//
// Input layout: byte 0 picks the program (funcshow, matshow, convshow);
// then the keys: 0x00 followed by s is the extended key with scan code s, or
// a Ctrl-Break when s is 0; every other byte is that key's character. The
// programs read their documentation files from the distribution folder,
// which the target makes its working directory.

#include <limits.h>
#include <setjmp.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ConvShow.hpp"
#include "FuncShow.hpp"
#include "MatShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/FaultStop.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/ScriptedHost.hpp"

using namespace calculex;
namespace script = calculex::platform::script;

namespace {

sigjmp_buf faultReturn;
volatile int faultCode = 0;
void (*program)() = nullptr;

void ReturnFromFault(int code, std::string_view) {
    faultCode = code;
    siglongjmp(faultReturn, 1);
}

void Program() {
    platform::InstallFaultStop(ReturnFromFault);
    program();
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "demo: %s\n", what.c_str());
    std::abort();
}

}  // namespace

// The frames a fault stop jumps over leak by design: no leak report at the
// end either.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The distribution folder is dist/ at the top of the build tree, two
    // folders above this program's.
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) Fail("cannot find this program");
    std::string folder(self, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/'));
    folder += "/../../dist";
    if (chdir(folder.c_str()) != 0 || access("korvo.doc", R_OK) != 0)
        Fail("no documentation files in " + folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static void (*const programs[])() = {+[] { funcshow::Run(); }, +[] { matshow::Run(); },
                                         +[] { convshow::Run(); }};
    program = programs[data[0] % 3];

    script::Reset();
    for (std::size_t at = 1; at < size; ++at) {
        if (data[at] == 0) {
            if (at + 1 == size) break;  // no key has the codes 0, 0
            const std::uint8_t scanCode = data[++at];
            if (scanCode == 0) {
                script::PressBreak();
            } else {
                script::PressExtended(scanCode);
            }
        } else {
            script::Type(std::string(1, static_cast<char>(data[at])));
        }
    }

    faultCode = 0;
    if (sigsetjmp(faultReturn, 1) == 0) {
        const auto outcome = script::Run(calculex::console::StartUp, Program);
        fp::ClearFlags();
        fp::SetControlWord(0x037F);
        if (outcome.Ended) {
            switch (outcome.ExitCode) {
                case 0:
                    if (!outcome.StandardOutput.empty()) Fail("output on a normal end");
                    break;
                case 106:
                case 200:
                case 205:
                case 207:
                    if (outcome.StandardOutput.rfind("Runtime error " + std::to_string(outcome.ExitCode), 0) != 0)
                        Fail("stop without its message: " + outcome.StandardOutput);
                    break;
                default:
                    Fail("exit code " + std::to_string(outcome.ExitCode));
            }
        } else if (script::KeysLeft() != 0) {
            Fail("waiting for a key with keys left");
        }
    } else {
        fp::ClearFlags();
        fp::SetControlWord(0x037F);
        if (faultCode != 200 && faultCode != 205 && faultCode != 207)
            Fail("fault stop " + std::to_string(faultCode));
    }
    const int column = script::CursorColumn();
    const int row = script::CursorRow();
    if (column < 1 || column > 80 || row < 1 || row > 25) Fail("cursor off the screen");
    return 0;
}
