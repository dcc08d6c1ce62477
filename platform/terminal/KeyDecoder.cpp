// SPDX-License-Identifier: MIT
// The terminal's key bytes into PC key events.

#include "KeyDecoder.hpp"

#include <cstdint>
#include <optional>

#include "CodePage437.hpp"

namespace calculex::terminal {

namespace {

using platform::KeyEvent;
using Events = std::vector<KeyEvent>;

constexpr unsigned char Escape = 0x1B;

// C1 controls, by their 8-bit codes.
constexpr int SingleShift2 = 0x8E;
constexpr int SingleShift3 = 0x8F;
constexpr int DeviceControlString = 0x90;
constexpr int StartOfString = 0x98;
constexpr int ControlSequenceIntroducer = 0x9B;
constexpr int StringTerminator = 0x9C;
constexpr int OperatingSystemCommand = 0x9D;
constexpr int PrivacyMessage = 0x9E;
constexpr int ApplicationProgramCommand = 0x9F;

KeyEvent Character(std::uint8_t code) { return KeyEvent{code, 0, false}; }
KeyEvent Extended(std::uint8_t scanCode) { return KeyEvent{0, scanCode, false}; }
KeyEvent Break() { return KeyEvent{0, 0, true}; }

unsigned char At(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }

// ---- Keys and modifiers -------------------------------------------------------

enum Modifier : int { Shift = 1, Alt = 2, Control = 4 };

// clang-format off
enum class Key : std::uint8_t {
    None,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
    BackTab,
};
// clang-format on

struct NamedKey {
    Key Which = Key::None;
    int Modifiers = 0;
};

// The modifiers of xterm's parameter: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
int ModifiersOf(int parameter) {
    if (parameter < 2) return 0;
    const int bits = (parameter - 1) & 0x0F;
    return (bits & (Shift | Alt | Control)) | ((bits & 8) != 0 ? Alt : 0);
}

// PC scan codes of the cursor and editing keys: plain, with Ctrl, with Alt.
struct CursorCodes {
    std::uint8_t Plain, WithControl, WithAlt;
};
constexpr CursorCodes CursorKeyCodes[] = {
    {scan::Home, 0x77, 0x97},   {scan::Up, 0x8D, 0x98},       {scan::PageUp, 0x84, 0x99},
    {scan::Left, 0x73, 0x9B},   {scan::Right, 0x74, 0x9D},    {scan::End, 0x75, 0x9F},
    {scan::Down, 0x91, 0xA0},   {scan::PageDown, 0x76, 0xA1}, {scan::Insert, 0x92, 0xA2},
    {scan::Delete, 0x93, 0xA3},
};

// The PC key event of a key with modifiers: Alt is taken before Ctrl, Ctrl
// before Shift; Shift with a cursor or editing key is the plain key.
std::uint8_t ScanCodeOf(NamedKey key) {
    const bool alt = (key.Modifiers & Alt) != 0;
    const bool control = (key.Modifiers & Control) != 0;
    const bool shift = (key.Modifiers & Shift) != 0;
    const int which = static_cast<int>(key.Which);
    if (key.Which >= Key::F1 && key.Which <= Key::F10) {
        const int index = which - static_cast<int>(Key::F1);
        const std::uint8_t base = alt       ? scan::AltF1
                                  : control ? scan::ControlF1
                                  : shift   ? scan::ShiftF1
                                            : scan::F1;
        return static_cast<std::uint8_t>(base + index);
    }
    if (key.Which == Key::F11 || key.Which == Key::F12) {
        const bool twelve = key.Which == Key::F12;
        if (alt) return twelve ? scan::AltF12 : scan::AltF11;
        if (control) return twelve ? scan::ControlF12 : scan::ControlF11;
        if (shift) return twelve ? scan::ShiftF12 : scan::ShiftF11;
        return twelve ? scan::F12 : scan::F11;
    }
    if (key.Which >= Key::Home && key.Which <= Key::Delete) {
        const CursorCodes& codes = CursorKeyCodes[which - static_cast<int>(Key::Home)];
        return alt ? codes.WithAlt : control ? codes.WithControl : codes.Plain;
    }
    if (key.Which == Key::BackTab)
        return alt ? scan::AltTab : control ? scan::ControlTab : scan::ShiftTab;
    return 0;
}

// What one item of input stands for: nothing, a key event, or a named key
// still open to an Alt prefix.
struct Item {
    std::size_t Length = 0;  // 0: unfinished, more bytes are needed
    NamedKey Named;
    bool HasEvent = false;
    KeyEvent Event;
    bool HasReply = false;
    TerminalReply Reply;
};

Item Taken(std::size_t length) { return Item{length, {}, false, {}, false, {}}; }
Item WithEvent(std::size_t length, KeyEvent event) {
    return Item{length, {}, true, event, false, {}};
}
Item WithKey(std::size_t length, NamedKey key) {
    if (key.Which == Key::None) return Taken(length);
    return Item{length, key, false, {}, false, {}};
}
Item WithReply(std::size_t length, TerminalReply reply) {
    return Item{length, {}, false, {}, true, reply};
}
constexpr Item Unfinished{};

void Emit(const Item& item, Events& events) {
    if (item.HasEvent) {
        events.push_back(item.Event);
    } else if (item.Named.Which != Key::None) {
        events.push_back(Extended(ScanCodeOf(item.Named)));
    }
}

// The key of "CSI n ~" (also rxvt's "CSI n $", "CSI n ^", "CSI n @"), with
// the Shift that the Linux console and rxvt put into the numbers above 24.
NamedKey TildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return {Key::Home, 0};
        case 2:
            return {Key::Insert, 0};
        case 3:
            return {Key::Delete, 0};
        case 4:
        case 8:
            return {Key::End, 0};
        case 5:
            return {Key::PageUp, 0};
        case 6:
            return {Key::PageDown, 0};
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return {static_cast<Key>(static_cast<int>(Key::F1) + number - 11), 0};
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return {static_cast<Key>(static_cast<int>(Key::F6) + number - 17), 0};
        case 23:
            return {Key::F11, 0};
        case 24:
            return {Key::F12, 0};
        case 25:
            return {Key::F3, Shift};
        case 26:
            return {Key::F4, Shift};
        case 28:
            return {Key::F5, Shift};
        case 29:
            return {Key::F6, Shift};
        case 31:
        case 32:
        case 33:
        case 34:
            return {static_cast<Key>(static_cast<int>(Key::F7) + number - 31), Shift};
        default:
            return {};
    }
}

