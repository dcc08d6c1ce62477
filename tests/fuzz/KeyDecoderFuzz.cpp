// SPDX-License-Identifier: MIT
// Fuzz target: the terminal's key decoder.
//
// Byte 0 picks the mode; in either, the bytes (or the input built from
// them) must decode without a fault into well-formed key events (a
// Ctrl-Break has no codes; an extended key is 0 and a scan code; any other
// key has a character and no scan code), the unfinished part the decoder
// keeps stays short, settling after the Esc delay leaves nothing pending
// (and no key, where the decoder said the pending bytes could not be one),
// and the same events come whether the bytes arrive in one read, split at
// any point over two reads, or one byte per read.
//
//   even: the rest is raw terminal bytes, read as UTF-8 (byte 0 below 128)
//         or as ISO-8859-1.
//   odd:  the rest describes an input of terminal reports and control
//         strings (OSC, DCS, SOS, PM, APC with BEL or each form of ST,
//         private control sequences, X10 and SGR mouse reports, focus
//         reports, bracketed-paste marks, in their 7-bit, 8-bit and UTF-8
//         forms, with bodies drawn from the data) between plain keys and
//         known key sequences. The events must be exactly those of the keys:
//         a byte of a report or string that comes through as a key is a leak.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage437.hpp"
#include "KeyDecoder.hpp"

using namespace calculex;
using calculex::platform::KeyEvent;

namespace calculex::platform {
bool operator==(const KeyEvent& left, const KeyEvent& right) {
    return left.Character == right.Character && left.ScanCode == right.ScanCode &&
           left.Break == right.Break;
}
}  // namespace calculex::platform

namespace {

// What the decoder may keep unfinished between reads.
constexpr std::size_t PendingLimit = terminal::LongestSequence;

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
std::vector<KeyEvent> Decode(const terminal::InputCharacters& characters,
                             const std::vector<std::string_view>& reads, std::string_view all,
                             std::size_t split) {
    terminal::KeyDecoder decoder;
    decoder.Characters = characters;
    std::vector<KeyEvent> events;
    for (const std::string_view read : reads) {
        Append(events, terminal::DecodeKeys(decoder, read, 0));
        if (decoder.Pending.size() > PendingLimit) Fail("pending bytes grow", all, split);
        // Bytes that cannot be a key whatever follows give none when they
        // settle now either.
        if (!terminal::PendingMayBeKey(decoder)) {
            terminal::KeyDecoder settled = decoder;
            if (!terminal::DecodeKeys(settled, {}, terminal::EscapeDelayMilliseconds).empty())
                Fail("pending bytes said to be no key settle as one", all, split);
        }
    }
    Append(events, terminal::DecodeKeys(decoder, {}, terminal::EscapeDelayMilliseconds));
    if (!decoder.Pending.empty()) Fail("bytes left pending after the Esc delay", all, split);
    CheckEvents(events, all);
    return events;
}

// Decodes in one read, in two at every split and one byte a read, and
// returns the events of one read after checking that the others agree.
std::vector<KeyEvent> DecodeEveryWay(const terminal::InputCharacters& characters,
                                     std::string_view bytes) {
    const std::vector<KeyEvent> whole = Decode(characters, {bytes}, bytes, bytes.size());
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        if (Decode(characters, {bytes.substr(0, split), bytes.substr(split)}, bytes, split) !=
            whole)
            Fail("a split read decodes differently", bytes, split);
    }
    std::vector<std::string_view> single;
    for (std::size_t at = 0; at < bytes.size(); ++at) single.push_back(bytes.substr(at, 1));
    if (Decode(characters, single, bytes, 1) != whole)
        Fail("one byte per read decodes differently", bytes, 1);
    return whole;
}

terminal::InputCharacters Latin1() {
    terminal::InputCharacters characters;
    characters.Utf8 = false;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        characters.HighBytes[byte - 0x80] =
            byte < 0xA0 ? terminal::InputCharacters::C1Control
                        : static_cast<std::int16_t>(
                              terminal::CodePage437FromUnicode(static_cast<char32_t>(byte)));
    }
    return characters;
}

// ---- The input of reports and strings ------------------------------------------

