// The terminal's key bytes into PC key events.

#include "KeyDecoder.hpp"

#include <cstdint>

#include "CodePage437.hpp"

namespace calculex::terminal {

namespace {

using platform::KeyEvent;

constexpr char Escape = '\x1b';
// Longer unfinished sequences than this are not keys; they are dropped so
// that the pending bytes cannot grow without end.
constexpr std::size_t LongestSequence = 32;

KeyEvent Character(std::uint8_t code) { return KeyEvent{code, 0, false}; }
KeyEvent Extended(std::uint8_t scanCode) { return KeyEvent{0, scanCode, false}; }

bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameter(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

// The key of "ESC [ n ~" (and rxvt's modified forms ending in ^ $ @).
std::uint8_t TildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return scan::Home;
        case 2:
            return scan::Insert;
        case 3:
            return scan::Delete;
        case 4:
        case 8:
            return scan::End;
        case 5:
            return scan::PageUp;
        case 6:
            return scan::PageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<std::uint8_t>(scan::F1 + number - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<std::uint8_t>(scan::F1 + 5 + number - 17);
        case 23:
            return scan::F11;
        case 24:
            return scan::F12;
        default:
            return 0;
    }
}

// The keys whose CSI and SS3 forms share a final letter.
std::uint8_t LetterKey(char final) {
    switch (final) {
        case 'A':
            return scan::Up;
        case 'B':
            return scan::Down;
        case 'C':
            return scan::Right;
        case 'D':
            return scan::Left;
        case 'H':
            return scan::Home;
        case 'F':
            return scan::End;
        case 'P':
            return scan::F1;
        case 'Q':
            return static_cast<std::uint8_t>(scan::F1 + 1);
        case 'R':
            return static_cast<std::uint8_t>(scan::F1 + 2);
        case 'S':
            return static_cast<std::uint8_t>(scan::F1 + 3);
        default:
            return 0;
    }
}

// "ESC [ parameters final". Modifiers (the numbers after the first ";")
// are ignored: Ctrl+Up is Up.
void ControlSequence(std::string_view parameters, char final, std::vector<KeyEvent>& events) {
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return;  // private
    for (char c : parameters) {
        if (c < '0' || c > ';') return;  // intermediate bytes: not a key
    }
    int first = 0;
    for (char c : parameters) {
        if (c < '0' || c > '9') break;
        first = first * 10 + (c - '0');
        if (first > 1000) return;
    }
    std::uint8_t scanCode = 0;
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        if (final == '@' && parameters.empty()) return;
        scanCode = TildeKey(first);
    } else if (final == 'Z') {
        scanCode = scan::ShiftTab;
    } else {
        scanCode = LetterKey(final);
    }
    if (scanCode != 0) events.push_back(Extended(scanCode));
}

// "ESC O final": cursor keys, Home, End and F1-F4 in application mode, and
// the keypad in application keypad mode.
void SingleShift(char final, std::vector<KeyEvent>& events) {
    if (std::uint8_t scanCode = LetterKey(final); scanCode != 0) {
        events.push_back(Extended(scanCode));
    } else if (final == 'M') {
        events.push_back(Character(13));
    } else if (final >= 'j' && final <= 'y') {
        static constexpr char Keypad[] = "*+,-./0123456789";
        events.push_back(Character(static_cast<std::uint8_t>(Keypad[final - 'j'])));
    } else if (final == 'X') {
        events.push_back(Character('='));
    }
}

// The length of the UTF-8 sequence a lead byte starts, 0 when it cannot
// start one.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The end (exclusive) of a sequence's parameter bytes, starting at from.
std::size_t SkipParameters(std::string_view text, std::size_t from) {
    while (from < text.size() && IsParameter(static_cast<unsigned char>(text[from]))) ++from;
    return from;
}

// Decodes the item at the front of text. Returns how many bytes it took,
// or 0 when the item is unfinished and more bytes are needed.
std::size_t DecodeOne(std::string_view text, std::vector<KeyEvent>& events) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte == Escape) {
        if (text.size() < 2) return 0;
        const auto next = static_cast<unsigned char>(text[1]);
        if (next == '[') {
            if (text.size() < 3) return 0;
            if (text[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
                if (text.size() < 4) return 0;
                if (text[3] >= 'A' && text[3] <= 'E') {
                    events.push_back(Extended(static_cast<std::uint8_t>(scan::F1 + text[3] - 'A')));
                }
                return 4;
            }
            const std::size_t end = SkipParameters(text, 2);
            if (end == text.size()) return 0;
            if (!IsFinal(static_cast<unsigned char>(text[end]))) return end;  // broken: drop
            if (end > LongestSequence) return end + 1;  // over-long: dropped whole
            ControlSequence(text.substr(2, end - 2), text[end], events);
            return end + 1;
        }
        if (next == 'O') {
            if (text.size() < 3) return 0;
            const std::size_t end = SkipParameters(text, 2);
            if (end == text.size()) return 0;
            if (!IsFinal(static_cast<unsigned char>(text[end]))) return end;
            if (end > LongestSequence) return end + 1;  // over-long: dropped whole
            SingleShift(text[end], events);
            return end + 1;
        }
        if (next == Escape) {
            events.push_back(Character(27));
            return 1;
        }
        if (std::uint8_t scanCode = AltScanCode(static_cast<char>(next)); scanCode != 0) {
            events.push_back(Extended(scanCode));
            return 2;
        }
        if (next >= 0x80) {  // Alt with a non-ASCII character: no PC key
            const std::size_t length = Utf8Length(next);
            if (length == 0) return 2;
            return text.size() < 1 + length ? 0 : 1 + length;
        }
        return 2;  // Alt with punctuation or a control key: no PC key
    }
    if (byte < 0x80) {
        switch (byte) {
            case 0x03:
                events.push_back(KeyEvent{0, 0, true});
                break;
            case '\r':
            case '\n':
                events.push_back(Character(13));
                break;
            case 0x7F:
            case 0x08:
                events.push_back(Character(8));
                break;
            case 0x00:
                events.push_back(Extended(scan::ControlAt));
                break;
            default:
                events.push_back(Character(byte));
                break;
        }
        return 1;
    }
    const std::size_t length = Utf8Length(byte);
    if (length == 0) return 1;  // a stray continuation byte or an invalid lead
    if (text.size() < length) {
        for (std::size_t i = 1; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
        }
        return 0;
    }
    char32_t character = byte & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<unsigned char>(text[i]);
        if ((continuation & 0xC0) != 0x80) return 1;
        character = (character << 6) | (continuation & 0x3F);
    }
    if (const int code = CodePage437FromUnicode(character); code >= 0) {
        events.push_back(Character(static_cast<std::uint8_t>(code)));
    }
    return length;
}