// The keys whose CSI and SS3 forms share a final letter.
Key LetterKey(unsigned char final) {
    static constexpr std::string_view Finals = "ABCDHFPQRS";
    static constexpr Key Keys[] = {Key::Up,  Key::Down, Key::Right, Key::Left, Key::Home,
                                   Key::End, Key::F1,   Key::F2,    Key::F3,   Key::F4};
    const auto place = Finals.find(static_cast<char>(final));
    return place == std::string_view::npos ? Key::None : Keys[place];
}

// rxvt's Shift (CSI a..d) and Ctrl (SS3 a..d) with the cursor keys, in
// the order of their capital forms.
Key RxvtCursorKey(unsigned char final) {
    return final >= 'a' && final <= 'd' ? LetterKey(static_cast<unsigned char>(final - 'a' + 'A'))
                                        : Key::None;
}

// The US keyboard's shifted characters, over their unshifted keys.
constexpr std::string_view ShiftedCharacters = "!@#$%^&*()_+{}|:\"<>?~";
constexpr std::string_view UnshiftedCharacters = "1234567890-=[]\\;',./`";

char UnshiftedKey(char character) {
    if (character >= 'A' && character <= 'Z') return static_cast<char>(character - 'A' + 'a');
    const auto place = ShiftedCharacters.find(character);
    return place == std::string_view::npos ? character : UnshiftedCharacters[place];
}

char ShiftedKey(char character) {
    if (character >= 'a' && character <= 'z') return static_cast<char>(character - 'a' + 'A');
    const auto place = UnshiftedCharacters.find(character);
    return place == std::string_view::npos ? character : ShiftedCharacters[place];
}

