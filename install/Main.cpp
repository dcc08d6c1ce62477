// SPDX-License-Identifier: MIT
// The installer on the user's terminal.

#include "CommandLine.hpp"
#include "Installer.hpp"
#include "calculex/Console.hpp"

int main(int argumentCount, char** arguments) {
    calculex::command::AnswerHelpOrVersion(calculex::command::Program::Install, argumentCount,
                                           arguments);
    calculex::console::StartUp();
    calculex::installer::Run();
}
