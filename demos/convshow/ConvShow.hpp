// SPDX-License-Identifier: MIT
#pragma once
// convshow, the conversion kit's demo program: its menu, and the screens
// the menu runs.

namespace calculex::convshow {

// The whole program, from start-up to exit.
[[noreturn]] void Run();

void LengthScreen();
void VolumeScreen();
void ForceScreen();
void PressureScreen();
void PowerScreen();
void TemperatureScreen();

}  // namespace calculex::convshow
