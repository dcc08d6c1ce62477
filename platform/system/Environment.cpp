// SPDX-License-Identifier: MIT
// Environment variables, looked up the way a PC looks them up: by name in
// upper case.

#include "calculex/Environment.hpp"

#include <unistd.h>

#include <cstring>

namespace calculex::platform {

namespace {

char Upper(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool SameInUpperCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (Upper(left[index]) != Upper(right[index])) return false;
    }
    return true;
}

}  // namespace

std::string EnvironmentValue(std::string_view name) {
    if (name.empty() || name.find('=') != std::string_view::npos) return {};
    // An exact match first, so that of two variables differing in case
    // only, the one spelt as asked wins.
    const char* found = nullptr;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals == nullptr) continue;
        const std::string_view key(*entry, static_cast<std::size_t>(equals - *entry));
        if (key == name) return equals + 1;
        if (found == nullptr && SameInUpperCase(key, name)) found = equals + 1;
    }
    return found != nullptr ? found : "";
}

}  // namespace calculex::platform
