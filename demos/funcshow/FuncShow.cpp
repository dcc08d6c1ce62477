// SPDX-License-Identifier: MIT
// funcshow's menu: the math kit, row by row.

#include "FuncShow.hpp"

#include "calculex/DemoShell.hpp"

namespace calculex::funcshow {

namespace {

using shell::MenuAction;

const shell::DemoProgram& Program() {
    // Rows are drawn in this order and searched in it for the key pressed. One key picks a row, so
    // after 9 the keys go on as letters, in both cases because the match is exact. Row 5 runs a
    // menu with a loop of its own: the Q typed there only returns from PrimesMenu, and the main
    // menu is then drawn again.
    static const shell::DemoProgram program{
        "CALCULEX!",
        "korvo.doc",
        {
            {"1", "1 - Arc Cosine", MenuAction::RunScreen, ArcCosScreen},
            {"2", "2 - Arc Sine", MenuAction::RunScreen, ArcSinScreen},
            {"3", "3 - Log Base Ten", MenuAction::RunScreen, CommonLogScreen},
            {"4", "4 - Hypotenuse", MenuAction::RunScreen, HypotenuseScreen},
            {"5", "5 - Find prime numbers", MenuAction::RunScreen, PrimesMenu},
            {"6", "6 - Inverse Logrithim", MenuAction::RunScreen, AntiLogScreen},
            {"7", "7 - Tangent", MenuAction::RunScreen, TangentScreen},
            {"8", "8 - Hyperbolic Cosine", MenuAction::RunScreen, HypCosScreen},
            {"9", "9 - Hyperbolic Sine", MenuAction::RunScreen, HypSinScreen},
            {"Aa", "A - Hyperbolic Tangent", MenuAction::RunScreen, HypTanScreen},
            {"Ff", "F - Factorial", MenuAction::RunScreen, FactorialScreen},
            {"Tt", "T - Calculex! Kit #1 Instructions", MenuAction::ShowDocumentation},
            {"Qq", "Q - Quit the FUNCSHOW program", MenuAction::Quit},
        }};
    return program;
}

}  // namespace

// Main calls console::StartUp before this; RunDemo then sets mode and colours itself.
void Run() { shell::RunDemo(Program()); }

}  // namespace calculex::funcshow
