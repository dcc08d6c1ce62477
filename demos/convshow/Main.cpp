// The convshow program on the user's terminal.

#include "ConvShow.hpp"
#include "calculex/Console.hpp"

int main() {
    calculex::console::StartUp();
    calculex::convshow::Run();
}