// Pending bytes that have waited out the delay: they will not be finished.
void Settle(KeyDecoder& decoder, std::vector<KeyEvent>& events) {
    if (decoder.Pending == "\x1b") {
        events.push_back(Character(27));
    } else if (decoder.Pending == "\x1bO") {
        events.push_back(Extended(AltScanCode('O')));
    }
    decoder.Pending.clear();
}

}  // namespace

std::uint8_t AltScanCode(char character) {
    static constexpr std::string_view Rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr std::uint8_t RowStarts[] = {0x10, 0x1E, 0x2C};
    if (character >= '1' && character <= '9')
        return static_cast<std::uint8_t>(0x78 + character - '1');
    if (character == '0') return 0x81;
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    for (int row = 0; row < 3; ++row) {
        if (const auto place = Rows[row].find(character); place != std::string_view::npos) {
            return static_cast<std::uint8_t>(RowStarts[row] + place);
        }
    }
    return 0;
}

std::vector<KeyEvent> DecodeKeys(KeyDecoder& decoder, std::string_view bytes,
                                 int quietMilliseconds) {
    std::vector<KeyEvent> events;
    if (quietMilliseconds >= EscapeDelayMilliseconds) {
        decoder.Discarding = false;
        if (!decoder.Pending.empty()) Settle(decoder, events);
    }
    if (decoder.Discarding) {
        // The rest of an over-long sequence: its parameter bytes, then the
        // final byte, are dropped with it.
        std::size_t end = 0;
        while (end < bytes.size() && IsParameter(static_cast<unsigned char>(bytes[end]))) ++end;
        if (end < bytes.size()) {
            decoder.Discarding = false;
            if (IsFinal(static_cast<unsigned char>(bytes[end]))) ++end;
        }
        bytes.remove_prefix(end);
    }
    decoder.Pending.append(bytes);
    std::string_view rest = decoder.Pending;
    while (!rest.empty()) {
        const std::size_t taken = DecodeOne(rest, events);
        if (taken == 0) break;
        rest.remove_prefix(taken);
    }
    if (rest.size() > LongestSequence) {
        // Only a control sequence's parameters grow this long.
        decoder.Discarding = true;
        rest = {};
    }
    decoder.Pending = std::string(rest);
    return events;
}

}  // namespace calculex::terminal