// A character key reported with its modifiers (xterm's modifyOtherKeys,
// "CSI 27 ; m ; code ~", and "CSI code ; m u"), as the PC gives it.
Item ModifiedCharacter(std::size_t length, long code, int modifiers) {
    if ((modifiers & Alt) != 0) {
        switch (code) {
            case 27:
                return WithEvent(length, Extended(scan::AltEscape));
            case 8:
            case 127:
                return WithEvent(length, Extended(scan::AltBackspace));
            case 13:
                return WithEvent(length, Extended(scan::AltEnter));
            case 9:
                return WithEvent(length, Extended(scan::AltTab));
            case ' ':
                return WithEvent(length, Character(' '));
            default:
                break;
        }
        if (code > ' ' && code < 0x7F) {
            if (const std::uint8_t alt = AltScanCode(static_cast<char>(code)); alt != 0)
                return WithEvent(length, Extended(alt));
        }
        return Taken(length);
    }
    if ((modifiers & Control) != 0) {
        if (code < 0x80) {
            const char key = UnshiftedKey(static_cast<char>(code));
            if (key >= 'a' && key <= 'z') {
                if (key == 'c') return WithEvent(length, Break());
                return WithEvent(length, Character(static_cast<std::uint8_t>(key - 'a' + 1)));
            }
            switch (key) {
                case '2':
                    return WithEvent(length, Extended(scan::ControlAt));
                case '6':
                    return WithEvent(length, Character(0x1E));
                case '-':
                    return WithEvent(length, Character(0x1F));
                case '[':
                    return WithEvent(length, Character(0x1B));
                case '\\':
                    return WithEvent(length, Character(0x1C));
                case ']':
                    return WithEvent(length, Character(0x1D));
                case ' ':
                    return WithEvent(length, Character(' '));
                case 13:
                    return WithEvent(length, Character(10));
                case 8:
                case 127:
                    return WithEvent(length, Character(127));
                case 9:
                    return WithEvent(length, Extended(scan::ControlTab));
                case 27:
                    return WithEvent(length, Character(27));
                default:
                    break;
            }
        }
        return Taken(length);
    }
    switch (code) {
        case 9:
            return (modifiers & Shift) != 0 ? WithEvent(length, Extended(scan::ShiftTab))
                                            : WithEvent(length, Character(9));
        case 13:
            return WithEvent(length, Character(13));
        case 8:
        case 127:
            return WithEvent(length, Character(8));
        case 27:
            return WithEvent(length, Character(27));
        default:
            break;
    }
    if (code < 0x20 || code == 0x7F || code > 0x10FFFF) return Taken(length);
    if ((modifiers & Shift) != 0 && code < 0x80) code = ShiftedKey(static_cast<char>(code));
    const int pc = CodePage437FromUnicode(static_cast<char32_t>(code));
    return pc >= 0 ? WithEvent(length, Character(static_cast<std::uint8_t>(pc))) : Taken(length);
}

// ---- Control sequences ----------------------------------------------------------

// Up to four numeric parameters ("1;5", "27;5;97"); a sub-parameter after
// ':' is ignored. False for anything that is not a plain list of numbers.
struct Parameters {
    long Values[4] = {0, 0, 0, 0};
    bool Given[4] = {false, false, false, false};
    int Count = 0;
};

bool ParseParameters(std::string_view text, Parameters& parameters) {
    int index = 0;
    bool inSubParameter = false;
    parameters.Count = text.empty() ? 0 : 1;
    for (const char c : text) {
        if (c == ';') {
            if (++index >= 4) return false;
            parameters.Count = index + 1;
            inSubParameter = false;
        } else if (c == ':') {
            inSubParameter = true;
        } else if (c >= '0' && c <= '9') {
            if (inSubParameter) continue;
            long& value = parameters.Values[index];
            value = value * 10 + (c - '0');
            if (value > 0x10FFFF) return false;
            parameters.Given[index] = true;
        } else {
            return false;
        }
    }
    return true;
}

// "CSI parameters final" (and rxvt's "CSI n $"), parameters and final
// already cut out.
Item ControlSequence(std::size_t length, std::string_view parameters, unsigned char final) {
    Parameters values;
    if (!ParseParameters(parameters, values)) return Taken(length);  // private, or not numbers
    const long first = values.Values[0];
    const int modifiers = ModifiersOf(values.Count >= 2 ? static_cast<int>(values.Values[1]) : 1);
    switch (final) {
        case '~': {
            if (first == 27 && values.Count == 3)
                return ModifiedCharacter(length, values.Values[2],
                                         ModifiersOf(static_cast<int>(values.Values[1])));
            NamedKey key = TildeKey(static_cast<int>(first));
            key.Modifiers |= modifiers;
            return WithKey(length, key);
        }
        case '$':
        case '^':
        case '@': {
            if (values.Count != 1 || !values.Given[0]) return Taken(length);
            NamedKey key = TildeKey(static_cast<int>(first));
            key.Modifiers |= final == '$' ? Shift : final == '^' ? Control : (Control | Shift);
            return WithKey(length, key);
        }
        case 'u':
            if (!values.Given[0]) return Taken(length);
            return ModifiedCharacter(length, first, modifiers);
        case 'Z':
            return WithKey(length, {Key::BackTab, modifiers});
        default:
            break;
    }
    if (const Key letter = LetterKey(final); letter != Key::None) {
        // "CSI 1 ; m A" in xterm's form, "CSI m A" in older ones.
        if (values.Count >= 2 && first > 1) return Taken(length);
        const int letterModifiers =
            values.Count == 1 ? ModifiersOf(static_cast<int>(first)) : modifiers;
        return WithKey(length, {letter, letterModifiers});
    }
    if (const Key rxvt = RxvtCursorKey(final); rxvt != Key::None && parameters.empty()) {
        return WithKey(length, {rxvt, Shift});
    }
    return Taken(length);
}

