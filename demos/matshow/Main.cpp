// The matshow program on the user's terminal.

#include "MatShow.hpp"
#include "calculex/Console.hpp"

int main() {
    calculex::console::StartUp();
    calculex::matshow::Run();
}
