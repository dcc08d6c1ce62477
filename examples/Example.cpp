// SPDX-License-Identifier: MIT
// Uses each Calculex kit: prints a few results on standard output in the
// toolkit's fixed-point form; with --screen it also shows them on the
// terminal through the console, under the sliding banner.

#include <calculex/Console.hpp>
#include <calculex/ConvKit.hpp>
#include <calculex/MathKit.hpp>
#include <calculex/MatrixKit.hpp>
#include <calculex/Numbers.hpp>
#include <calculex/ScreenKit.hpp>

#include <iostream>
#include <string>
#include <vector>

using namespace calculex;

int main(int argumentCount, char** arguments) {
    const Extended half = 0.5_X;
    const Extended three = 3, four = 4, boiling = 212;

    matrixkit::Matrix a{}, b{}, sum{};
    a.RowCount = a.ColumnCount = b.RowCount = b.ColumnCount = 1;
    a.Cell(1, 1) = 2;
    b.Cell(1, 1) = 3;
    matrixkit::MatrixAdd(a, b, sum);

    const std::vector<std::string> lines = {
        "ArcCos(0.5) = " + console::FormatFixed(mathkit::ArcCos(half), 5, 15),
        "Hypotenuse(3, 4) = " + console::FormatFixed(mathkit::Hypotenuse(three, four), 5, 5),
        "2 + 3 = " + console::FormatFixed(sum.Cell(1, 1), 5, 5),
        "212 deg F = " + console::FormatFixed(convkit::FahrenheitToCelsius(boiling), 5, 5) + " deg C",
    };
    for (const std::string& line : lines) std::cout << line << '\n';
    std::cout.flush();

    if (argumentCount > 1 && std::string(arguments[1]) == "--screen") {
        console::StartUp();
        console::ClearScreen();
        screenkit::SlideInText("C A L C U L E X");
        console::MoveCursor(1, 8);
        for (const std::string& line : lines) {
            console::WriteText(line);
            console::WriteLine();
        }
        console::Pause(200);
        screenkit::ShowCursor();
        console::EndProgram(0);
    }
}
