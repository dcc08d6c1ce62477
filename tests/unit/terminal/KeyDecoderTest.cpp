// SPDX-License-Identifier: MIT
// The key decoder, driven with the bytes terminals send. Every table row is
// decoded in one read, split into two reads at every point, and one byte a
// read: the keys must be the same each way.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CodePage437.hpp"
#include "KeyDecoder.hpp"

namespace calculex::terminal {
namespace {

using platform::KeyEvent;

// Events written compactly: "97" a character, "0:48" an extended key,
// "break" Ctrl-Break.
std::string Show(const std::vector<KeyEvent>& events) {
    std::string text;
    for (const KeyEvent& event : events) {
        if (!text.empty()) text += ' ';
        char item[16];
        if (event.Break) {
            std::snprintf(item, sizeof item, "break");
        } else if (event.Character == 0) {
            std::snprintf(item, sizeof item, "0:%02X", event.ScanCode);
        } else {
            std::snprintf(item, sizeof item, "%d", event.Character);
        }
        text += item;
    }
    return text;
}

void Append(std::vector<KeyEvent>& to, const std::vector<KeyEvent>& events) {
    to.insert(to.end(), events.begin(), events.end());
}

// Decodes the reads one after another with no pause between them, then
// lets the Esc delay pass.
std::string DecodeReads(const std::vector<std::string_view>& reads,
                        const InputCharacters& characters) {
    KeyDecoder decoder;
    decoder.Characters = characters;
    std::vector<KeyEvent> events;
    for (std::string_view read : reads) Append(events, DecodeKeys(decoder, read, 0));
    Append(events, DecodeKeys(decoder, {}, EscapeDelayMilliseconds));
    return Show(events);
}

std::string Printable(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes) {
        if (byte == 0x1B) {
            text += "ESC";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", byte);
            text += hex;
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

struct Case {
    std::string_view Bytes;
    std::string_view Keys;
};

void ExpectKeys(const Case& c, const InputCharacters& characters = {}) {
    SCOPED_TRACE("bytes " + Printable(c.Bytes));
    EXPECT_EQ(DecodeReads({c.Bytes}, characters), c.Keys);
    for (std::size_t split = 1; split < c.Bytes.size(); ++split) {
        EXPECT_EQ(DecodeReads({c.Bytes.substr(0, split), c.Bytes.substr(split)}, characters),
                  c.Keys)
            << "split at " << split;
    }
    std::vector<std::string_view> single;
    for (std::size_t at = 0; at < c.Bytes.size(); ++at) single.push_back(c.Bytes.substr(at, 1));
    EXPECT_EQ(DecodeReads(single, characters), c.Keys) << "one byte a read";
}

TEST(KeyDecoder, PlainKeysAndControlCodes) {
    const Case cases[] = {
        {"a", "97"},
        {"Q1 ", "81 49 32"},
        {"\r", "13"},
        {"\n", "13"},
        {"\x7f", "8"},
        {"\b", "8"},
        {"\t", "9"},
        {"\x03", "break"},
        {"\x01\x04\x06\x13\x1a", "1 4 6 19 26"},
        {std::string_view("\0", 1), "0:03"},
        {"~", "126"},
        {"\x1b", "27"},
        {"\x1b\x1b", "27 27"},
    };
    for (const Case& c : cases) ExpectKeys(c);
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePage437Codes) {
    const Case cases[] = {
        {"é", "130"},
        {"ü£", "129 156"},
        {"π°", "227 248"},
        {"€x", "120"},         // no PC key: ignored
        {"☺", ""},             // a glyph, not a typed character
        {"\xc3", ""},          // unfinished, then cut off
        {"\xa0\xbfz", "122"},  // stray continuation bytes
        {"\xc3z", "122"},      // broken sequence
        {"\xff!", "33"},       // never a lead byte
    };
    for (const Case& c : cases) ExpectKeys(c);
}

TEST(KeyDecoder, CursorAndEditingKeysInCsiAndSs3Forms) {
    const Case cases[] = {
        {"\x1b[A", "0:48"},  {"\x1b[B", "0:50"},  {"\x1b[C", "0:4D"},  {"\x1b[D", "0:4B"},
        {"\x1bOA", "0:48"},  {"\x1bOB", "0:50"},  {"\x1bOC", "0:4D"},  {"\x1bOD", "0:4B"},
        {"\x1b[H", "0:47"},  {"\x1b[F", "0:4F"},  {"\x1bOH", "0:47"},  {"\x1bOF", "0:4F"},
        {"\x1b[1~", "0:47"}, {"\x1b[7~", "0:47"}, {"\x1b[4~", "0:4F"}, {"\x1b[8~", "0:4F"},
        {"\x1b[2~", "0:52"}, {"\x1b[3~", "0:53"}, {"\x1b[5~", "0:49"}, {"\x1b[6~", "0:51"},
        {"\x1b[Z", "0:0F"},  {"\x1bOM", "13"},    {"\x1bOk", "43"},    {"\x1bOp", "48"},
    };
    for (const Case& c : cases) ExpectKeys(c);
}

TEST(KeyDecoder, FunctionKeysInEveryCommonForm) {
    const Case cases[] = {
        {"\x1bOP", "0:3B"},   {"\x1bOQ", "0:3C"},   {"\x1bOR", "0:3D"},   {"\x1bOS", "0:3E"},
        {"\x1b[11~", "0:3B"}, {"\x1b[12~", "0:3C"}, {"\x1b[13~", "0:3D"}, {"\x1b[14~", "0:3E"},
        {"\x1b[15~", "0:3F"}, {"\x1b[17~", "0:40"}, {"\x1b[18~", "0:41"}, {"\x1b[19~", "0:42"},
        {"\x1b[20~", "0:43"}, {"\x1b[21~", "0:44"}, {"\x1b[23~", "0:85"}, {"\x1b[24~", "0:86"},
        {"\x1b[[A", "0:3B"},  {"\x1b[[E", "0:3F"},
    };
    for (const Case& c : cases) ExpectKeys(c);
}

// Shift, Ctrl and Alt with function, cursor and editing keys: the PC's
// scan codes for each combination, in each terminal's form.
TEST(KeyDecoder, ModifiedKeysKeepTheirPcScanCodes) {
    const Case cases[] = {
        // xterm: CSI 1 ; m letter for F1-F4, Home, End and the arrows
        {"\x1b[1;2P", "0:54"},
        {"\x1b[1;2Q", "0:55"},
        {"\x1b[1;2R", "0:56"},
        {"\x1b[1;2S", "0:57"},
        {"\x1b[1;5P", "0:5E"},
        {"\x1b[1;5S", "0:61"},
        {"\x1b[1;3P", "0:68"},
        {"\x1b[1;3S", "0:6B"},
        {"\x1b[1;6P", "0:5E"},
        {"\x1b[1;7P", "0:68"},
        {"\x1b[1;9P", "0:68"},
        {"\x1b[1;1P", "0:3B"},
        {"\x1b[1;5A", "0:8D"},
        {"\x1b[1;5B", "0:91"},
        {"\x1b[1;5C", "0:74"},
        {"\x1b[1;5D", "0:73"},
        {"\x1b[1;5H", "0:77"},
        {"\x1b[1;5F", "0:75"},
        {"\x1b[1;3A", "0:98"},
        {"\x1b[1;3B", "0:A0"},
        {"\x1b[1;3C", "0:9D"},
        {"\x1b[1;3D", "0:9B"},
        {"\x1b[1;3H", "0:97"},
        {"\x1b[1;3F", "0:9F"},
        {"\x1b[1;2A", "0:48"},
        {"\x1b[1;2D", "0:4B"},
        {"\x1b[1;4C", "0:9D"},
        {"\x1b[5C", "0:74"},
        // xterm: CSI n ; m ~ for F5-F12 and the editing keys
        {"\x1b[15;2~", "0:58"},
        {"\x1b[17;5~", "0:63"},
        {"\x1b[21;3~", "0:71"},
        {"\x1b[21;2~", "0:5D"},
        {"\x1b[23;2~", "0:87"},
        {"\x1b[24;2~", "0:88"},
        {"\x1b[23;5~", "0:89"},
        {"\x1b[24;5~", "0:8A"},
        {"\x1b[23;3~", "0:8B"},
        {"\x1b[24;3~", "0:8C"},
        {"\x1b[24;7~", "0:8C"},
        {"\x1b[11;2~", "0:54"},
        {"\x1b[2;5~", "0:92"},
        {"\x1b[3;5~", "0:93"},
        {"\x1b[5;5~", "0:84"},
        {"\x1b[6;5~", "0:76"},
        {"\x1b[2;3~", "0:A2"},
        {"\x1b[3;3~", "0:A3"},
        {"\x1b[5;3~", "0:99"},
        {"\x1b[6;3~", "0:A1"},
        {"\x1b[3;2~", "0:53"},
        {"\x1b[1;5~", "0:77"},
        {"\x1b[4;3~", "0:9F"},
        // SS3 with a modifier (older xterm, VTE, Konsole)
        {"\x1bO2P", "0:54"},
        {"\x1bO5A", "0:8D"},
        {"\x1bO1;2P", "0:54"},
        {"\x1bO3S", "0:6B"},
        // Tab
        {"\x1b[1;5Z", "0:94"},
        {"\x1b[1;3Z", "0:A5"},
        // xterm's modifyOtherKeys and the CSI u form
        {"\x1b[27;5;9~", "0:94"},
        {"\x1b[27;2;9~", "0:0F"},
        {"\x1b[27;3;97~", "0:1E"},
        {"\x1b[27;5;13~", "10"},
        {"\x1b[97;5u", "1"},
        {"\x1b[99;5u", "break"},
        {"\x1b[97;3u", "0:1E"},
        {"\x1b[13u", "13"},
        {"\x1b[97;2u", "65"},
        {"\x1b[49;2u", "33"},
        {"\x1b[127;3u", "0:0E"},
        {"\x1b[50;5u", "0:03"},
        // rxvt: $ Shift, ^ Ctrl, @ both; CSI a..d Shift and SS3 a..d Ctrl with the arrows
        {"\x1b[11^", "0:5E"},
        {"\x1b[24^", "0:8A"},
        {"\x1b[23$", "0:87"},
        {"\x1b[24$", "0:88"},
        {"\x1b[25^", "0:60"},
        {"\x1b[23@", "0:89"},
        {"\x1b[7^", "0:77"},
        {"\x1b[8$", "0:4F"},
        {"\x1b[3^", "0:93"},
        {"\x1b[2$", "0:52"},
        {"\x1b[5@", "0:84"},
        {"\x1b[a", "0:48"},
        {"\x1b[d", "0:4B"},
        {"\x1bOa", "0:8D"},
        {"\x1bOc", "0:74"},
        {"\x1bOd", "0:73"},
        // Esc before a key for Alt (rxvt, the Linux console)
        {"\x1b\x1b[A", "0:98"},
        {"\x1b\x1b[11~", "0:68"},
        {"\x1b\x1bOP", "0:68"},
        {"\x1b\x1b[5^", "0:99"},
        // the Linux console's Shift-F3 to Shift-F10 (also rxvt's)
        {"\x1b[25~", "0:56"},
        {"\x1b[26~", "0:57"},
        {"\x1b[28~", "0:58"},
        {"\x1b[29~", "0:59"},
        {"\x1b[31~", "0:5A"},
        {"\x1b[34~", "0:5D"},
    };
    for (const Case& c : cases) ExpectKeys(c);
}

TEST(KeyDecoder, AltWithCharacterKeys) {
    const Case cases[] = {
        {"\x1bq", "0:10"},     {"\x1bp", "0:19"},    {"\033a", "0:1E"},  {"\x1bl", "0:26"},
        {"\x1bz", "0:2C"},     {"\x1bm", "0:32"},    {"\x1bx", "0:2D"},  {"\0331", "0:78"},
        {"\0339", "0:80"},     {"\0330", "0:81"},    {"\x1b-", "0:82"},  {"\x1b=", "0:83"},
        {"\x1b,", "0:33"},     {"\x1b.", "0:34"},    {"\x1b/", "0:35"},  {"\x1b;", "0:27"},
        {"\x1b'", "0:28"},     {"\x1b`", "0:29"},    {"\x1b\\", "0:2B"}, {"\x1b!", "0:78"},
        {"\x1b\x7f", "0:0E"},  {"\x1b\r", "0:1C"},   {"\x1b\t", "0:A5"}, {"\x1b ", "32"},
        {"\x1b\x03", "break"}, {"\x1b\x01x", "120"}, {"\033éx", "120"},  {"\x1b\x1bx", "27 0:2D"},
    };
    for (const Case& c : cases) ExpectKeys(c);
}

// Terminal reports and control strings are consumed whole: none of their
// bytes becomes a key, and the key after them still arrives.
TEST(KeyDecoder, NothingOfAControlStringOrReportIsTyped) {
    const Case cases[] = {
        {"\x1b]52;c;eHl6\x1b\\x", "120"},  // OSC ended by ST
        {"\x1b]0;title 5\x07x", "120"},    // OSC ended by BEL
        {"\x1bP1$r0;1m\x1b\\x", "120"},    // DCS
        {"\x1b_Gi=1;OK\x1b\\x", "120"},    // APC
        {"\x1b^note\x1b\\x", "120"},       // PM
        {"\x1bXsos\x1b\\x", "120"},        // SOS
        {"\x1bPab\x18x", "120"},           // cancelled by CAN
        {"\x1b]0;t\x1b[Ax", "0:48 120"},   // cut short by the next sequence
        {"\x1b]0;é“”\x07x", "120"},        // UTF-8 inside (“ ends in the byte 9C)
        {"\x9d"
         "0;t\x07x",
         "120"},  // 8-bit OSC
        {"\x9d"
         "0;t\x9cx",
         "120"},  // ... ended by the 8-bit ST
        {"\xc2\x9d"
         "0;t\xc2\x9cx",
         "120"},                // both in their UTF-8 form
        {"\x90q\x9cx", "120"},  // 8-bit DCS
        {"\x9b"
         "31mx",
         "120"},  // 8-bit CSI
        {"\xc2\x9b"
         "31mx",
         "120"},  // its UTF-8 form
        {"\x9b"
         "A",
         "0:48"},  // a key in 8-bit form
        {"\x8f"
         "Ax",
         "0:48 120"},                       // 8-bit SS3
        {"\x8eZx", "120"},                  // SS2 and its character
        {"\x85x", "120"},                   // another C1 control
        {"\x9cx", "120"},                   // a stray ST
        {"\x1b[M 5%x", "120"},              // X10 mouse report
        {"\x1b[M\x1b\x1b\x1bx", "120"},     // ... whatever its bytes
        {"\x1b[<0;10;5Mx", "120"},          // SGR mouse press
        {"\x1b[<0;10;5mx", "120"},          // ... and release
        {"\x1b[32;10;5Mx", "120"},          // urxvt mouse report
        {"\x1b[Ix\x1b[O", "120"},           // focus in and out
        {"\x1b[200~ab\x1b[201~", "97 98"},  // bracketed paste marks
        {"\x1b[?1;2cx", "120"},             // a device report
        {"\x1b[12;40Rx", "120"},            // a cursor position report
        {"\x1b[4;2$yx", "120"},             // a mode report
        {"\x1b[99~x", "120"},               // no such key
        {"\x1b[Ex", "120"},                 // keypad centre
        {"\x1b[1;\x03", "break"},           // a control byte breaks a sequence
    };
    for (const Case& c : cases) ExpectKeys(c);
}

// The two replies the host asks for are kept for it, however the reads cut
// them, and are no keys either.
TEST(KeyDecoder, DeviceAttributesAndModeStatesAreKeptForTheHost) {
    using Kind = TerminalReply::Kind;
    const std::string_view bytes = "\x1b[?2026;2$yx\x1b[?1036;0$y\x9b?62;22cy\x1b[4;2$y";
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        KeyDecoder decoder;
        decoder.Characters.Utf8 = false;  // 0x9B is the 8-bit CSI
        decoder.Characters.HighBytes.fill(InputCharacters::C1Control);
        std::vector<KeyEvent> events = DecodeKeys(decoder, bytes.substr(0, split), 0);
        Append(events, DecodeKeys(decoder, bytes.substr(split), 0));
        EXPECT_EQ(Show(events), "120 121") << split;
        const std::vector<TerminalReply> expected = {
            {Kind::ModeState, 2026, 2},
            {Kind::ModeState, 1036, 0},
            {Kind::DeviceAttributes, 0, 0},
        };
        EXPECT_EQ(decoder.Replies, expected) << split;  // the ANSI mode report is not one
    }
}

// What KeyPressed can know of bytes that have begun to arrive.
TEST(KeyDecoder, PendingBytesMayStillBeAKeyOrCannotBe) {
    const struct {
        std::string_view Bytes;
        bool MayBeKey;
    } cases[] = {
        {"\x1b", true},                                    // Esc, or Alt with a key
        {"\x1b[", true},                                   // Alt-[, or a cursor key
        {"\x1b[1;5", true},                                // Ctrl with a cursor key
        {"\x1b[20", true},                                 // F9, or a paste mark
        {"\x1bO", true},                                   // Alt-O, or an SS3 key
        {"\x1b]", true},                                   // Alt-]
        {"\x1b\x1b[", true},                               // Alt with a cursor key
        {"\xc3", true},                                    // the start of a character
        {"\x1b]0;title", false},                           // a control string
        {"\x1bP1$r", false},     {"\x1b[<0;10", false},    // a mouse report
        {"\x1b[M ", false},      {"\x1b[?2026;2", false},  // a reply
        {"\x1b[4;2$", false},    {"\x1b\x1b[<0", true},    // the first Esc is the Esc key
        {"\xc2\x9d", false},                               // an 8-bit OSC in its UTF-8 form
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        DecodeKeys(decoder, c.Bytes, 0);
        EXPECT_EQ(PendingMayBeKey(decoder), c.MayBeKey) << Printable(c.Bytes);
    }
    KeyDecoder decoder;
    EXPECT_FALSE(PendingMayBeKey(decoder));
    DecodeKeys(decoder, "\x1b]" + std::string(100, 'x'), 0);  // skipped as it comes
    EXPECT_FALSE(PendingMayBeKey(decoder));
}

// A single-byte character set: its letters are typed characters, the bytes
// it leaves as C1 controls introduce sequences, in the locale's way.
TEST(KeyDecoder, ASingleByteCharacterSetReadsItsOwnBytes) {
    InputCharacters latin1;
    latin1.Utf8 = false;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        latin1.HighBytes[byte - 0x80] =
            byte < 0xA0 ? InputCharacters::C1Control
                        : static_cast<std::int16_t>(CodePage437FromUnicode(byte));
    }
    const Case cases[] = {
        {"\xe9", "130"},          // é
        {"\xfc\xa3", "129 156"},  // ü £
        {"\xa4x", "120"},         // ¤: no PC key
        {"\x9b"
         "31mx",
         "120"},  // 8-bit CSI
        {"\x9d"
         "0;\xe9\x9cx",
         "120"},
        {"\x1b\xe9x", "120"},  // Alt with é: no PC key
        {"\xc3\xa9", ""},      // UTF-8 bytes are two characters here, Ã and ©: no PC keys
    };
    for (const Case& c : cases) ExpectKeys(c, latin1);
    InputCharacters cyrillic = latin1;  // a set whose byte 9B is a character
    cyrillic.HighBytes[0x9B - 0x80] = 0xF5;
    ExpectKeys({"\x9b"
                "31m",
                "245 51 49 109"},
               cyrillic);
}

TEST(KeyDecoder, IntroducersAloneSettleAsAltKeysAfterTheDelay) {
    const Case cases[] = {
        {"\x1bO", "0:18"},        {"\x1b[", "0:1A"},  {"\x1b]", "0:1B"}, {"\x1bP", "0:19"},
        {"\x1bX", "0:2D"},        {"\x1b^", "0:7D"},  {"\x1b_", "0:82"}, {"\x1b[1;", ""},
        {"\xe2\x82", ""},         {"\x1b]0;cut", ""}, {"\x9b", ""},      {"\xc2", ""},
        {"\x1b\x1b[", "27 0:1A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.Bytes));
        KeyDecoder decoder;
        EXPECT_EQ(Show(DecodeKeys(decoder, c.Bytes, 0)), "");
        EXPECT_EQ(Show(DecodeKeys(decoder, "", EscapeDelayMilliseconds - 1)), "");
        EXPECT_EQ(Show(DecodeKeys(decoder, "", EscapeDelayMilliseconds)), c.Keys);
        EXPECT_TRUE(decoder.Pending.empty());
    }
}

TEST(KeyDecoder, AKeyAfterTheDelayDoesNotJoinAnEarlierEsc) {
    KeyDecoder decoder;
    DecodeKeys(decoder, "\x1b", 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "q", 500)), "27 113");
    DecodeKeys(decoder, "\x1b", 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "q", 3)), "0:10");  // typed together: Alt+Q
    // A control string cut off by a pause does not swallow what comes after.
    DecodeKeys(decoder, "\x1b]52;c;", 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "5", 500)), "53");
}

