// SPDX-License-Identifier: MIT
#pragma once
// The two options every Calculex program answers before it takes over the
// terminal: --help (usage, keys and exit codes) and --version. Any other
// argument is ignored, as the programs take no options.

namespace calculex::command {

// The four programs, each with its texts.
enum class Program { FuncShow, MatShow, ConvShow, Install };

// When an argument is --help or --version (the first of them counts), writes
// the program's help or version text to standard output and exits: with 0,
// or with 1 when standard output cannot be written. Otherwise returns.
void AnswerHelpOrVersion(Program program, int argumentCount, char** arguments);

}  // namespace calculex::command
