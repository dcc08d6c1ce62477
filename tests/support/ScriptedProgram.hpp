// SPDX-License-Identifier: MIT
#pragma once
// A program on the scripted host, started as a real one starts: the
// console's start-up first, then the program's body.
//
//   script::Reset();
//   script::Type("5");
//   auto outcome = script::Run(funcshow::Run);

#include "calculex/Console.hpp"
#include "calculex/ScriptedHost.hpp"

namespace calculex::platform::script {

inline Outcome Run(void (*body)()) { return Run(console::StartUp, body); }

}  // namespace calculex::platform::script
