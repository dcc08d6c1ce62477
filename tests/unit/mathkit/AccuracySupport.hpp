// SPDX-License-Identifier: MIT
#pragma once
// What the accuracy sweeps share: MPFR numbers, the error in units of the
// last place, a kit call with the traps on, argument draws, the record of
// the worst case, the count of misrounded results per function and region,
// and the sweep of a one-argument function over ranges.
//
// Every result is checked twice: its error in units of the last place
// against MPFR at 256 bits (at most one unit, for every function), and
// against the correctly rounded Extended (CorrectRounding.hpp): a result
// that is not that Extended is misrounded. Each sweep prints, per region,
// its count of results (and of stops), of misrounded results and the largest error, and
// fails on any misrounded result of a function that is correctly rounded;
// the functions not yet correctly rounded everywhere are listed in
// NotYetCorrectlyRounded.txt, one place for all, and their counts are
// printed without failing.
//
// CALCULEX_ACCURACY_SCALE=n runs n times as many arguments (tests/README.md).
// CALCULEX_ACCURACY_EXAMPLES=1 prints the first misrounded arguments of
// every region. CALCULEX_ACCURACY_LIBRARY=1 also counts how many of the C library's
// results on the same arguments are misrounded (acosl, asinl, tanl,
// log10l, coshl, sinhl, tanhl, powl, hypotl; a figure, never a failure).

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CorrectRounding.hpp"
#include "KitOutcome.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/MathKit.hpp"
#include "HostLongDouble.hpp"

#ifndef CALCULEX_NOT_YET_CORRECT_LIST
#error "the build names the list of functions not yet correctly rounded"
#endif

namespace calculex::mathkit::accuracy {

inline constexpr Extended L = 11356.5234062941439488_X;
inline constexpr int Precision = 256;

inline long Scale() {
    const char* text = std::getenv("CALCULEX_ACCURACY_SCALE");
    const long scale = text != nullptr ? std::atol(text) : 1;
    return scale > 0 ? scale : 1;
}

inline bool CountLibrary() {
    const char* text = std::getenv("CALCULEX_ACCURACY_LIBRARY");
    return text != nullptr && *text != '\0' && *text != '0';
}

// An MPFR number that cleans up after itself.
struct Big {
    mpfr_t Value;
    Big() { mpfr_init2(Value, Precision); }
    explicit Big(Extended x) : Big() { mpfr_set_ld(Value, testing::Wide(x), MPFR_RNDN); }
    ~Big() { mpfr_clear(Value); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// x rounded to the 64 bits of Extended in the given direction (for values
// in the range of its normal numbers): first to 64 bits, then to the
// host's long double, which holds them.
inline Extended ToExtended(mpfr_srcptr x, mpfr_rnd_t rounding) {
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    mpfr_set(rounded, x, rounding);
    const Extended result = testing::Narrow(mpfr_get_ld(rounded, MPFR_RNDN));
    mpfr_clear(rounded);
    return result;
}

// |actual - exact| in units of the last place of Extended at exact.
inline double UlpError(Extended actual, const Big& exact) {
    if (!host::isfinite(actual)) return std::numeric_limits<double>::infinity();
    if (mpfr_zero_p(exact.Value)) {
        return actual == 0 ? 0 : static_cast<double>(host::fabs(actual) / 0x1p-16445_X);
    }
    const long exponent = mpfr_get_exp(exact.Value);  // exact in [2^(e-1), 2^e)
    const long ulpExponent = std::max(exponent - 64, -16445L);
    Big difference(actual);
    mpfr_sub(difference.Value, difference.Value, exact.Value, MPFR_RNDN);
    mpfr_mul_2si(difference.Value, difference.Value, -ulpExponent, MPFR_RNDN);
    return host::fabs(mpfr_get_d(difference.Value, MPFR_RNDN));
}

// Runs a kit call the way a program runs it: traps on. A stop comes back
// as its code (KitOutcome.hpp).
template <class F>
outcome::Outcome Trapped(F&& f) {
    return outcome::Trapped(std::forward<F>(f));
}

class Arguments {
  public:
    explicit Arguments(std::uint64_t seed) : generator_(seed) {}

    // Uniform in a..b.
    Extended Uniform(Extended a, Extended b) {
        return a + (b - a) * static_cast<Extended>(generator_() >> 1) * 0x1p-63_X;
    }
    // A full 64-bit mantissa with a binary exponent uniform in low..high:
    // magnitudes spread evenly over the orders of magnitude.
    Extended Spread(int low, int high) {
        const std::uint64_t mantissa = generator_() | (std::uint64_t{1} << 63);
        const int exponent = low + static_cast<int>(generator_() % (high - low + 1));
        return host::ldexp(static_cast<Extended>(mantissa), exponent - 64);
    }
    Extended Sign() { return (generator_() & 1) != 0 ? 1 : -1; }

  private:
    std::mt19937_64 generator_;
};

struct Worst {
    double Error = 0;
    Extended At = 0;
    Extended Second = 0;
    long Count = 0;

    void Note(double error, Extended at, Extended second = 0) {
        ++Count;
        if (error > Error) {
            Error = error;
            At = at;
            Second = second;
        }
    }
};

inline void Report(const char* name, const Worst& worst) {
    std::printf("%-11s %9ld arguments, largest error %8.3f ulp at %.21Lg", name, worst.Count,
                worst.Error, testing::Wide(worst.At));
    if (worst.Second != 0) std::printf(", %.21Lg", testing::Wide(worst.Second));
    std::printf("\n");
    ::testing::Test::RecordProperty(std::string(name) + "MaxUlp", std::to_string(worst.Error));
}

// ---- Misrounded results ------------------------------------------------------

// CALCULEX_ACCURACY_EXAMPLES=1 prints the first misrounded arguments of the
// functions not yet correctly rounded as well (those of the others are in
// the failure message).
inline bool ShowExamples() {
    const char* text = std::getenv("CALCULEX_ACCURACY_EXAMPLES");
    return text != nullptr && *text != '\0' && *text != '0';
}

// The list of functions (or "Function: region") not yet correctly rounded
// everywhere, read once: a line per entry, # starts a comment.
inline const std::vector<std::string>& NotYetCorrect() {
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> list;
        std::ifstream file(CALCULEX_NOT_YET_CORRECT_LIST);
        std::string line;
        while (std::getline(file, line)) {
            const std::size_t hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                line.pop_back();
            std::size_t start = 0;
            while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start])))
                ++start;
            if (start < line.size()) list.push_back(line.substr(start));
        }
        return list;
    }();
    return entries;
}