// The parameter and intermediate bytes of a control sequence from start:
// where they end, and whether they came in their order (parameters first).
// A sequence whose bytes before its final one are more than LongestSequence
// is over-long: it is dropped whole, wherever the reads cut it.
struct SequenceBody {
    std::size_t End = 0;
    bool InOrder = true;
    bool RxvtShift = false;  // "CSI n $": the "$" is the final byte
};

SequenceBody ScanSequenceBody(std::string_view text, std::size_t start, std::size_t base,
                              bool rxvtShift) {
    SequenceBody body;
    body.End = start;
    bool intermediate = false;
    bool digitsOnly = true;
    for (; body.End < text.size(); ++body.End) {
        const unsigned char byte = At(text, body.End);
        if (IsParameter(byte)) {
            if (intermediate) body.InOrder = false;
            digitsOnly = digitsOnly && byte <= '9';
        } else if (IsIntermediate(byte)) {
            // rxvt's Shift with a key ends at the "$" that elsewhere starts
            // the intermediate bytes.
            if (rxvtShift && byte == '$' && !intermediate && digitsOnly && body.End > start &&
                base + body.End <= LongestSequence) {
                body.RxvtShift = true;
                return body;
            }
            intermediate = true;
        } else {
            break;
        }
    }
    return body;
}

// The replies kept for the host, from a sequence's parameter and
// intermediate bytes and its final byte; none for anything else.
std::optional<TerminalReply> ReplyOf(std::string_view body, unsigned char final) {
    if (body.empty() || body[0] != '?') return std::nullopt;
    if (final == 'c') return TerminalReply{TerminalReply::Kind::DeviceAttributes, 0, 0};
    if (final != 'y' || !body.ends_with('$')) return std::nullopt;
    Parameters values;
    if (!ParseParameters(body.substr(1, body.size() - 2), values) || values.Count != 2)
        return std::nullopt;
    return TerminalReply{TerminalReply::Kind::ModeState, static_cast<int>(values.Values[0]),
                         static_cast<int>(values.Values[1])};
}

// A control sequence whose parameters start at start (after "ESC [", the
// 8-bit CSI or its UTF-8 form); text begins base bytes into the item.
Item ParseControlSequence(std::string_view text, std::size_t start, std::size_t base = 0) {
    const SequenceBody body = ScanSequenceBody(text, start, base, true);
    const std::size_t end = body.End;
    if (body.RxvtShift) return ControlSequence(end + 1, text.substr(start, end - start), '$');
    if (end == text.size()) return Unfinished;
    const unsigned char final = At(text, end);
    // A byte that cannot be part of the sequence ends it; that byte is read
    // on its own (a control code typed in the middle still counts).
    if (!IsFinal(final)) return Taken(end);
    if (base + end > LongestSequence) return Taken(end + 1);  // over-long: dropped whole
    if (end == start) {
        if (final == '[') {  // the Linux console's F1-F5: CSI [ A .. E
            if (end + 1 == text.size()) return Unfinished;
            const unsigned char letter = At(text, end + 1);
            if (letter >= 'A' && letter <= 'E')
                return WithKey(end + 2,
                               {static_cast<Key>(static_cast<int>(Key::F1) + letter - 'A'), 0});
            return Taken(end + 2);
        }
        if (final == 'M') {  // an X10 mouse report: button, column, row
            return text.size() < end + 4 ? Unfinished : Taken(end + 4);
        }
    }
    if (const auto reply = ReplyOf(text.substr(start, end - start), final))
        return WithReply(end + 1, *reply);
    for (std::size_t i = start; i < end; ++i) {
        if (IsIntermediate(At(text, i))) return Taken(end + 1);  // not a key
    }
    return ControlSequence(end + 1, text.substr(start, end - start), final);
}