// Random mixes of the bytes that make up key sequences and control strings:
// however the bytes are split over reads, the keys are the same.
TEST(KeyDecoder, HowBytesAreSplitOverReadsNeverChangesTheKeys) {
    static constexpr std::string_view Pieces[] = {
        "\x1b", "[",    "O",    "1",    "2",    ";",    "5",    "~",    "A", "P",    "q", "x",
        "\r",   "\x03", "\x7f", "\xc3", "\xa9", "\xe2", "\x82", "\xac", "?", "Z",    " ", "]",
        "\x07", "\\",   "\x9b", "\x9c", "\xc2", "M",    "<",    "$",    "^", "\x18", "_", "\x9d",
    };
    std::mt19937 random(2024);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) bytes += Pieces[random() % std::size(Pieces)];
        const std::string expected = DecodeReads({bytes}, {});
        std::vector<std::string_view> reads;
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t size = 1 + random() % 4;
            reads.push_back(std::string_view(bytes).substr(start, size));
            start += size;
        }
        ASSERT_EQ(DecodeReads(reads, {}), expected) << "bytes " << Printable(bytes);
    }
}

TEST(KeyDecoder, EndlessSequencesDoNotGrowThePendingBytes) {
    const std::string inputs[] = {"\x1b[" + std::string(100, '1'),
                                  "\x1b]" + std::string(1000, 'z')};
    for (const std::string& input : inputs) {
        KeyDecoder decoder;
        DecodeKeys(decoder, input, 0);
        EXPECT_LE(decoder.Pending.size(), LongestSequence);
    }
    // The rest of the sequence, up to its final byte, goes with it; the rest
    // of the string up to its end.
    KeyDecoder decoder;
    DecodeKeys(decoder, inputs[0], 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "~a", 1)), "97");
    DecodeKeys(decoder, inputs[1], 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "zz5\x1b", 1)), "");
    EXPECT_EQ(Show(DecodeKeys(decoder, "\\a", 1)), "97");
}

// Found by the fuzz target: an over-long sequence cut across reads once
// left its tail to arrive as typed characters, while in one read it was
// dropped whole.
TEST(KeyDecoder, OverlongItemsAreDroppedWholeWhereverTheyAreCut) {
    const std::string bytes[] = {
        "\x1b[" + std::string(40, '/') + "Aa",
        "\x1b\x1b[" + std::string(61, '0') + "Aa",
        "\x1b\x1b[" + std::string(62, '0') + "Aa",
        "\x1b]" + std::string(100, '1') + "\x1b[Aa",
        "\x1b]" + std::string(100, '\xe2') +
            "\x80\x9c\x07"
            "a",
    };
    const std::string_view keys[] = {"97", "0:98 97", "27 0:48 97", "0:48 97", "97"};
    for (std::size_t i = 0; i < std::size(bytes); ++i) ExpectKeys({bytes[i], keys[i]});
}

}  // namespace
}  // namespace calculex::terminal
