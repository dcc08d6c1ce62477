// SPDX-License-Identifier: MIT
// MatrixTranspose: a matrix replaced by its transpose, with a symmetry test.
//
// Method: copy the cells in use, write each copied cell (r, c) to (c, r),
// exchange the counts; then compare every cell of the transpose with the
// same cell of the copy, to the end of the scan.
// Special cases: 0 x 0 and 1 x 1 matrices are unchanged and symmetric. A
// matrix that is not square is never equal to its transpose, so it is
// reported nonsymmetric without a scan; the scan would otherwise compare
// with cells of the copy outside the shape the matrix had.
// Refuses: nothing.

#include "MatrixShape.hpp"

namespace calculex::matrixkit {

void MatrixTranspose(Matrix& matrix, bool& nonSymmetric) {
    const int rows = shape::InUse(matrix.RowCount);
    const int columns = shape::InUse(matrix.ColumnCount);
    Extended copy[MaxMatrixSize][MaxMatrixSize];
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            copy[row - 1][column - 1] = matrix.Cell(row, column);
        }
    }
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            matrix.Cell(column, row) = copy[row - 1][column - 1];
        }
    }
    matrix.RowCount = static_cast<std::uint8_t>(columns);
    matrix.ColumnCount = static_cast<std::uint8_t>(rows);

    if (rows != columns) {
        nonSymmetric = true;
        return;
    }
    nonSymmetric = false;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (matrix.Cell(row, column) != copy[row - 1][column - 1]) nonSymmetric = true;
        }
    }
}

}  // namespace calculex::matrixkit