// "SS3 final" (after "ESC O" or the 8-bit SS3): cursor keys, Home, End and
// F1-F4 in application mode, with xterm's and rxvt's modifiers, and the
// keypad in application keypad mode.
Item ParseSingleShift(std::string_view text, std::size_t start, std::size_t base = 0) {
    const SequenceBody body = ScanSequenceBody(text, start, base, false);
    const std::size_t end = body.End;
    if (end == text.size()) return Unfinished;
    const unsigned char final = At(text, end);
    if (!IsFinal(final)) return Taken(end);
    if (base + end > LongestSequence) return Taken(end + 1);
    Parameters values;
    if (!ParseParameters(text.substr(start, end - start), values)) return Taken(end + 1);
    const int modifiers = ModifiersOf(static_cast<int>(values.Values[values.Count >= 2 ? 1 : 0]));
    if (const Key letter = LetterKey(final); letter != Key::None)
        return WithKey(end + 1, {letter, modifiers});
    if (const Key rxvt = RxvtCursorKey(final); rxvt != Key::None)
        return WithKey(end + 1, {rxvt, Control});
    if (final == 'M') return WithEvent(end + 1, Character(13));
    if (final >= 'j' && final <= 'y') {
        static constexpr char Keypad[] = "*+,-./0123456789";
        return WithEvent(end + 1, Character(static_cast<std::uint8_t>(Keypad[final - 'j'])));
    }
    if (final == 'X') return WithEvent(end + 1, Character('='));
    return Taken(end + 1);
}

// ---- Control strings -------------------------------------------------------------

enum class StringStep { Continue, End, EndBefore };

// One byte of a control string's body. The string ends after BEL, ST (ESC
// \, the 8-bit ST, its UTF-8 form) or the CAN and SUB that cancel it, and
// before an ESC that starts something else.
StringStep StepString(KeyDecoder::Skip& state, std::uint8_t& continuations,
                      const InputCharacters& characters, unsigned char byte) {
    using Skip = KeyDecoder::Skip;
    switch (state) {
        case Skip::StringEscape:
            state = Skip::String;
            return byte == '\\' ? StringStep::End : StringStep::EndBefore;
        case Skip::StringUtf8Lead:
            if ((byte & 0xC0) == 0x80) {
                // continuations counts the bytes still to come; 0x80 marks
                // a lead of 0xC2, whose 0x9C would be the UTF-8 ST.
                const bool afterC2 = (continuations & 0x80) != 0;
                continuations &= 0x7F;
                if (afterC2 && byte == StringTerminator) {
                    state = Skip::String;
                    return StringStep::End;
                }
                if (--continuations == 0) state = Skip::String;
                return StringStep::Continue;
            }
            state = Skip::String;  // a broken character: the byte counts on its own
            break;
        default:
            break;
    }
    if (byte == 0x07 || byte == 0x18 || byte == 0x1A) return StringStep::End;
    if (byte == Escape) {
        state = Skip::StringEscape;
        return StringStep::Continue;
    }
    if (byte >= 0x80) {
        if (characters.Utf8) {
            if (byte == StringTerminator) return StringStep::End;
            std::uint8_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                  : byte >= 0xE0 && byte <= 0xEF ? 3
                                  : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                 : 0;
            if (length != 0) {
                state = Skip::StringUtf8Lead;
                continuations = static_cast<std::uint8_t>((length - 1) | (byte == 0xC2 ? 0x80 : 0));
            }
        } else if (byte == StringTerminator &&
                   characters.HighBytes[byte - 0x80] == InputCharacters::C1Control) {
            return StringStep::End;
        }
    }
    return StringStep::Continue;
}

// A control string whose body starts at start: its whole length, or
// Unfinished.
Item ParseString(const InputCharacters& characters, std::string_view text, std::size_t start) {
    KeyDecoder::Skip state = KeyDecoder::Skip::String;
    std::uint8_t continuations = 0;
    for (std::size_t at = start; at < text.size(); ++at) {
        switch (StepString(state, continuations, characters, At(text, at))) {
            case StringStep::End:
                return Taken(at + 1);
            case StringStep::EndBefore:
                return Taken(at - 1);  // the ESC before this byte starts the next item
            case StringStep::Continue:
                break;
        }
    }
    return Unfinished;
}

// ---- Characters ------------------------------------------------------------------

// The length of the UTF-8 sequence a lead byte starts, 0 when it cannot
// start one.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A C1 control at the front of text: its 8-bit code and how many bytes it
// takes, or code 0 when text does not start with one (Length 0 with code
// -1: not yet known).
struct C1 {
    int Code = 0;
    std::size_t Length = 0;
};

C1 C1At(const InputCharacters& characters, std::string_view text) {
    const unsigned char byte = At(text, 0);
    if (byte < 0x80) return {};
    if (!characters.Utf8) {
        if (characters.HighBytes[byte - 0x80] == InputCharacters::C1Control) return {byte, 1};
        return {};
    }
    if (byte <= 0x9F) return {byte, 1};  // cannot start a UTF-8 character
    if (byte == 0xC2) {
        if (text.size() < 2) return {-1, 0};
        const unsigned char next = At(text, 1);
        if (next >= 0x80 && next <= 0x9F) return {next, 2};
    }
    return {};
}

