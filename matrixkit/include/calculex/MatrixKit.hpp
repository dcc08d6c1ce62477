// SPDX-License-Identifier: MIT
#pragma once
// The matrix kit: the sum, the product and the transpose of small real
// matrices of fixed capacity, with a test whether a matrix equals its
// transpose. Pure functions over records the caller owns: no state, no
// console, no files, nothing allocated. A pair of operands whose shapes do
// not fit gives a zero matrix in the first operand's shape; nothing else
// signals it. A sum or product beyond the range of Extended is a
// floating-point overflow: run-time error 205 once the stops are on
// (console::StartUp, or platform::StartHeadlessStops without a terminal),
// +-inf otherwise (see calculex/MathKit.hpp).
//
//   calculex::matrixkit::Matrix a{}, b{}, sum{};
//   a.RowCount = a.ColumnCount = 2;
//   a.Cell(1, 2) = 5;              // row 1, column 2
//   ...
//   calculex::matrixkit::MatrixAdd(a, b, sum);

#include <cstdint>

#include "calculex/Extended.hpp"

namespace calculex::matrixkit {

// The capacity of a matrix in each direction.
inline constexpr int MaxMatrixSize = 20;

// A matrix of up to 20 by 20 cells. The record always carries all 400
// cells; only cells (r, c) with 1 <= r <= RowCount and 1 <= c <= ColumnCount
// carry meaning, and the others keep whatever they held before: no
// operation clears them and no result depends on them. A count of 0 means
// that no cell is in use, which every operation accepts.
//
// Rows and columns are numbered from 1: Cell(r, c) is row r, column c, and
// is Cells[r - 1][c - 1], so the cells of one row lie together. Cell does
// not check its arguments; keep them within 1..20.
//
// Counts are meant to stay within 0..20. The operations take a count above
// 20 as 20, so that they never reach outside the record, and the counts they
// write are always within 0..20.
struct Matrix {
    std::uint8_t RowCount = 0;     // rows in use, 0..20
    std::uint8_t ColumnCount = 0;  // columns in use, 0..20
    Extended Cells[MaxMatrixSize][MaxMatrixSize] = {};  // row by row, from [0][0]

    // The cell in row row and column column, both from 1.
    Extended& Cell(int row, int column) { return Cells[row - 1][column - 1]; }
    // The same, for reading.
    const Extended& Cell(int row, int column) const { return Cells[row - 1][column - 1]; }
};

// result := first + second, cell by cell, when both counts agree; otherwise
// result takes first's shape and holds zeros there. result may be one of
// the operands.
void MatrixAdd(const Matrix& first, const Matrix& second, Matrix& result);

// result := first x second when first.ColumnCount = second.RowCount, each
// cell summed as sum := first(r, k) x second(k, c) + sum for k increasing
// from a sum of 0; otherwise result takes first's shape and holds zeros
// there. result may be one of the operands.
void MatrixMultiply(const Matrix& first, const Matrix& second, Matrix& result);

// Replaces matrix by its transpose (an r by c matrix becomes c by r, cell
// (j, i) holding the old cell (i, j)) and sets nonSymmetric to false when
// the matrix equals its transpose, true when it does not. A matrix that is
// not square never equals its transpose.
void MatrixTranspose(Matrix& matrix, bool& nonSymmetric);

}  // namespace calculex::matrixkit
