// SPDX-License-Identifier: MIT
// Menu row 5: a small menu of its own, to test single numbers for
// primality and to count the primes of a range. Everything is written
// where the previous output left the cursor, in the colours in force.

#include <cstdint>

#include "FuncShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/MathKit.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::funcshow {

namespace {

using namespace calculex::console;

void WriteWholeLine(const char* text) {
    WriteText(text);
    WriteLine();
}

// Repeats until the answer to its question starts with a lower-case "n";
// returns that answer.
char SingleNumbers() {
    char choice = 'y';
    while (choice != 'n') {
        ClearScreen();
        std::int32_t number = 0;
        do {
            WriteText("Enter a positive integer: ");
            number = ReadLineInteger();
            if (number < 0) {
                WriteText("This is a negative integer, ");
                WriteWholeLine("please enter a positive integer.");
            }
        } while (number <= 0);
        WriteLine();
        if (mathkit::CheckPrime(number) > 0) {
            WriteInteger(mathkit::CheckPrime(number));
            WriteWholeLine(" is a prime.");
        } else {
            WriteInteger(number);
            WriteWholeLine(" is not a prime.");
        }
        WriteLine();
        WriteText("Try another number? [y/n] ");
        choice = ReadLineChar();
    }
    return choice;
}

// The same loop over ranges; the list is the caller's, kept between passes.
char Ranges(mathkit::PrimeList& list, std::int32_t& count) {
    char choice = 'y';
    while (choice != 'n') {
        ClearScreen();
        std::int32_t start = 0;
        std::int32_t end = 0;
        do {
            WriteText("Enter a positive integer for a starting point: ");
            start = ReadLineInteger();
            WriteText("Enter a positive integer for an ending point: ");
            end = ReadLineInteger();
            if (start < 0 || end < 0) {
                WriteText("You have entered a negative value, ");
                WriteWholeLine("please enter a positive value.");
            }
            if (start > end) {
                WriteText("The starting value must be less ");
                WriteWholeLine("than the ending value.");
            }
        } while (!(start > 0 && end > 0 && start < end));
        mathkit::PrimesInRange(start, end, list, count);
        WriteText("There are ");
        WriteInteger(count);
        WriteText(" primes between ");
        WriteInteger(start);
        WriteText(" and ");
        WriteInteger(end);
        WriteLine();
        WriteLine();
        WriteText("Try another range? [y/n] ");
        choice = ReadLineChar();
    }
    return choice;
}

}  // namespace

void PrimesMenu() {
    mathkit::PrimeList list;
    std::int32_t count = 0;
    char choice = 0;
    do {
        ClearScreen();
        WriteWholeLine("1 - Determine if a single value is a prime number.");
        WriteLine();
        WriteWholeLine("2 - Determine the number of primes for a given range.");
        WriteLine();
        WriteWholeLine("Q - Return to the Main Menu");
        WriteLine();
        WriteText("Enter your choice please, and press <ENTER>: ");
        choice = ReadLineChar();
        // An option always ends on "n", so after option 1 the test for
        // option 2 fails and the menu is drawn again.
        if (choice == '1') {
            choice = SingleNumbers();
        }
        if (choice == '2') {
            choice = Ranges(list, count);
        }
    } while (choice != 'Q' && choice != 'q');
}

}  // namespace calculex::funcshow
