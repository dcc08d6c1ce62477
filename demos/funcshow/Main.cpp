// SPDX-License-Identifier: MIT
// The funcshow program on the user's terminal.

#include "CommandLine.hpp"
#include "FuncShow.hpp"
#include "calculex/Console.hpp"

int main(int argumentCount, char** arguments) {
    calculex::command::AnswerHelpOrVersion(calculex::command::Program::FuncShow, argumentCount,
                                           arguments);
    calculex::console::StartUp();
    calculex::funcshow::Run();
}
