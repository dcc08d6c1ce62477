// SPDX-License-Identifier: MIT
#pragma once
// funcshow, the math kit's demo program: its menu, and the screens the
// menu runs.

namespace calculex::funcshow {

// The whole program, from start-up to exit.
[[noreturn]] void Run();

// The screens, one per menu key.
void ArcCosScreen();
void ArcSinScreen();
void CommonLogScreen();
void HypotenuseScreen();
void PrimesMenu();
void AntiLogScreen();
void TangentScreen();
void HypCosScreen();
void HypSinScreen();
void HypTanScreen();
void FactorialScreen();

}  // namespace calculex::funcshow
