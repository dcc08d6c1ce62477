// SPDX-License-Identifier: MIT
#pragma once
// What the operations share: the counts they act on, and the zero matrix
// with which add and multiply answer operands that do not fit.

#include <algorithm>
#include <cstdint>

#include "calculex/MatrixKit.hpp"

namespace calculex::matrixkit::shape {

// A count as the operations use it: above the capacity it is taken as the
// capacity, so that no loop runs outside the record.
inline int InUse(std::uint8_t count) { return std::min<int>(count, MaxMatrixSize); }

// Gives result the shape rows x columns with every cell of it 0; the cells
// outside that shape keep what they held.
inline void FillWithZeros(Matrix& result, int rows, int columns) {
    result.RowCount = static_cast<std::uint8_t>(rows);
    result.ColumnCount = static_cast<std::uint8_t>(columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) result.Cell(row, column) = 0;
    }
}

}  // namespace calculex::matrixkit::shape