// A character of the locale's set at the front of text.
Item LocaleCharacter(const InputCharacters& characters, std::string_view text) {
    const unsigned char byte = At(text, 0);
    if (!characters.Utf8) {
        const std::int16_t code = characters.HighBytes[byte - 0x80];
        return code >= 0 ? WithEvent(1, Character(static_cast<std::uint8_t>(code))) : Taken(1);
    }
    const std::size_t length = Utf8Length(byte);
    if (length == 0) return Taken(1);  // a stray continuation byte or an invalid lead
    char32_t character = byte & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return Unfinished;
        const unsigned char continuation = At(text, i);
        if ((continuation & 0xC0) != 0x80) return Taken(1);
        character = (character << 6) | (continuation & 0x3F);
    }
    const int code = CodePage437FromUnicode(character);
    return code >= 0 ? WithEvent(length, Character(static_cast<std::uint8_t>(code)))
                     : Taken(length);
}

// What follows a C1 introducer of introducerLength bytes.
Item AfterC1(const InputCharacters& characters, std::string_view text, int code,
             std::size_t introducerLength);

// Decodes the item at the front of text.
Item DecodeOne(const InputCharacters& characters, std::string_view text) {
    const unsigned char byte = At(text, 0);
    if (byte == Escape) {
        if (text.size() < 2) return Unfinished;
        const unsigned char next = At(text, 1);
        switch (next) {
            case '[':
                return ParseControlSequence(text, 2);
            case 'O':
                if (text.size() < 3) return Unfinished;  // Alt+O, unless more follows
                return ParseSingleShift(text, 2);
            case 'P':
            case 'X':
            case ']':
            case '^':
            case '_':
                // DCS, SOS, OSC, PM, APC; alone, the Alt key of the character.
                if (text.size() < 3) return Unfinished;
                return ParseString(characters, text, 2);
            case Escape: {
                // Esc before a cursor or function key: Alt with it, as rxvt
                // and the Linux console send it; before anything else, the
                // Esc key.
                if (text.size() < 3) return Unfinished;
                const unsigned char third = At(text, 2);
                if (third != '[' && third != 'O') return WithEvent(1, Character(27));
                const Item inner = third == '['      ? ParseControlSequence(text.substr(1), 2, 1)
                                   : text.size() < 4 ? Unfinished
                                                     : ParseSingleShift(text.substr(1), 2, 1);
                if (inner.Length == 0) return Unfinished;
                if (inner.Named.Which != Key::None) {
                    NamedKey key = inner.Named;
                    key.Modifiers |= Alt;
                    return WithKey(1 + inner.Length, key);
                }
                return WithEvent(1, Character(27));
            }
            case 0x03:
                return WithEvent(2, Break());
            case 0x08:
            case 0x7F:
                return WithEvent(2, Extended(scan::AltBackspace));
            case '\r':
                return WithEvent(2, Extended(scan::AltEnter));
            case '\t':
                return WithEvent(2, Extended(scan::AltTab));
            case ' ':
                return WithEvent(2, Character(' '));
            default:
                break;
        }
        if (next < 0x20) return Taken(2);  // Alt with another control key: no PC key
        if (next < 0x80) {
            const std::uint8_t alt = AltScanCode(static_cast<char>(next));
            return alt != 0 ? WithEvent(2, Extended(alt)) : Taken(2);
        }
        const C1 control = C1At(characters, text.substr(1));
        if (control.Code < 0) return Unfinished;
        if (control.Code > 0) return WithEvent(1, Character(27));
        // Alt with a character beyond ASCII: no PC key, taken whole.
        const Item character = LocaleCharacter(characters, text.substr(1));
        return character.Length == 0 ? Unfinished : Taken(1 + character.Length);
    }
    if (byte < 0x80) {
        switch (byte) {
            case 0x03:
                return WithEvent(1, Break());
            case '\r':
            case '\n':
                return WithEvent(1, Character(13));
            case 0x7F:
            case 0x08:
                return WithEvent(1, Character(8));
            case 0x00:
                return WithEvent(1, Extended(scan::ControlAt));
            default:
                return WithEvent(1, Character(byte));
        }
    }
    const C1 control = C1At(characters, text);
    if (control.Code < 0) return Unfinished;
    if (control.Code > 0) return AfterC1(characters, text, control.Code, control.Length);
    return LocaleCharacter(characters, text);
}