class Data {
  public:
    Data(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The 7-bit, 8-bit and UTF-8 forms of a C1 control (8-bit code 0x80-0x9F).
std::string C1Form(std::uint8_t code, std::uint8_t choice) {
    switch (choice % 3) {
        case 0:
            return std::string("\x1b") + static_cast<char>(code - 0x40);
        case 1:
            return std::string(1, static_cast<char>(code));
        default:
            return std::string("\xc2") + static_cast<char>(code);
    }
}

// A string's body: printable characters and UTF-8 characters, one of them
// “, whose last byte is the byte of the 8-bit ST.
std::string Body(Data& data, bool utf8) {
    std::string body;
    const int length = data.Next() % 48;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t byte = data.Next();
        if (utf8 && byte >= 0xF0) {
            body += "\xe2\x80\x9c";
        } else if (utf8 && byte >= 0xE0) {
            body += "\xc3\xa9";
        } else if (!utf8 && byte >= 0xE0) {
            body += static_cast<char>(0xA0 + byte % 0x60);
        } else {
            body += static_cast<char>(0x20 + byte % 0x5F);
        }
    }
    return body;
}

std::string Digits(Data& data) {
    std::string digits;
    const int length = data.Next() % 6;
    for (int i = 0; i < length; ++i) digits += static_cast<char>("0123456789;"[data.Next() % 11]);
    return digits;
}

// Appends one item that is not a key.
void AppendReport(Data& data, bool utf8, std::string& input) {
    const std::uint8_t kind = data.Next();
    const std::uint8_t form = data.Next();
    const std::uint8_t formsAllowed = utf8 ? 3 : 2;  // no UTF-8 forms in a single-byte set
    const std::uint8_t choice = static_cast<std::uint8_t>(form % formsAllowed);
    switch (kind % 9) {
        case 0:
        case 1: {  // a control string: OSC, DCS, SOS, PM, APC
            static constexpr std::uint8_t Introducers[] = {0x9D, 0x90, 0x98, 0x9E, 0x9F};
            input += C1Form(Introducers[(kind / 9) % 5], choice);
            input += Body(data, utf8);
            switch ((form / 3) % 3) {
                case 0:
                    input += '\x07';
                    break;
                case 1:
                    input += C1Form(0x9C, static_cast<std::uint8_t>((form / 9) % formsAllowed));
                    break;
                default:
                    input += '\x18';
                    break;  // CAN
            }
            break;
        }
        case 2: {  // a private control sequence: device reports, SGR mouse
            input += C1Form(0x9B, choice);
            input += "<=>?"[(kind / 9) % 4];
            input += Digits(data);
            input += static_cast<char>(0x40 + data.Next() % 0x3F);
            break;
        }
        case 3:  // an X10 mouse report: any three bytes
            input += C1Form(0x9B, choice);
            input += 'M';
            for (int i = 0; i < 3; ++i) input += static_cast<char>(data.Next());
            break;
        case 4:  // focus reports
            input += C1Form(0x9B, choice);
            input += (kind & 0x10) ? 'I' : 'O';
            break;
        case 5:  // bracketed-paste marks
            input += C1Form(0x9B, choice);
            input += (kind & 0x10) ? "200~" : "201~";
            break;
        case 6:  // a cursor position report (two numbers, the first above 1)
            input += C1Form(0x9B, choice);
            input += std::to_string(2 + data.Next() % 60) + ";" +
                     std::to_string(1 + data.Next() % 80) + "R";
            break;
        case 7:  // a control sequence with intermediate bytes
            input += C1Form(0x9B, choice);
            input += Digits(data);
            // Not "$" after digits alone: that is rxvt's Shift with a key.
            input += "  !\"#%&'()*+,-./"[data.Next() % 16];
            input += static_cast<char>(0x40 + data.Next() % 0x3F);
            break;
        default:  // SS2 and a character, or a C1 control of no use
            // Not in their 7-bit forms: "ESC N" and the like are Alt keys.
            if (kind & 0x10) {
                input += C1Form(0x8E, static_cast<std::uint8_t>(1 + form % (formsAllowed - 1)));
                input += static_cast<char>(0x21 + data.Next() % 0x5E);
            } else {
                static constexpr std::uint8_t Others[] = {0x80, 0x84, 0x85, 0x88,
                                                          0x8D, 0x91, 0x96, 0x9A};
                input += C1Form(Others[(kind / 32) % 8],
                                static_cast<std::uint8_t>(1 + form % (formsAllowed - 1)));
            }
            break;
    }
}

// Appends one key and its event.
void AppendKey(Data& data, std::string& input, std::vector<KeyEvent>& keys) {
    struct Known {
        std::string_view Bytes;
        KeyEvent Event;
    };
    static const Known KnownKeys[] = {
        {"\x1b[1;2P", {0, 0x54, false}},  {"\x1b[1;5C", {0, 0x74, false}},
        {"\x1b[21;3~", {0, 0x71, false}}, {"\x1bOA", {0, 0x48, false}},
        {"\x1b[3~", {0, 0x53, false}},    {"\x1b[11^", {0, 0x5E, false}},
        {"\r", {13, 0, false}},           {"\x03", {0, 0, true}},
    };
    const std::uint8_t choice = data.Next();
    if (choice < 0xC0) {
        static constexpr std::string_view Plain = "0123456789abcdefghijklmnopqrstuvwxyzQT .,-+";
        const char key = Plain[choice % Plain.size()];
        input += key;
        keys.push_back(KeyEvent{static_cast<std::uint8_t>(key), 0, false});
    } else {
        const Known& known = KnownKeys[choice % std::size(KnownKeys)];
        input += known.Bytes;
        keys.push_back(known.Event);
    }
}

void CheckNoLeak(const std::uint8_t* data, std::size_t size) {
    Data source(data, size);
    const bool utf8 = (source.Next() & 0x80) == 0;
    std::string input;
    std::vector<KeyEvent> keys;
    while (!source.Empty() && input.size() < 240) {
        if (source.Next() & 1) {
            AppendReport(source, utf8, input);
        } else {
            AppendKey(source, input, keys);
        }
    }
    const terminal::InputCharacters characters = utf8 ? terminal::InputCharacters{} : Latin1();
    if (DecodeEveryWay(characters, input) != keys)
        Fail("a report or string leaked into the keys", input, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 256) return 0;
    if (data[0] & 1) {
        CheckNoLeak(data + 1, size - 1);
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    DecodeEveryWay(data[0] < 0x80 ? terminal::InputCharacters{} : Latin1(), bytes);
    return 0;
}
