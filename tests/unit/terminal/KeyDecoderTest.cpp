// The key decoder, driven with the bytes terminals send.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KeyDecoder.hpp"

namespace calculex::terminal {
namespace {

using platform::KeyEvent;

// Events written compactly: "a" a character, "0:48" an extended key,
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

std::string Decode(std::string_view bytes) {
    KeyDecoder decoder;
    return Show(DecodeKeys(decoder, bytes, 0));
}

struct Case {
    std::string_view Bytes;
    std::string_view Keys;
};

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
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << "bytes " << c.Bytes;
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePage437Codes) {
    const Case cases[] = {
        {"é", "130"},
        {"ü£", "129 156"},
        {"π°", "227 248"},
        {"€x", "120"},         // no PC key: ignored
        {"☺", ""},             // a glyph, not a typed character
        {"\xc3", ""},          // unfinished: waits
        {"\x80\xbfz", "122"},  // stray continuation bytes
        {"\xc3z", "122"},      // broken sequence
        {"\xff!", "33"},       // never a lead byte
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << "bytes " << c.Bytes;
}

TEST(KeyDecoder, CursorAndEditingKeysInCsiAndSs3Forms) {
    const Case cases[] = {
        {"\x1b[A", "0:48"},    {"\x1b[B", "0:50"},    {"\x1b[C", "0:4D"},    {"\x1b[D", "0:4B"},
        {"\x1bOA", "0:48"},    {"\x1bOB", "0:50"},    {"\x1bOC", "0:4D"},    {"\x1bOD", "0:4B"},
        {"\x1b[H", "0:47"},    {"\x1b[F", "0:4F"},    {"\x1bOH", "0:47"},    {"\x1bOF", "0:4F"},
        {"\x1b[1~", "0:47"},   {"\x1b[7~", "0:47"},   {"\x1b[4~", "0:4F"},   {"\x1b[8~", "0:4F"},
        {"\x1b[2~", "0:52"},   {"\x1b[3~", "0:53"},   {"\x1b[5~", "0:49"},   {"\x1b[6~", "0:51"},
        {"\x1b[1;5A", "0:48"}, {"\x1b[1;2D", "0:4B"}, {"\x1b[3;5~", "0:53"}, {"\x1b[5^", "0:49"},
        {"\x1b[Z", "0:0F"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << "bytes " << c.Bytes.substr(1);
}

TEST(KeyDecoder, FunctionKeysInEveryCommonForm) {
    const Case cases[] = {
        {"\x1bOP", "0:3B"},   {"\x1bOQ", "0:3C"},   {"\x1bOR", "0:3D"},    {"\x1bOS", "0:3E"},
        {"\x1b[11~", "0:3B"}, {"\x1b[12~", "0:3C"}, {"\x1b[13~", "0:3D"},  {"\x1b[14~", "0:3E"},
        {"\x1b[15~", "0:3F"}, {"\x1b[17~", "0:40"}, {"\x1b[18~", "0:41"},  {"\x1b[19~", "0:42"},
        {"\x1b[20~", "0:43"}, {"\x1b[21~", "0:44"}, {"\x1b[23~", "0:85"},  {"\x1b[24~", "0:86"},
        {"\x1b[[A", "0:3B"},  {"\x1b[[E", "0:3F"},  {"\x1b[1;2P", "0:3B"}, {"\x1b[1;5S", "0:3E"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << "bytes " << c.Bytes.substr(1);
}

TEST(KeyDecoder, AltWithLettersAndDigits) {
    const Case cases[] = {
        {"\x1bq", "0:10"}, {"\x1bp", "0:19"}, {"\033a", "0:1E"}, {"\x1bl", "0:26"},
        {"\x1bz", "0:2C"}, {"\x1bm", "0:32"}, {"\x1bX", "0:2D"}, {"\0331", "0:78"},
        {"\0339", "0:80"}, {"\0330", "0:81"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << "bytes " << c.Bytes.substr(1);
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    const Case cases[] = {
        {"\x1b[99~x", "120"},      // no such key
        {"\x1b[?1;2cx", "120"},    // a device report
        {"\x1b[200~ab", "97 98"},  // bracketed paste marks
        {"\x1b[Ex", "120"},        // keypad centre
        {"\x1b,x", "120"},         // Alt with punctuation
        {"\x1b\x7fx", "120"},      // Alt+Backspace
        {"\033éx", "120"},         // Alt with a non-ASCII letter
        {"\x1b[1;\x03", "break"},  // a control byte breaks the sequence
        {"\x1bOMx", "13 120"},     // keypad Enter
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << "bytes " << c.Bytes.substr(1);
}

TEST(KeyDecoder, EverySplitOfASequenceDecodesTheSame) {
    const std::string_view inputs[] = {"\x1b[1;5A", "\x1b[24~", "\x1bOP",
                                       "\x1b[[C",   "x\x1bqy",  "é\x1b[3~"};
    for (std::string_view input : inputs) {
        const std::string whole = Decode(input);
        for (std::size_t split = 1; split < input.size(); ++split) {
            KeyDecoder decoder;
            std::vector<KeyEvent> events = DecodeKeys(decoder, input.substr(0, split), 0);
            for (const KeyEvent& event : DecodeKeys(decoder, input.substr(split), 5))
                events.push_back(event);
            EXPECT_EQ(Show(events), whole) << "split at " << split;
        }
        KeyDecoder decoder;  // one byte a read
        std::vector<KeyEvent> events;
        for (char byte : input) {
            for (const KeyEvent& event : DecodeKeys(decoder, std::string_view(&byte, 1), 1)) {
                events.push_back(event);
            }
        }
        EXPECT_EQ(Show(events), whole);
    }
}

// Random mixes of the bytes that make up key sequences: however the bytes
// are split over reads, the keys are the same.
TEST(KeyDecoder, HowBytesAreSplitOverReadsNeverChangesTheKeys) {
    static constexpr std::string_view Pieces[] = {
        "\x1b", "[",    "O",    "1",    "2",    ";",    "5",    "~",    "A", "P", "q", "x",
        "\r",   "\x03", "\x7f", "\xc3", "\xa9", "\xe2", "\x82", "\xac", "[", "?", "Z", " ",
    };
    std::mt19937 random(2024);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = 1 + static_cast<int>(random() % 20);
        for (int i = 0; i < length; ++i) bytes += Pieces[random() % std::size(Pieces)];
        KeyDecoder whole;
        std::vector<KeyEvent> expected = DecodeKeys(whole, bytes, 0);
        for (const KeyEvent& event : DecodeKeys(whole, "", EscapeDelayMilliseconds)) {
            expected.push_back(event);
        }
        KeyDecoder split;
        std::vector<KeyEvent> events;
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t size = 1 + random() % 4;
            for (const KeyEvent& event :
                 DecodeKeys(split, std::string_view(bytes).substr(start, size), 1)) {
                events.push_back(event);
            }
            start += size;
        }
        for (const KeyEvent& event : DecodeKeys(split, "", EscapeDelayMilliseconds)) {
            events.push_back(event);
        }
        ASSERT_EQ(Show(events), Show(expected)) << "bytes " << bytes;
    }
}

TEST(KeyDecoder, ALoneEscIsEscOnceTheDelayHasPassed) {
    KeyDecoder decoder;
    EXPECT_EQ(Show(DecodeKeys(decoder, "\x1b", 0)), "");
    EXPECT_EQ(Show(DecodeKeys(decoder, "", EscapeDelayMilliseconds - 1)), "");
    EXPECT_EQ(Show(DecodeKeys(decoder, "", EscapeDelayMilliseconds)), "27");
    EXPECT_TRUE(decoder.Pending.empty());
    EXPECT_EQ(Show(DecodeKeys(decoder, "", 1000)), "");
}

TEST(KeyDecoder, AKeyAfterTheDelayDoesNotJoinAnEarlierEsc) {
    KeyDecoder decoder;
    DecodeKeys(decoder, "\x1b", 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "q", 500)), "27 113");
    DecodeKeys(decoder, "\x1b", 0);
    EXPECT_EQ(Show(DecodeKeys(decoder, "q", 3)), "0:10");  // typed together: Alt+Q
}

TEST(KeyDecoder, EscapeBytesSettleAfterTheDelay) {
    const Case cases[] = {
        {"\x1bO", "0:18"},  // Alt+O, not an unfinished SS3
        {"\x1b[", ""},      // Alt+[ has no PC key
        {"\x1b[1;", ""},    // a sequence cut short: dropped
        {"\xe2\x82", ""},   // half a character
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(Show(DecodeKeys(decoder, c.Bytes, 0)), "");
        EXPECT_EQ(Show(DecodeKeys(decoder, "", EscapeDelayMilliseconds)), c.Keys);
        EXPECT_TRUE(decoder.Pending.empty());
    }
}

TEST(KeyDecoder, TwoEscsAndEscBeforeASequence) {
    EXPECT_EQ(Decode("\x1b\x1b[A"), "27 0:48");
    KeyDecoder decoder;
    EXPECT_EQ(Show(DecodeKeys(decoder, "\x1b\x1b", 0)), "27");
    EXPECT_EQ(Show(DecodeKeys(decoder, "", EscapeDelayMilliseconds)), "27");
}

TEST(KeyDecoder, EndlessSequencesDoNotGrowThePendingBytes) {
    KeyDecoder decoder;
    DecodeKeys(decoder, "\x1b[" + std::string(100, '1'), 0);
    EXPECT_LE(decoder.Pending.size(), 40u);
    // The rest of the sequence, up to its final byte, goes with it.
    EXPECT_EQ(Show(DecodeKeys(decoder, "~a", 1)), "97");
}

// Found by the fuzz target: an over-long sequence cut across reads once
// left its tail to arrive as typed characters, while in one read it was
// dropped whole.
TEST(KeyDecoder, AnOverlongSequenceIsDroppedWholeWhereverItIsCut) {
    const std::string bytes = "\x1b[" + std::string(40, '/') + "Aa";
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        SCOPED_TRACE(split);
        KeyDecoder decoder;
        auto events = DecodeKeys(decoder, bytes.substr(0, split), 0);
        const auto rest = DecodeKeys(decoder, bytes.substr(split), 0);
        events.insert(events.end(), rest.begin(), rest.end());
        EXPECT_EQ(Show(events), "97");
    }
    KeyDecoder decoder;
    EXPECT_EQ(Show(DecodeKeys(decoder, bytes, 0)), "97");
}

}  // namespace
}  // namespace calculex::terminal
