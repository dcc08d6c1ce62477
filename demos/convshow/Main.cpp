// SPDX-License-Identifier: MIT
// The convshow program on the user's terminal.

#include "CommandLine.hpp"
#include "ConvShow.hpp"
#include "calculex/Console.hpp"

int main(int argumentCount, char** arguments) {
    calculex::command::AnswerHelpOrVersion(calculex::command::Program::ConvShow, argumentCount,
                                           arguments);
    calculex::console::StartUp();
    calculex::convshow::Run();
}
