// SPDX-License-Identifier: MIT
// matshow's three screens: add, multiply and transpose, each asking for a
// size, reading the cells, calling the matrix kit and printing the result.

#include "MatrixScreens.hpp"

#include <cstdint>
#include <string_view>

#include "MatShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::matshow {

using matrixkit::Matrix;

Matrix FirstMatrix;
Matrix SecondMatrix;
Matrix SolutionMatrix;
bool NonSymmetric = false;

void StartMatrices() {
    FirstMatrix = Matrix{};
    SecondMatrix = Matrix{};
    SolutionMatrix = Matrix{};
    for (Matrix* matrix : {&FirstMatrix, &SecondMatrix, &SolutionMatrix}) {
        matrix->RowCount = 1;
        matrix->ColumnCount = 1;
    }
    NonSymmetric = false;
}

namespace {

// The size question. The answer's first character "1", "2" or "3" makes
// each of the given matrices that square size; any other answer, an empty
// line too, leaves every size as it was. Second may be null.
void AskSize(std::string_view question, Matrix* first, Matrix* second) {
    console::ClearScreen();
    console::WriteText(question);
    console::WriteLine();
    console::WriteText("1 - 1 x 1 & 1 x 1");
    console::WriteLine();
    console::WriteText("2 - 2 x 2 & 2 x 2");
    console::WriteLine();
    console::WriteText("3 - 3 x 3 & 3 x 3");
    console::WriteLine();
    const char choice = console::ReadLineChar();
    if (choice >= '1' && choice <= '3') {
        const auto size = static_cast<std::uint8_t>(choice - '0');
        for (Matrix* matrix : {first, second}) {
            if (matrix == nullptr) continue;
            matrix->RowCount = size;
            matrix->ColumnCount = size;
        }
    }
    console::ClearScreen();
}

void EmptyLine() { console::WriteLine(); }

void PressEnter() {
    console::WriteText("Press <ENTER> to continue...");
    console::WaitForEnter();
}

// Row and column numbers go on the screen as 16-bit whole numbers.
void WriteIndex(int index) { console::WriteInteger(static_cast<std::int16_t>(index)); }

// A count the matrix kit would act on: never beyond the record.
int InUse(std::uint8_t count) {
    return count > matrixkit::MaxMatrixSize ? matrixkit::MaxMatrixSize : count;
}

// Sizes the screen's two matrices, reads them, combines them into the
// solution with the kit's operation and prints it.
void TwoMatrixScreen(std::string_view question,
                     void (*operation)(const Matrix&, const Matrix&, Matrix&)) {
    AskSize(question, &FirstMatrix, &SecondMatrix);
    EnterMatrixPair(FirstMatrix, SecondMatrix);
    EmptyLine();
    operation(FirstMatrix, SecondMatrix, SolutionMatrix);
    PrintSolution(SolutionMatrix);
    EmptyLine();
    PressEnter();
}

}  // namespace

void EnterMatrix(Matrix& matrix) {
    const int rows = InUse(matrix.RowCount);
    const int columns = InUse(matrix.ColumnCount);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            console::WriteText("Enter item for Row ");
            WriteIndex(row);
            console::WriteText(" Column ");
            WriteIndex(column);
            console::WriteText(": ");
            matrix.Cell(row, column) = console::ReadLineReal();
        }
    }
}

void EnterMatrixPair(Matrix& first, Matrix& second) {
    console::WriteText("Data for Matrix #1");
    console::WriteLine();
    EmptyLine();
    EnterMatrix(first);
    EmptyLine();
    console::WriteText("Data for Matrix #2");
    console::WriteLine();
    EmptyLine();
    EnterMatrix(second);
}

void PrintSolution(Matrix matrix) {
    console::WriteText("Solution Matrix Data...");
    console::WriteLine();
    const int rows = InUse(matrix.RowCount);
    const int columns = InUse(matrix.ColumnCount);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            console::WriteText("Position ");
            WriteIndex(row);
            console::WriteChar(',');
            WriteIndex(column);
            console::WriteText(" - ");
            console::WriteFixed(matrix.Cell(row, column), 5, 5);
            console::WriteLine();
        }
    }
}

void AddScreen() {
    TwoMatrixScreen("What size matrix would you like to add?", matrixkit::MatrixAdd);
}

void MultiplyScreen() {
    TwoMatrixScreen("What size matrix would you like to multiply?", matrixkit::MatrixMultiply);
}

void TransposeScreen() {
    AskSize("What size matrix would you like to transpose?", &FirstMatrix, nullptr);
    EnterMatrix(FirstMatrix);
    EmptyLine();
    matrixkit::MatrixTranspose(FirstMatrix, NonSymmetric);
    PrintSolution(FirstMatrix);
    EmptyLine();
    console::WriteText(NonSymmetric ? "The matrix is nonsymmetric." : "The matrix is symmetric.");
    console::WriteLine();
    EmptyLine();
    PressEnter();
}

}  // namespace calculex::matshow
