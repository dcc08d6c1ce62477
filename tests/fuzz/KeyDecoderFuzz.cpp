// Fuzz target: the terminal's key decoder on random bytes.
//
// Every byte string decodes without a fault into well-formed key events
// (a Ctrl-Break has no codes; an extended key is 0 and a scan code; any
// other key has a character and no scan code), the unfinished part the
// decoder keeps stays short, and settling after the Esc delay leaves
// nothing pending. The same bytes split at any point over two reads with no
// pause in between, or fed one byte per read, decode to the same events as
// one read of them all.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "KeyDecoder.hpp"

using namespace calculex;
using calculex::platform::KeyEvent;

namespace calculex::platform {
bool operator==(const KeyEvent& left, const KeyEvent& right) {
    return left.Character == right.Character && left.ScanCode == right.ScanCode && left.Break == right.Break;
}
}  // namespace calculex::platform

namespace {

// What the decoder may keep unfinished between reads.
constexpr std::size_t PendingLimit = 64;

[[noreturn]] void Fail(const char* what, std::string_view bytes, std::size_t split) {
    std::fprintf(stderr, "key decoder: %s (split at %zu of %zu bytes:", what, split, bytes.size());
    for (const unsigned char byte : bytes) std::fprintf(stderr, " %02X", byte);
    std::fprintf(stderr, ")\n");
    std::abort();
}

void CheckEvents(const std::vector<KeyEvent>& events, std::string_view bytes) {
    for (const KeyEvent& event : events) {
        const bool wellFormed = event.Break ? (event.Character == 0 && event.ScanCode == 0)
                                            : (event.Character == 0) != (event.ScanCode == 0);
        if (!wellFormed) Fail("malformed event", bytes, 0);
    }
}

void Append(std::vector<KeyEvent>& to, const std::vector<KeyEvent>& events) {
    to.insert(to.end(), events.begin(), events.end());
}

// Decodes the reads one after another with no pause, then settles.
std::vector<KeyEvent> Decode(const std::vector<std::string_view>& reads, std::string_view all,
                             std::size_t split) {
    terminal::KeyDecoder decoder;
    std::vector<KeyEvent> events;
    for (const std::string_view read : reads) {
        Append(events, terminal::DecodeKeys(decoder, read, 0));
        if (decoder.Pending.size() > PendingLimit) Fail("pending bytes grow", all, split);
    }
    Append(events, terminal::DecodeKeys(decoder, {}, terminal::EscapeDelayMilliseconds));
    if (!decoder.Pending.empty()) Fail("bytes left pending after the Esc delay", all, split);
    CheckEvents(events, all);
    return events;
}

bool Same(const std::vector<KeyEvent>& left, const std::vector<KeyEvent>& right) { return left == right; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<KeyEvent> whole = Decode({bytes}, bytes, size);

    for (std::size_t split = 1; split < size; ++split) {
        if (!Same(Decode({bytes.substr(0, split), bytes.substr(split)}, bytes, split), whole))
            Fail("a split read decodes differently", bytes, split);
    }
    std::vector<std::string_view> single;
    for (std::size_t at = 0; at < size; ++at) single.push_back(bytes.substr(at, 1));
    if (!Same(Decode(single, bytes, 1), whole)) Fail("one byte per read decodes differently", bytes, 1);
    return 0;
}