// Whether the function's results in this region may still be misrounded.
inline bool Excused(const std::string& function, const std::string& region) {
    for (const std::string& entry : NotYetCorrect()) {
        if (entry == function || entry == function + ": " + region) return true;
    }
    return false;
}

// The C library's counterpart of a kit function, for the figure of its
// misrounded results on the same arguments.
using Counterpart = std::function<Extended(Extended, Extended)>;

struct RegionTally {
    std::string Name;
    long Count = 0;  // results: the calls that returned
    long Stops = 0;  // the calls that stopped where the kit's rules stop them
    long Misrounded = 0;
    long LibraryMisrounded = 0;
    long LibraryCount = 0;
    double Worst = 0;
    std::vector<std::string> Examples;  // the first misrounded arguments
};

// The counts of one function, region by region, in the order first seen.
class Tally {
  public:
    explicit Tally(std::string function, Counterpart library = {})
        : function_(std::move(function)), library_(CountLibrary() ? std::move(library) : Counterpart()) {}

    // Checks one call: its outcome against the expected one (a stop where
    // a value is due, or the reverse, fails always), its value against the
    // correctly rounded one. Error is the error in ulps against 256 bits.
    void Note(const std::string& region, Extended x, Extended y, const outcome::Outcome& actual,
              const rounding::Expected& expected, double error) {
        RegionTally& tally = Find(region);
        using rounding::Expected;
        if (actual.Stop != 0) {
            ++tally.Stops;
            if (expected.Outcome == Expected::Value)
                ADD_FAILURE() << function_ << Arguments(x, y) << " stopped with " << actual.Stop
                              << ", expected " << rounding::Hex(expected.Rounded) << " ("
                              << region << ")";
            return;
        }
        ++tally.Count;
        if (expected.Outcome == Expected::Stop) {
            ADD_FAILURE() << function_ << Arguments(x, y) << " returned "
                          << rounding::Hex(actual.Value) << ", expected the stop 205 (" << region
                          << ")";
            return;
        }
        tally.Worst = std::max(tally.Worst, error);
        if (!rounding::Same(actual.Value, expected.Rounded)) {
            ++tally.Misrounded;
            if (tally.Examples.size() < 3)
                tally.Examples.push_back(Arguments(x, y) + " = " + rounding::Hex(actual.Value) +
                                         ", correctly rounded " + rounding::Hex(expected.Rounded));
        }
        if (library_ && expected.Outcome == Expected::Value) {
            const Extended value = fp::CallMasked([&] { return library_(x, y); });
            ++tally.LibraryCount;
            if (!rounding::Same(value, expected.Rounded)) ++tally.LibraryMisrounded;
        }
    }

