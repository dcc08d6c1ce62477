// SPDX-License-Identifier: MIT
// Fuzz target: the documentation viewer on random files, on the scripted
// host.
//
// The input is the file. The viewer must show it and return after exactly
// as many "Press <ENTER> to continue" prompts as the file has page ends (a
// line end whose last character read so far is "&"; nothing from the first
// Ctrl-Z on counts), given one ENTER more than that; the cursor stays on the
// screen; after a last page that ends with a prompt the screen is clear.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calculex/Console.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/ScreenKit.hpp"
#include "calculex/ScriptedHost.hpp"

using namespace calculex;
namespace script = calculex::platform::script;

namespace {

std::string documentPath;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "viewer: %s\n", what.c_str());
    std::abort();
}

struct Expected {
    int prompts = 0;
    bool endsWithPrompt = false;
};

// The page ends of the file, read as the viewer's file format says.
Expected PageEnds(std::string_view file) {
    if (const auto stop = file.find('\x1a'); stop != std::string_view::npos) file = file.substr(0, stop);
    Expected expected;
    int last = -1;
    std::size_t at = 0;
    while (at < file.size()) {
        while (at < file.size() && file[at] != '\r') last = static_cast<unsigned char>(file[at++]);
        if (at < file.size()) {
            ++at;
            if (at < file.size() && file[at] == '\n') ++at;
        }
        expected.endsWithPrompt = last == '&';
        if (expected.endsWithPrompt) ++expected.prompts;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/calculex-viewer-fuzz-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0) Fail("no temporary file");
    close(descriptor);
    documentPath = name;
    std::atexit([] { unlink(documentPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::FILE* stream = std::fopen(documentPath.c_str(), "wb");
    if (stream == nullptr || std::fwrite(data, 1, size, stream) != size || std::fclose(stream) != 0)
        Fail("cannot write the temporary file");

    const Expected expected = PageEnds(file);
    script::Reset();
    for (int enter = 0; enter <= expected.prompts; ++enter) script::TypeLine("");
    const auto outcome = script::Run(calculex::console::StartUp, +[] { screenkit::ShowDocument(documentPath); });
    fp::ClearFlags();
    fp::SetControlWord(0x037F);

    if (!outcome.Ended) Fail("the viewer waited for more ENTERs than the file has page ends");
    if (outcome.ExitCode != 0) Fail("exit code " + std::to_string(outcome.ExitCode));
    if (script::KeysLeft() != 1)
        Fail("prompts: " + std::to_string(expected.prompts + 1 - script::KeysLeft()) + ", expected " +
             std::to_string(expected.prompts));
    const int column = script::CursorColumn();
    const int row = script::CursorRow();
    if (column < 1 || column > 80 || row < 1 || row > 25) Fail("cursor off the screen");
    if (expected.endsWithPrompt) {
        for (int screenRow = 1; screenRow <= 25; ++screenRow)
            if (!script::RowText(screenRow).empty()) Fail("screen not clear after the last prompt");
    }
    return 0;
}
