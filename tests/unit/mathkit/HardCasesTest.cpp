// SPDX-License-Identifier: MIT
// The hardest cases to round that we know of (HardCaseTable.hpp: what the
// worst-case search found, the lists published for this format, and the
// families written down, each with its correctly rounded value or its
// stop): every function must give the table's value, or stop where the
// table says it stops. The count of misrounded results is printed per
// function and source, and fails for a function not on the list of those
// not yet correctly rounded (AccuracySupport.hpp). Every call runs with
// the traps on, as a program runs it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "AccuracySupport.hpp"
#include "HardCaseTable.hpp"

namespace calculex::mathkit {
namespace {

using namespace accuracy;
using rounding::Function;

Extended Call(Function f, Extended x, Extended y) {
    switch (f) {
        case Function::ArcCos: return ArcCos(x);
        case Function::ArcSin: return ArcSin(x);
        case Function::Tangent: return Tangent(x);
        case Function::CommonLog: return CommonLog(x);
        case Function::HypCos: return HypCos(x);
        case Function::HypSin: return HypSin(x);
        case Function::HypTan: return HypTan(x);
        case Function::Power: return Power(x, y);
        case Function::AntiLog: return AntiLog(x, y);
        case Function::Hypotenuse: return Hypotenuse(x, y);
        case Function::Factorial: return Factorial(static_cast<std::int32_t>(x));
    }
    return 0;
}

// The C library's counterpart, for the figure of its misrounded results
// (CALCULEX_ACCURACY_LIBRARY=1).
Counterpart Library(Function f) {
    switch (f) {
        case Function::ArcCos: return [](Extended x, Extended) { return std::acos(x); };
        case Function::ArcSin: return [](Extended x, Extended) { return std::asin(x); };
        case Function::Tangent: return [](Extended x, Extended) { return std::tan(x); };
        case Function::CommonLog: return [](Extended x, Extended) { return std::log10(x); };
        case Function::HypCos: return [](Extended x, Extended) { return std::cosh(x); };
        case Function::HypSin: return [](Extended x, Extended) { return std::sinh(x); };
        case Function::HypTan: return [](Extended x, Extended) { return std::tanh(x); };
        case Function::Power:
        case Function::AntiLog: return [](Extended b, Extended e) { return std::pow(b, e); };
        case Function::Hypotenuse: return [](Extended a, Extended b) { return std::hypot(a, b); };
        case Function::Factorial: return {};
    }
    return {};
}

// The region a case counts in: its source, but for the hypotenuse of sides
// whose squares fall below the normal numbers the sweep's region of that
// name, which the list of functions not yet correctly rounded may name.
std::string Region(const hardcases::HardCase& c) {
    if (c.Which == Function::Hypotenuse && std::fabs(c.X) < 0x1p-8191L &&
        std::fabs(c.Y) < 0x1p-8191L)
        return "squares below the normal numbers";
    return c.Source;
}

TEST(HardCases, EveryFunctionGivesTheTablesValue) {
    std::map<Function, Tally> tallies;
    std::map<Function, long> hardest;
    for (const hardcases::HardCase& c : hardcases::HardCases) {
        auto [entry, added] =
            tallies.try_emplace(c.Which, rounding::NameOf(c.Which), Library(c.Which));
        const outcome::Outcome actual = Trapped([&] { return Call(c.Which, c.X, c.Y); });
        rounding::Expected expected;
        expected.Rounded = c.Rounded;
        expected.Outcome = c.Outcome == 'V'   ? rounding::Expected::Value
                           : c.Outcome == 'S' ? rounding::Expected::Stop
                                              : rounding::Expected::Either;
        entry->second.Note(Region(c), c.X, c.Y, actual, expected, 0);
        if (c.Near == 'M' && c.Bits > hardest[c.Which]) hardest[c.Which] = c.Bits;
    }
    for (const auto& [function, tally] : tallies) {
        std::printf("hardest case next to a midpoint: %ld identical bits after the rounding bit\n",
                    hardest[function]);
        tally.Finish();
    }
}

}  // namespace
}  // namespace calculex::mathkit