    // Prints the regions and fails on the misrounded results of a function
    // that is not excused.
    void Finish() const {
        std::printf("%s, correct rounding:\n", function_.c_str());
        std::printf("  %-44s %9s %10s %9s %9s", "region", "results", "misrounded", "rate",
                    "max ulp");
        if (library_) std::printf(" %14s", "C library rate");
        std::printf("\n");
        long total = 0, misrounded = 0;
        for (const RegionTally& tally : regions_) {
            total += tally.Count;
            misrounded += tally.Misrounded;
            const bool excused = Excused(function_, tally.Name);
            std::printf("  %-44s %9ld %10ld %9.1e %9.4f", tally.Name.c_str(), tally.Count,
                        tally.Misrounded,
                        tally.Count > 0 ? static_cast<double>(tally.Misrounded) / tally.Count : 0.0,
                        tally.Worst);
            if (library_)
                std::printf(" %14.1e", tally.LibraryCount > 0 ? static_cast<double>(
                                                                     tally.LibraryMisrounded) /
                                                                     tally.LibraryCount
                                                               : 0.0);
            if (tally.Stops > 0) std::printf("  (%ld stops)", tally.Stops);
            std::printf("%s\n", tally.Misrounded > 0 && excused ? "  (not yet correctly rounded)"
                                                                : "");
            if (excused && ShowExamples())
                for (const std::string& example : tally.Examples)
                    std::printf("      %s\n", example.c_str());
            if (tally.Misrounded > 0 && !excused) {
                std::string examples;
                for (const std::string& example : tally.Examples) examples += "\n  " + example;
                ADD_FAILURE() << function_ << ", " << tally.Name << ": " << tally.Misrounded
                              << " of " << tally.Count << " results misrounded" << examples;
            }
        }
        ::testing::Test::RecordProperty(function_ + "Misrounded", std::to_string(misrounded));
        ::testing::Test::RecordProperty(function_ + "Arguments", std::to_string(total));
    }

  private:
    static std::string Arguments(Extended x, Extended y) {
        return "(" + rounding::Hex(x) + (y != 0 ? ", " + rounding::Hex(y) : std::string()) + ")";
    }
    RegionTally& Find(const std::string& region) {
        for (RegionTally& tally : regions_)
            if (tally.Name == region) return tally;
        regions_.emplace_back();
        regions_.back().Name = region;
        return regions_.back();
    }

    std::string function_;
    Counterpart library_;
    std::vector<RegionTally> regions_;
};

using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// One-argument functions: the ranges, each with its share of arguments.
struct Range {
    const char* Name;
    long Count;
    std::function<Extended(Arguments&)> Draw;
};

// The arguments chosen by hand before the ranges, as one region.
inline constexpr const char* ChosenArguments = "chosen arguments";

inline Worst Sweep(const char* name, Extended (*function)(const Extended&), Reference reference,
                   const std::vector<Range>& ranges, const std::vector<Extended>& extra,
                   double limit, Extended (*library)(Extended) = nullptr) {
    Arguments arguments(std::hash<std::string>{}(name));
    Worst worst;
    rounding::Function which{};
    if (!rounding::FunctionNamed(name, which)) ADD_FAILURE() << "no oracle for " << name;
    Tally tally(name, library != nullptr
                          ? Counterpart([library](Extended x, Extended) { return library(x); })
                          : Counterpart());
    auto check = [&](const char* region, Extended x) {
        const outcome::Outcome actual = Trapped([&] { return function(x); });
        const rounding::Expected expected = rounding::ExpectedOf(which, x);
        double error = 0;
        if (actual.Stop == 0 && expected.Outcome != rounding::Expected::Stop) {
            Big exact(x);
            if (expected.Rounded == rounding::Sentinel) {
                mpfr_set_si(exact.Value, -1000, MPFR_RNDN);
            } else {
                reference(exact.Value, exact.Value, MPFR_RNDN);
            }
            error = UlpError(actual.Value, exact);
            worst.Note(error, x);
            if (error > limit)
                ADD_FAILURE() << name << "(" << static_cast<double>(x) << "): " << error << " ulp";
        }
        tally.Note(region, x, 0, actual, expected, error);
    };
    for (const Extended x : extra) check(ChosenArguments, x);
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.Name);
        const long count = range.Count * Scale();
        for (long i = 0; i < count; ++i) check(range.Name, range.Draw(arguments));
    }
    Report(name, worst);
    tally.Finish();
    return worst;
}

inline constexpr double Limit = 4;

}  // namespace calculex::mathkit::accuracy
