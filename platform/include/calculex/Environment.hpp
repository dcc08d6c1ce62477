// SPDX-License-Identifier: MIT
#pragma once
// The process environment.

#include <string>
#include <string_view>

namespace calculex::platform {

// The value of the environment variable, its name compared in upper case
// (COMSPEC and comspec name the same variable); empty when it is not set.
std::string EnvironmentValue(std::string_view name);

}  // namespace calculex::platform
