// SPDX-License-Identifier: MIT
// MatrixAdd: the sum of two matrices of one shape.
//
// Method: cell by cell, row by row, in Extended arithmetic.
// Special cases: 0-row or 0-column operands give a result of that shape
// and no cells.
// Refuses: operands whose row counts or column counts differ; the result
// then takes the first operand's shape and holds zeros there.
// The counts are read before any cell is written and each result cell
// depends only on the same cell of the operands, so the result may be an
// operand.

#include "MatrixShape.hpp"

namespace calculex::matrixkit {

void MatrixAdd(const Matrix& first, const Matrix& second, Matrix& result) {
    const int rows = shape::InUse(first.RowCount);
    const int columns = shape::InUse(first.ColumnCount);
    if (rows != shape::InUse(second.RowCount) || columns != shape::InUse(second.ColumnCount)) {
        shape::FillWithZeros(result, rows, columns);
        return;
    }
    result.RowCount = static_cast<std::uint8_t>(rows);
    result.ColumnCount = static_cast<std::uint8_t>(columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            result.Cell(row, column) = first.Cell(row, column) + second.Cell(row, column);
        }
    }
}

}  // namespace calculex::matrixkit