Item AfterC1(const InputCharacters& characters, std::string_view text, int code,
             std::size_t introducerLength) {
    switch (code) {
        case ControlSequenceIntroducer:
            return ParseControlSequence(text, introducerLength);
        case SingleShift3:
            if (text.size() <= introducerLength) return Unfinished;
            return ParseSingleShift(text, introducerLength);
        case SingleShift2: {
            // One character from another set: not a key. Anything else after
            // it is read on its own.
            if (text.size() <= introducerLength) return Unfinished;
            const std::string_view rest = text.substr(introducerLength);
            const unsigned char next = At(rest, 0);
            if (next >= 0x20 && next < 0x7F) return Taken(introducerLength + 1);
            if (next < 0x80) return Taken(introducerLength);
            const C1 control = C1At(characters, rest);
            if (control.Code < 0) return Unfinished;
            if (control.Code > 0) return Taken(introducerLength);
            const Item character = LocaleCharacter(characters, rest);
            return character.Length == 0 ? Unfinished : Taken(introducerLength + character.Length);
        }
        case DeviceControlString:
        case StartOfString:
        case OperatingSystemCommand:
        case PrivacyMessage:
        case ApplicationProgramCommand:
            return ParseString(characters, text, introducerLength);
        default:
            return Taken(introducerLength);  // ST out of place, or a control with no use here
    }
}

// Where the item at the front of text would leave a control string's
// scanner at the end of text, when the item is a control string.
bool StringStateAtEnd(const InputCharacters& characters, std::string_view text,
                      KeyDecoder::Skip& state, std::uint8_t& continuations) {
    std::size_t start = 0;
    const unsigned char byte = At(text, 0);
    if (byte == Escape && text.size() >= 3) {
        const unsigned char next = At(text, 1);
        if (next == 'P' || next == 'X' || next == ']' || next == '^' || next == '_') start = 2;
    } else {
        const C1 control = C1At(characters, text);
        if (control.Code == DeviceControlString || control.Code == StartOfString ||
            control.Code == OperatingSystemCommand || control.Code == PrivacyMessage ||
            control.Code == ApplicationProgramCommand) {
            start = control.Length;
        }
    }
    if (start == 0) return false;
    state = KeyDecoder::Skip::String;
    continuations = 0;
    for (std::size_t at = start; at < text.size(); ++at)
        StepString(state, continuations, characters, At(text, at));
    return true;
}

// Pending bytes that have waited out the delay: they will not be finished.
void Settle(KeyDecoder& decoder, Events& events) {
    std::string_view rest = decoder.Pending;
    while (!rest.empty()) {
        if (rest.size() >= 2 && At(rest, 0) == Escape && At(rest, 1) == Escape) {
            events.push_back(Character(27));
            rest.remove_prefix(1);
            continue;
        }
        if (rest.size() == 1 && At(rest, 0) == Escape) {
            events.push_back(Character(27));
        } else if (rest.size() == 2 && At(rest, 0) == Escape) {
            // An introducer alone is the Alt key of its character.
            if (const std::uint8_t alt = AltScanCode(static_cast<char>(At(rest, 1))); alt != 0)
                events.push_back(Extended(alt));
        }
        break;
    }
    decoder.Pending.clear();
    decoder.Skipping = KeyDecoder::Skip::Nothing;
}

// Skips the rest of an item too long to keep; returns how many bytes of
// bytes it took, and leaves in resume an ESC that the end of a control
// string has given back.
std::size_t SkipLongItem(KeyDecoder& decoder, std::string_view bytes, bool& resumeWithEscape) {
    using Skip = KeyDecoder::Skip;
    resumeWithEscape = false;
    std::size_t at = 0;
    if (decoder.Skipping == Skip::SequenceTail) {
        // The rest of an over-long sequence: its parameter and intermediate
        // bytes, then the final byte, are dropped with it.
        while (at < bytes.size() && (IsParameter(At(bytes, at)) || IsIntermediate(At(bytes, at))))
            ++at;
        if (at < bytes.size()) {
            decoder.Skipping = Skip::Nothing;
            if (IsFinal(At(bytes, at))) ++at;
        }
        return at;
    }
    std::uint8_t continuations = decoder.SkipContinuations;
    for (; at < bytes.size(); ++at) {
        const StringStep step =
            StepString(decoder.Skipping, continuations, decoder.Characters, At(bytes, at));
        if (step == StringStep::End) {
            decoder.Skipping = Skip::Nothing;
            return at + 1;
        }
        if (step == StringStep::EndBefore) {
            decoder.Skipping = Skip::Nothing;
            resumeWithEscape = true;
            return at;
        }
    }
    decoder.SkipContinuations = continuations;
    return at;
}

}  // namespace

