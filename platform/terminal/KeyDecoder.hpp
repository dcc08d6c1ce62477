// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends for keystrokes into the PC keyboard's
// key events.
//
// Printable characters become their code page 437 codes (characters the PC
// has no key for are ignored); Enter, Backspace, Tab and Esc their PC codes;
// Ctrl-C is Ctrl-Break. Function keys, cursor keys, Home, End, PgUp, PgDn,
// Ins and Del, alone or with Shift, Ctrl and Alt, become the PC's extended
// keys: character 0 and the PC scan code of that combination (Alt before
// Ctrl before Shift, as the PC keyboard takes them; Shift with a cursor or
// editing key is the plain key). The forms read:
//
//   xterm and its kin   CSI 1;m A..D H F P..S, CSI n;m ~, SS3 m P..S,
//                       CSI 27;m;c ~ and CSI c;m u for other keys
//   rxvt                CSI n $ (Shift), CSI n ^ (Ctrl), CSI n @ (both),
//                       CSI a..d (Shift+cursor), SS3 a..d (Ctrl+cursor),
//                       Esc before a key for Alt
//   Linux console       CSI [ A..E (F1-F5); Shift-F3..F10 as CSI 25~..34~
//   every terminal      Esc before a character for Alt
//
// where m is 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl, 8 for Meta (Meta
// counts as Alt). The Linux console and rxvt send Shift-F1 and Shift-F2 as
// the bytes of F11 and F12, and those are what they are taken for.
//
// What the terminal sends that is not a key is consumed whole and never
// typed: control sequences (CSI, 7-bit and 8-bit) such as focus reports
// and bracketed-paste marks, X10 mouse reports (CSI M and three bytes) and
// SGR ones (CSI < ... M), control strings (OSC, DCS, SOS, PM, APC, up to
// BEL or ST), SS2 and SS3 with their character, and the other C1 controls.
// Of the terminal's replies, two are kept for the host, which asks for
// them at start-up: the primary device attributes (CSI ? ... c) and the
// state of a DEC private mode (DECRPM, CSI ? mode ; state $ y).
//
// A sequence may arrive split over several reads: the decoder keeps the
// unfinished part, at most LongestSequence bytes; a longer control string
// is skipped byte by byte up to its end. An Esc byte, and the 7-bit
// introducers that are also Alt keys ("ESC [", "ESC O", "ESC P" ...), are
// only known to be keys when nothing has followed them for
// EscapeDelayMilliseconds; anything else unfinished after that delay is
// dropped, so that a cut-off string cannot swallow the keys typed after it.
//
// Bytes 0x80-0xFF are read as the locale's character set says: UTF-8
// (where a byte 0x80-0x9F that cannot start a character, and the
// characters U+0080-U+009F, are C1 controls), or a single-byte set given
// as a table (where the bytes the set leaves as C1 controls are those).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculex/Host.hpp"

namespace calculex::terminal {

inline constexpr int EscapeDelayMilliseconds = 40;
inline constexpr std::size_t LongestSequence = 64;

// How the bytes 0x80-0xFF of the keyboard read.
struct InputCharacters {
    static constexpr std::int16_t NoKey = -1;      // a character the PC has no key for
    static constexpr std::int16_t C1Control = -2;  // a C1 control
    bool Utf8 = true;
    // For a single-byte set: each byte 0x80-0xFF as a code page 437 code,
    // NoKey or C1Control.
    std::array<std::int16_t, 128> HighBytes{};
};

// A reply of the terminal, among the keys.
struct TerminalReply {
    enum class Kind : std::uint8_t { DeviceAttributes, ModeState };
    Kind Which = Kind::DeviceAttributes;
    int Mode = 0;   // a ModeState's DEC private mode
    int State = 0;  // 0 not recognised, 1 set, 2 reset, 3 always set, 4 always reset
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

struct KeyDecoder {
    InputCharacters Characters;
    std::vector<TerminalReply> Replies;  // as they came; the host takes them
    std::string Pending;                 // the unfinished end of what has arrived
    // Inside an item too long to keep: what is being skipped to its end.
    enum class Skip : std::uint8_t {
        Nothing,
        SequenceTail,    // a control sequence's parameter bytes, then its final byte
        String,          // a control string, up to BEL or ST
        StringEscape,    // the same, just after an ESC byte
        StringUtf8Lead,  // the same, just after a UTF-8 byte 0xC2 (0xC2 0x9C is ST)
    };
    Skip Skipping = Skip::Nothing;
    std::uint8_t SkipContinuations = 0;  // of a UTF-8 character inside a skipped string
};

// Decodes bytes that arrived quietMilliseconds after the previous ones (the
// time the pending bytes have waited). Pending bytes that have waited
// EscapeDelayMilliseconds or more are settled first: a lone Esc becomes the
// Esc key, "ESC O" Alt+O and so on, anything else unfinished is dropped.
// Call it with no bytes to settle pending bytes once the delay has passed.
std::vector<platform::KeyEvent> DecodeKeys(KeyDecoder& decoder, std::string_view bytes,
                                           int quietMilliseconds);

// Forgets what has arrived and not been decoded; keeps the character set.
void DiscardPending(KeyDecoder& decoder);

// Whether the unfinished bytes can still turn out to be a key (a lone Esc,
// the start of a cursor key, part of a character), as opposed to having
// begun something that is no key whatever follows: a control string, a
// mouse report, a reply. False when nothing is pending.
bool PendingMayBeKey(const KeyDecoder& decoder);

// PC scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t F1 = 0x3B;         // F1 to F10 are 0x3B to 0x44
inline constexpr std::uint8_t ShiftF1 = 0x54;    // to 0x5D
inline constexpr std::uint8_t ControlF1 = 0x5E;  // to 0x67
inline constexpr std::uint8_t AltF1 = 0x68;      // to 0x71
inline constexpr std::uint8_t F11 = 0x85, F12 = 0x86;
inline constexpr std::uint8_t ShiftF11 = 0x87, ShiftF12 = 0x88;
inline constexpr std::uint8_t ControlF11 = 0x89, ControlF12 = 0x8A;
inline constexpr std::uint8_t AltF11 = 0x8B, AltF12 = 0x8C;
inline constexpr std::uint8_t Home = 0x47;
inline constexpr std::uint8_t Up = 0x48;
inline constexpr std::uint8_t PageUp = 0x49;
inline constexpr std::uint8_t Left = 0x4B;
inline constexpr std::uint8_t Right = 0x4D;
inline constexpr std::uint8_t End = 0x4F;
inline constexpr std::uint8_t Down = 0x50;
inline constexpr std::uint8_t PageDown = 0x51;
inline constexpr std::uint8_t Insert = 0x52;
inline constexpr std::uint8_t Delete = 0x53;
inline constexpr std::uint8_t ShiftTab = 0x0F;
inline constexpr std::uint8_t ControlTab = 0x94;
inline constexpr std::uint8_t AltTab = 0xA5;
inline constexpr std::uint8_t AltEscape = 0x01;
inline constexpr std::uint8_t AltBackspace = 0x0E;
inline constexpr std::uint8_t AltEnter = 0x1C;
inline constexpr std::uint8_t ControlAt = 0x03;
}  // namespace scan

// The scan code of Alt with a character key (letters, digits, punctuation
// of the US layout, shifted or not), or 0 for any other character.
std::uint8_t AltScanCode(char character);

}  // namespace calculex::terminal
