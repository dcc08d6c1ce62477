// SPDX-License-Identifier: MIT
// matshow's menu: the matrix kit, row by row.

#include "MatShow.hpp"

#include "MatrixScreens.hpp"
#include "calculex/DemoShell.hpp"

namespace calculex::matshow {

namespace {

using shell::MenuAction;

const shell::DemoProgram& Program() {
    static const shell::DemoProgram program{
        "CALCULEX! #2",
        "korvo2.doc",
        {
            {"1", "1 - Add Two Matrices", MenuAction::RunScreen, AddScreen},
            {"2", "2 - Multiply Two Matrices", MenuAction::RunScreen, MultiplyScreen},
            {"3", "3 - Transpose a Matrix", MenuAction::RunScreen, TransposeScreen},
            {"Tt", "T - Calculex! #2 Instructions", MenuAction::ShowDocumentation},
            {"Qq", "Q - Quit the NUMBENCH program", MenuAction::Quit},
        }};
    return program;
}

}  // namespace

// The matrices must be set before the menu opens, because a size answer other than 1, 2 or 3 keeps
// the current size. On a first screen that means 1 x 1; after a 3 x 3 addition, an empty answer in
// TransposeScreen means 3 x 3.
void Run() {
    StartMatrices();
    shell::RunDemo(Program());
}

}  // namespace calculex::matshow
