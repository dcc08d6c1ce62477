// SPDX-License-Identifier: MIT
// convshow's menu: the conversion kit, row by row.

#include "ConvShow.hpp"

#include "calculex/DemoShell.hpp"

namespace calculex::convshow {

namespace {

using shell::MenuAction;

const shell::DemoProgram& Program() {
    // The table is built on the first call and kept, so the returned reference stays valid. Keys
    // match exactly, so "Tt" lists both cases; the last two rows name no screen because their
    // actions call none.
    static const shell::DemoProgram program{
        "CALCULEX! #3",
        "korvo3.doc",
        {
            {"1", "1 - Length Conversion", MenuAction::RunScreen, LengthScreen},
            {"2", "2 - Volume Conversion", MenuAction::RunScreen, VolumeScreen},
            {"3", "3 - Force Conversion", MenuAction::RunScreen, ForceScreen},
            {"4", "4 - Pressure Conversion", MenuAction::RunScreen, PressureScreen},
            {"5", "5 - Power Conversion", MenuAction::RunScreen, PowerScreen},
            {"6", "6 - Temperature Conversion", MenuAction::RunScreen, TemperatureScreen},
            {"Tt", "T - Calculex! Instructions", MenuAction::ShowDocumentation},
            {"Qq", "Q - Quit the NUMBENCH program", MenuAction::Quit},
        }};
    return program;
}

}  // namespace

// Declared [[noreturn]]: RunDemo ends in ShutDownDemo, whose last step is console::EndProgram(0).
void Run() { shell::RunDemo(Program()); }

}  // namespace calculex::convshow
