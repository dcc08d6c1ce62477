// SPDX-License-Identifier: MIT
// The matshow program on the user's terminal.

#include "CommandLine.hpp"
#include "MatShow.hpp"
#include "calculex/Console.hpp"

int main(int argumentCount, char** arguments) {
    calculex::command::AnswerHelpOrVersion(calculex::command::Program::MatShow, argumentCount,
                                           arguments);
    calculex::console::StartUp();
    calculex::matshow::Run();
}
