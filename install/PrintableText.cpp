// SPDX-License-Identifier: MIT
// Host names on the screen. A file or folder name may hold any byte but
// "/" and NUL; the control codes among them would act on the screen (a
// newline moves the cursor, 7 rings the bell, 8 steps back over what was
// written), so they are shown as "?".

#include "Installer.hpp"

namespace calculex::installer {

std::string PrintableText(const std::string& text) {
    std::string shown = text;
    for (char& character : shown) {
        const auto code = static_cast<unsigned char>(character);
        if (code < 32 || code == 127) character = '?';
    }
    return shown;
}

}  // namespace calculex::installer
