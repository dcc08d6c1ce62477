// SPDX-License-Identifier: MIT
// Writes tests/unit/mathkit/HardCaseTable.hpp: the hardest cases to round
// that we know of for each math kit function, each with what the function
// must give there (the correctly rounded Extended, or the overflow stop),
// the number of identical bits after the rounding bit of its exact value
// and whether that value lies next to a midpoint or next to an Extended
// number (or is one of them: a tie or an exact result). From MPFR
// (CorrectRounding.hpp), apart from the kit.
//
// The cases come from three places:
//   - lists of arguments (tests/unit/mathkit/HardCases/*.cases): what the
//     worst-case search (search_worst_cases) found, and lists published for
//     this format, each under a "# source:" line naming where it is from;
//   - families written down here (Families below): tiny arguments, where
//     the first terms of the series decide; the arguments next to the
//     points where the kit's functions change form; powers whose exact
//     value is an Extended or a midpoint between two (ties); results next
//     to the ends of the range.
//
//   make_hard_cases LISTS...            writes the header to the standard output
//   make_hard_cases --check FILE LISTS... compares FILE with what it would write
//
// A unit test runs the second form on the table; after a change of the lists
// or the families, write the table anew with the first form.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CorrectRounding.hpp"

namespace {

using namespace calculex::mathkit::rounding;

struct Case {
    Function Which;
    Real X = 0, Y = 0;
    std::string Source;
};

// ---- Families ------------------------------------------------------------------

Real Next(Real x) { return std::nextafter(x, std::numeric_limits<Real>::infinity()); }
Real Previous(Real x) { return std::nextafter(x, -std::numeric_limits<Real>::infinity()); }

// x and its two neighbours on each side.
void Around(std::vector<Case>& cases, Function f, Real x, const std::string& source, Real y = 0) {
    Real at = x;
    for (int i = 0; i < 2; ++i) at = Previous(at);
    for (int i = 0; i < 5; ++i, at = Next(at)) cases.push_back({f, at, y, source});
}

void Families(std::vector<Case>& cases) {
    const Real denormMin = std::numeric_limits<Real>::denorm_min();
    const Real smallestNormal = std::numeric_limits<Real>::min();
    const Real largest = std::numeric_limits<Real>::max();

    // Tiny arguments: the function is x (or 1, or pi/2) plus a term far
    // below the last place, which decides the rounding alone.
    {
        const std::string source = "tiny arguments";
        const Function odd[] = {Function::ArcSin, Function::Tangent, Function::HypSin,
                                Function::HypTan};
        const int exponents[] = {-16445, -16444, -16400, -16383, -16382, -16381, -8192, -1000,
                                 -100,   -66,    -64,    -40,    -33,    -32,    -31};
        for (const Function f : odd) {
            cases.push_back({f, denormMin, 0, source});
            cases.push_back({f, -denormMin, 0, source});
            cases.push_back({f, Previous(smallestNormal), 0, source});
            for (const int k : exponents) {
                const Real x = std::ldexp(Real{1}, k);
                cases.push_back({f, x, 0, source});
                cases.push_back({f, -Next(x), 0, source});
                cases.push_back({f, Previous(x), 0, source});
            }
        }
        for (const Function f : {Function::ArcCos, Function::HypCos}) {
            for (const int k : {-16445, -16382, -1000, -66, -64, -33, -32, -31}) {
                const Real x = std::ldexp(Real{1}, k);
                cases.push_back({f, x, 0, source});
                cases.push_back({f, -Previous(x), 0, source});
            }
        }
        // Next to 1 for the logarithm, next to 0 for the exponent of a power.
        for (const int k : {-64, -63, -62, -40, -33, -20}) {
            const Real h = std::ldexp(Real{1}, k);
            cases.push_back({Function::CommonLog, 1 + h, 0, source});
            cases.push_back({Function::CommonLog, 1 - h / 2, 0, source});
            cases.push_back({Function::CommonLog, 1 + 3 * h, 0, source});
            for (const Real b : {2.0L, 10.0L, 0.5L, 1.0001L}) {
                cases.push_back({Function::AntiLog, b, h, source});
                cases.push_back({Function::AntiLog, b, -h, source});
            }
            cases.push_back({Function::Power, 1 + h, 3, source});
            cases.push_back({Function::Power, 1 - h / 2, -7, source});
        }
        cases.push_back({Function::AntiLog, 10, std::ldexp(Real{1}, -16000), source});
    }

    // Where the kit changes form, and its neighbours.
    {
        const std::string source = "changes of form";
        for (const Real x : {0.5L, -0.5L, 0.125L, -0.125L, 0.12L, 0.99999999L, -0.99999999L,
                             0.9999999999999L, -0.9999999999999L, Previous(1.0L), -Previous(1.0L)})
            Around(cases, Function::ArcCos, x, source);
        for (const Real x : {0.85L, -0.85L, 0.125L, 0.12L, -0.99999998L, 0.99999998L, Previous(1.0L)})
            Around(cases, Function::ArcSin, x, source);
        for (const Real x : {0x1p23L, 0x1p-32L, 0xc.90fdaa22168c235p-4L, 0xc.90fdaa22168c235p-3L})
            Around(cases, Function::Tangent, x, source);
        for (const Function f : {Function::HypCos, Function::HypSin, Function::HypTan}) {
            for (const Real x : {0x1p-32L, 4.0L, 23.0L, 33.0L, 0.6931471805599453094L / 512,
                                 LargestExponent, -LargestExponent})
                Around(cases, f, x, source);
        }
        for (const Real x : {1000.0L, 7000.0L, 50000.0L, 450000.0L, 1E7L, 5E7L, 0.1L, 10.0L})
            Around(cases, Function::CommonLog, x, source);
        // The ends of Power's range: e ln b next to L and to -L.
        for (const Real e : {16384.0L, -16382.0L, -16383.0L, -16384.0L, -16445.0L, 16383.0L})
            Around(cases, Function::AntiLog, 2, source, e);
        Around(cases, Function::Power, largest, source, 1);
        Around(cases, Function::Power, largest, source, -1);
        Around(cases, Function::Power, 10, source, 4932);
        Around(cases, Function::Power, 10, source, -4931);
    }

    // Powers whose exact value is an Extended or lies half way between
    // two: the ties, with 65 significant bits and the last one set, round
    // to the even neighbour.
    {
        const std::string source = "exact powers and ties";
        // b^n with b odd and b^n in [2^64, 2^65): a tie (and 12^41 = 2^82 3^41).
        const std::pair<Real, Real> ties[] = {{3, 41},       {7, 23},       {31, 13},
                                              {12, 41},      {2642247, 3},  {3000001, 3},
                                              {3329019, 3},  {4294967297.0L, 2},
                                              {-3, 41},      {-7, 23}};
        for (const auto& [b, n] : ties) cases.push_back({Function::Power, b, n, source});
        for (const auto& [b, n] : ties) {
            if (b > 0) cases.push_back({Function::AntiLog, b, n, source});
        }
        // 10^27 is the last power of ten that is an Extended; 10^28 needs 66 bits.
        for (const Real e : {27.0L, 28.0L, 29.0L, -1.0L, -28.0L})
            cases.push_back({Function::AntiLog, 10, e, source});
        // x^2 for x = 1 + s 2^-32 (s odd, 31 bits): a tie; x = 1 + 2^-62: 64 bits.
        for (const Real s : {1.0L, 3.0L, 12345.0L, 2147483647.0L})
            cases.push_back({Function::Power, 1 + s * 0x1p-32L, 2, source});
        cases.push_back({Function::Power, 1 + 0x1p-62L, 2, source});
        // (m^2)^(1/2) = m exactly, (m^2)^(3/2) = m^3 a tie, m^(1/3) exact.
        for (const Real m : {3.0L, 2642247.0L, 3329019.0L}) {
            cases.push_back({Function::Power, m * m, 0.5L, source});
            cases.push_back({Function::Power, m * m, 1.5L, source});
            cases.push_back({Function::Power, m * m * m, 1.0L / 3, source});
        }
        cases.push_back({Function::Power, 0x8p-3L, -16382, source});
        cases.push_back({Function::Power, 0.5L, 16382, source});
        cases.push_back({Function::Power, 0.5L, 16383, source});
        cases.push_back({Function::Power, 0.5L, 16445, source});
    }

    // The nearest Extended numbers to powers of ten: the logarithm is a
    // whole number plus a hair.
    {
        const std::string source = "next to powers of ten";
        for (const int k : {-4931, -4000, -308, -28, -2, 1, 2, 27, 28, 29, 100, 308, 1000, 4000, 4932}) {
            Number ten(256);
            mpfr_set_ui(ten.Value, 10, MPFR_RNDN);
            mpfr_pow_si(ten.Value, ten.Value, k, MPFR_RNDN);
            const Real x = mpfr_get_ld(ten.Value, MPFR_RNDN);
            Around(cases, Function::CommonLog, x, source);
        }
    }
}

// ---- Lists ---------------------------------------------------------------------

// Lines "Function x [y] ..." under "# source: text" lines; other comments
// and anything after the arguments are skipped.
void ReadList(const char* path, std::vector<Case>& cases) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::string line, source = path;
    while (std::getline(file, line)) {
        if (line.rfind("# source:", 0) == 0) {
            source = line.substr(9);
            source.erase(0, source.find_first_not_of(' '));
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, x, y;
        words >> name >> x;
        Function f;
        if (!FunctionNamed(name, f)) {
            std::fprintf(stderr, "%s: no function %s\n", path, name.c_str());
            std::exit(2);
        }
        Case c{f, std::strtold(x.c_str(), nullptr), 0, source};
        if (TakesTwo(f)) {
            words >> y;
            c.Y = std::strtold(y.c_str(), nullptr);
        }
        cases.push_back(c);
    }
}

// ---- The table -----------------------------------------------------------------

std::string Literal(Real x) {
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    return Hex(x) + "L";
}

std::string Table(std::vector<Case> cases) {
    // One row per function and arguments, the first source kept; in the
    // order of the functions, then of the arguments.
    std::stable_sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) {
        return std::make_tuple(static_cast<int>(a.Which), a.X, a.Y) <
               std::make_tuple(static_cast<int>(b.Which), b.X, b.Y);
    });
    cases.erase(std::unique(cases.begin(), cases.end(),
                            [](const Case& a, const Case& b) {
                                return a.Which == b.Which && a.X == b.X && a.Y == b.Y;
                            }),
                cases.end());
    std::ostringstream out;
    out << "// SPDX-License-Identifier: MIT\n"
           "#pragma once\n"
           "// The hardest cases to round that we know of for each math kit function, and\n"
           "// what the function must give there. Written by mathkit/tools/MakeHardCases.cpp\n"
           "// from the lists in HardCases/ and the families it writes down; do not edit.\n"
           "// Bits: identical bits after the rounding bit of the exact value; Near: M next\n"
           "// to a midpoint, E next to an Extended number, T a tie, X exact, S a stop (the\n"
           "// overflow stop 205: no result), - a value the kit's rules fix (a refusal, a\n"
           "// zero rule).\n\n"
           "#include \"CorrectRounding.hpp\"\n\n"
           "namespace calculex::mathkit::hardcases {\n\n"
           "struct HardCase {\n"
           "    rounding::Function Which;\n"
           "    long double X, Y;\n"
           "    long double Rounded;\n"
           "    char Outcome;  // V a value, S the stop 205, E either\n"
           "    long Bits;\n"
           "    char Near;\n"
           "    const char* Source;\n"
           "};\n\n"
           "inline constexpr long double Infinity = __builtin_infl();\n\n"
           "inline constexpr HardCase HardCases[] = {\n";
    for (const Case& c : cases) {
        const Expected expected = ExpectedOf(c.Which, c.X, c.Y);
        char outcome = expected.Outcome == Expected::Value ? 'V'
                       : expected.Outcome == Expected::Stop ? 'S'
                                                            : 'E';
        long bits = 0;
        char near = '-';
        // The hardness where the value is the function's own, not a rule's.
        const bool rule =
            (expected.Rounded == Sentinel && c.Which != Function::CommonLog) ||
            ((c.Which == Function::Power || c.Which == Function::AntiLog) &&
             (std::fabs(c.X) < ZeroThreshold || std::fabs(c.Y) < ZeroThreshold || c.X == 1 ||
              (c.X < 0 && !WholeExponent(c.Y))));
        if (outcome == 'S') {
            near = 'S';
        } else if (!rule && !(c.Which == Function::CommonLog && !(c.X > 0))) {
            const Hardness h = HardnessOf(c.Which, c.X, c.Y);
            bits = h.Bits;
            near = h.Exact ? (h.NearMidpoint ? 'T' : 'X') : (h.NearMidpoint ? 'M' : 'E');
        }
        out << "    {rounding::Function::" << NameOf(c.Which) << ", " << Literal(c.X) << ", "
            << Literal(c.Y) << ", " << Literal(expected.Rounded) << ", '" << outcome << "', "
            << bits << ", '" << near << "', \"" << c.Source << "\"},\n";
    }
    out << "};\n\n}  // namespace calculex::mathkit::hardcases\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const char* check = nullptr;
    int first = 1;
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) {
        check = argv[2];
        first = 3;
    }
    std::vector<Case> cases;
    Families(cases);
    for (int i = first; i < argc; ++i) ReadList(argv[i], cases);
    const std::string table = Table(cases);
    if (check == nullptr) {
        std::fwrite(table.data(), 1, table.size(), stdout);
        return 0;
    }
    std::ifstream file(check);
    std::stringstream existing;
    existing << file.rdbuf();
    if (existing.str() == table) return 0;
    // Name the first line that differs.
    std::istringstream a(existing.str()), b(table);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) break;
        if (lineA != lineB || moreA != moreB) {
            std::fprintf(stderr, "%s differs from its generator at line %d:\n  file:      %s\n"
                                 "  generator: %s\n",
                         check, line, moreA ? lineA.c_str() : "(end)", moreB ? lineB.c_str() : "(end)");
            break;
        }
    }
    return 1;
}
