// SPDX-License-Identifier: MIT
// Host names on the screen. A file or folder name is bytes of the locale's
// character set (UTF-8, as a rule), and may hold any byte but "/" and NUL.
// The screen shows code page 437: each character becomes the PC's code for
// it, and what the PC lacks a "?". The control codes among the bytes would
// act on the screen (a newline moves the cursor, 7 rings the bell, 8 steps
// back over what was written), so they are shown as "?" too.

#include "CharacterSet.hpp"
#include "Installer.hpp"

namespace calculex::installer {

std::string PrintableText(const std::string& text) {
    return terminal::PcText(text, terminal::LocaleCharacterSetName());
}

}  // namespace calculex::installer
