// SPDX-License-Identifier: MIT
#pragma once
// An independent reading of typed numbers for the fuzz targets: the grammar
// as regular expressions, whole numbers in 64-bit arithmetic, reals through
// MPFR rounded once to the 80-bit format (64-bit mantissa, subnormals down
// to 2^-16445, overflow from 2^16384 on).

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace calculex::fuzz {

// The number as the readers see it on a line: blanks and control
// characters in front skipped, the run up to the next one kept, cut to
// limit characters. Empty when the line holds no number.
inline std::string NumberOnLine(const std::string& line, std::size_t limit) {
    std::size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
    std::size_t end = start;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    return line.substr(start, std::min(end - start, limit));
}

inline std::optional<std::int32_t> ExpectedInteger(const std::string& text) {
    static const std::regex decimal("([+-]?)([0-9]+)");
    static const std::regex hexadecimal("([+-]?)\\$([0-9A-Fa-f]+)");
    std::smatch match;
    if (std::regex_match(text, match, decimal)) {
        const std::string digits = match[2].str();
        const std::size_t first = digits.find_first_not_of('0');
        const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
        if (significant.size() > 10) return std::nullopt;
        const long long magnitude = std::stoll(significant);
        if (magnitude > 2147483647LL) return std::nullopt;
        return static_cast<std::int32_t>(match[1] == "-" ? -magnitude : magnitude);
    }
    if (std::regex_match(text, match, hexadecimal)) {
        const std::string digits = match[2].str();
        const std::size_t first = digits.find_first_not_of('0');
        const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
        if (significant.size() > 8) return std::nullopt;
        std::uint64_t pattern = std::stoull(significant, nullptr, 16);
        if (match[1] == "-") pattern = (0x100000000ULL - pattern) & 0xFFFFFFFFULL;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
    }
    return std::nullopt;
}

// The typed real rounded once to the 80-bit format; nullopt when the text
// is malformed or the value overflows.
inline std::optional<long double> ExpectedReal(const std::string& text) {
    static const std::regex real("([+-]?)([0-9]*)(\\.([0-9]*))?([eE](.*))?");
    std::smatch match;
    if (!std::regex_match(text, match, real)) return std::nullopt;
    const std::string whole = match[2].str();
    const std::string fraction = match[4].str();
    if (whole.empty() && !match[3].matched) return std::nullopt;
    long exponent = 0;
    if (match[5].matched) {
        const std::optional<std::int32_t> written = ExpectedInteger(match[6].str());
        if (!written || *written < -4998 || *written > 4998) return std::nullopt;
        exponent = *written;
    }
    const bool negative = match[1] == "-";
    const std::string digits = whole + fraction;
    if (digits.find_first_not_of('0') == std::string::npos) return negative ? -0.0_X : 0.0_X;

    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_t value;
    mpfr_init2(value, 64);
    const std::string decimal = "0" + whole + "." + fraction + "e" + std::to_string(exponent);
    const int rounding = mpfr_strtofr(value, decimal.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(value, rounding, MPFR_RNDN);
    std::optional<long double> result;
    if (!mpfr_inf_p(value)) {
        const long double magnitude = mpfr_get_ld(value, MPFR_RNDN);
        result = negative ? -magnitude : magnitude;
    }
    mpfr_clear(value);
    return result;
}

}  // namespace calculex::fuzz
