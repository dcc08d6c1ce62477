// The installer on the user's terminal.

#include "Installer.hpp"
#include "calculex/Console.hpp"

int main() {
    calculex::console::StartUp();
    calculex::installer::Run();
}
