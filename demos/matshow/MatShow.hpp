// SPDX-License-Identifier: MIT
#pragma once
// matshow, the matrix kit's demo program: its menu, and the screens the
// menu runs.

namespace calculex::matshow {

// The whole program, from start-up to exit.
[[noreturn]] void Run();

void AddScreen();
void MultiplyScreen();
void TransposeScreen();

}  // namespace calculex::matshow
