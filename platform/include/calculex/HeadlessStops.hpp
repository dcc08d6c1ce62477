// SPDX-License-Identifier: MIT
#pragma once
// The run-time stops for a program without a terminal: one that links the
// kits (Calculex::MathKit, MatrixKit, ConvKit; pkg-config calculex-mathkit
// and the like) and never starts the console.
//
// Without either start-up, the x87 unit (or the software Extended's
// control word where Extended is the software type) runs as the C library
// leaves the x87, with every exception masked: an overflow gives +-inf, an invalid
// operation a NaN, a division by zero +-inf, and the program goes on.
// A program that unmasks them itself, with no handler installed, is killed
// at the first fault by the signal SIGFPE. console::StartUp switches the
// traps and the fault stop on together, but it takes over the terminal
// (/dev/tty) and fails without one.

namespace calculex::platform {

// Switches on what the console's start-up does for arithmetic, without the
// terminal: rounding to nearest with 64-bit precision, and a stop at the
// first invalid operation (207), division by zero (200) or overflow (205),
// which writes "Runtime error NNN at SSSS:OOOO." and a line end to standard
// output and ends the program with exit code NNN at once: no destructors,
// no atexit handlers, and standard output's buffered text is written
// first. A later console::StartUp takes the stops over for the terminal.
void StartHeadlessStops();

}  // namespace calculex::platform
