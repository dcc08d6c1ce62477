// The funcshow program on the user's terminal.

#include "FuncShow.hpp"
#include "calculex/Console.hpp"

int main() {
    calculex::console::StartUp();
    calculex::funcshow::Run();
}