std::uint8_t AltScanCode(char character) {
    static constexpr std::string_view Rows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static constexpr std::uint8_t RowStarts[] = {0x10, 0x1E, 0x2B};
    character = UnshiftedKey(character);
    if (character >= '1' && character <= '9')
        return static_cast<std::uint8_t>(0x78 + character - '1');
    if (character == '0') return 0x81;
    if (character == '-') return 0x82;
    if (character == '=') return 0x83;
    for (int row = 0; row < 3; ++row) {
        if (const auto place = Rows[row].find(character); place != std::string_view::npos) {
            return static_cast<std::uint8_t>(RowStarts[row] + place);
        }
    }
    return 0;
}

namespace {

// Whether an unfinished control sequence, its parameter bytes from start
// on, can still be a key: not with the private markers of replies and
// mouse reports, an X10 mouse report's "M", or an intermediate byte.
bool SequenceMayBeKey(std::string_view text, std::size_t start) {
    if (start >= text.size()) return true;
    const unsigned char first = At(text, start);
    if (first == '<' || first == '=' || first == '>' || first == '?' || first == 'M') return false;
    for (std::size_t at = start; at < text.size(); ++at) {
        if (IsIntermediate(At(text, at))) return false;
    }
    return true;
}

bool MayBeKey(const InputCharacters& characters, std::string_view text) {
    const unsigned char byte = At(text, 0);
    if (byte == Escape) {
        if (text.size() == 1) return true;  // the Esc key, or Alt with what follows
        const unsigned char next = At(text, 1);
        switch (next) {
            case '[':
                return SequenceMayBeKey(text, 2);
            case 'P':
            case 'X':
            case ']':
            case '^':
            case '_':
                return text.size() == 2;  // alone, the Alt key of the character
            case Escape:
                return true;  // Alt with the key after it, or the Esc key
            default:
                break;
        }
        if (next < 0x80) return true;
        // A C1 control still unknown after the Esc makes the Esc a key; a
        // character beyond ASCII with Alt is none.
        return C1At(characters, text.substr(1)).Code < 0;
    }
    const C1 control = C1At(characters, text);
    if (control.Code < 0) return true;  // a C1 control, or a character
    if (control.Code == ControlSequenceIntroducer) return SequenceMayBeKey(text, control.Length);
    if (control.Code == SingleShift3) return true;
    if (control.Code > 0) return false;  // SS2 or a control string
    return true;                         // part of a character
}

}  // namespace

bool PendingMayBeKey(const KeyDecoder& decoder) {
    if (decoder.Skipping != KeyDecoder::Skip::Nothing || decoder.Pending.empty()) return false;
    return MayBeKey(decoder.Characters, decoder.Pending);
}

void DiscardPending(KeyDecoder& decoder) {
    decoder.Pending.clear();
    decoder.Skipping = KeyDecoder::Skip::Nothing;
    decoder.SkipContinuations = 0;
}

std::vector<KeyEvent> DecodeKeys(KeyDecoder& decoder, std::string_view bytes,
                                 int quietMilliseconds) {
    Events events;
    if (quietMilliseconds >= EscapeDelayMilliseconds) Settle(decoder, events);
    std::string resumed;
    if (decoder.Skipping != KeyDecoder::Skip::Nothing) {
        bool resumeWithEscape = false;
        bytes.remove_prefix(SkipLongItem(decoder, bytes, resumeWithEscape));
        if (resumeWithEscape) {
            resumed = "\x1b";
            resumed.append(bytes);
            bytes = resumed;
        }
    }
    decoder.Pending.append(bytes);
    std::string_view rest = decoder.Pending;
    while (!rest.empty()) {
        const Item item = DecodeOne(decoder.Characters, rest);
        if (item.Length == 0) break;
        Emit(item, events);
        if (item.HasReply) decoder.Replies.push_back(item.Reply);
        rest.remove_prefix(item.Length);
    }
    // An Esc before a sequence grown too long is the Esc key: the sequence
    // is no key to give Alt to.
    while (rest.size() > LongestSequence && At(rest, 0) == Escape && At(rest, 1) == Escape) {
        events.push_back(Character(27));
        rest.remove_prefix(1);
    }
    if (rest.size() > LongestSequence) {
        // Only a control string or a control sequence's parameters grow
        // this long: the rest of it is skipped as it comes.
        KeyDecoder::Skip state{};
        std::uint8_t continuations = 0;
        if (StringStateAtEnd(decoder.Characters, rest, state, continuations)) {
            decoder.Skipping = state;
            decoder.SkipContinuations = continuations;
        } else {
            decoder.Skipping = KeyDecoder::Skip::SequenceTail;
        }
        rest = {};
    }
    decoder.Pending = std::string(rest);
    return events;
}

}  // namespace calculex::terminal
