// SPDX-License-Identifier: MIT
// MatrixMultiply: the product of two matrices.
//
// Method: for each result cell (r, c), sum := first(r, k) x second(k, c) +
// sum for k from 1 to first's column count, from a sum of 0, each product
// and each sum rounded to Extended. The order is part of the answer: the
// row (1E20, 1, -1E20) times a column of ones gives 0, because 1E20 + 1
// rounds to 1E20.
// Special cases: a column count of 0 on both sides gives first's row count
// by second's column count of zeros (empty sums).
// Refuses: first.ColumnCount different from second.RowCount; the result
// then takes the first operand's shape (not rows x second's columns) and
// holds zeros there.
// The product is built in a record of its own and then copied, so the
// result may be an operand.

#include "MatrixShape.hpp"

namespace calculex::matrixkit {

void MatrixMultiply(const Matrix& first, const Matrix& second, Matrix& result) {
    const int rows = shape::InUse(first.RowCount);
    const int inner = shape::InUse(first.ColumnCount);
    if (inner != shape::InUse(second.RowCount)) {
        shape::FillWithZeros(result, rows, inner);
        return;
    }
    const int columns = shape::InUse(second.ColumnCount);
    Extended product[MaxMatrixSize][MaxMatrixSize];
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            Extended sum = 0;
            for (int k = 1; k <= inner; ++k)
                sum = first.Cell(row, k) * second.Cell(k, column) + sum;
            product[row - 1][column - 1] = sum;
        }
    }
    result.RowCount = static_cast<std::uint8_t>(rows);
    result.ColumnCount = static_cast<std::uint8_t>(columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            result.Cell(row, column) = product[row - 1][column - 1];
        }
    }
}

}  // namespace calculex::matrixkit
