#pragma once
// Turns the bytes a terminal sends for keystrokes into the PC keyboard's
// key events.
//
// Printable characters become their code page 437 codes (UTF-8 characters
// the PC has no key for are ignored); Enter, Backspace, Tab and Esc their PC
// codes; Ctrl-C is Ctrl-Break. Function keys, cursor keys, Home, End, PgUp,
// PgDn, Ins, Del (in their CSI "ESC [" and SS3 "ESC O" forms and the common
// variants, modifiers ignored) and Alt with a letter or digit ("ESC key")
// become the PC's extended keys: character 0 and the PC scan code.
//
// A sequence may arrive split over several reads: the decoder keeps the
// unfinished part. An Esc byte alone is only known to be the Esc key when
// nothing has followed it for EscapeDelayMilliseconds. Sequences the decoder
// does not know are dropped whole.

#include <string>
#include <string_view>
#include <vector>

#include "calculex/Host.hpp"

namespace calculex::terminal {

inline constexpr int EscapeDelayMilliseconds = 40;

struct KeyDecoder {
    std::string Pending;  // the unfinished end of what has arrived
    bool Discarding = false;  // inside an over-long sequence, up to its final byte
};

// Decodes bytes that arrived quietMilliseconds after the previous ones (the
// time the pending bytes have waited). Pending bytes that have waited
// EscapeDelayMilliseconds or more are settled first: a lone Esc becomes the
// Esc key, "ESC O" Alt+O, anything else unfinished is dropped. Call it with
// no bytes to settle pending bytes once the delay has passed.
std::vector<platform::KeyEvent> DecodeKeys(KeyDecoder& decoder, std::string_view bytes,
                                           int quietMilliseconds);

// PC scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t F1 = 0x3B;  // F1 to F10 are 0x3B to 0x44
inline constexpr std::uint8_t F11 = 0x85;
inline constexpr std::uint8_t F12 = 0x86;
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
inline constexpr std::uint8_t ControlAt = 0x03;
}  // namespace scan

// The scan code of Alt with a letter or digit, or 0 for any other character.
std::uint8_t AltScanCode(char character);

}  // namespace calculex::terminal
