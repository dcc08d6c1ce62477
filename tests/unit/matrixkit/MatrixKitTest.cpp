// SPDX-License-Identifier: MIT
// The matrix kit: sums, products and transposes of known matrices, the
// zero matrix for shapes that do not fit, the order of the product's sum,
// the symmetry flag, results that are also operands, counts above the
// capacity, and the overflow stop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Support.hpp"
#include "calculex/FloatingPoint.hpp"
#include "calculex/MatrixKit.hpp"
#include "HostLongDouble.hpp"

namespace calculex::matrixkit {
namespace {

using Rows = std::vector<std::vector<Extended>>;

// Every cell outside a matrix's shape holds this, so that a result that
// depended on such a cell, or an operation that cleared one, shows.
constexpr Extended Stale = 7777;

// A matrix of the given shape and rows (missing cells 0); every other cell
// of the record is Stale.
Matrix Make(int rows, int columns, const Rows& values = {}) {
    Matrix matrix;
    for (auto& row : matrix.Cells) {
        for (auto& cell : row) cell = Stale;
    }
    // Shapes passed here stay within the 20 by 20 capacity, since the loops below write through
    // Cell. Tests that need a larger count set RowCount or ColumnCount on the finished matrix.
    matrix.RowCount = static_cast<std::uint8_t>(rows);
    matrix.ColumnCount = static_cast<std::uint8_t>(columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            // The row test comes first so that values[row - 1] is read just for rows that exist.
            // Values beyond the shape are ignored: three rows of {5, 6, 7} with a 1 by 1 shape
            // leave a single 5.
            const bool given = row <= static_cast<int>(values.size()) &&
                               column <= static_cast<int>(values[row - 1].size());
            matrix.Cell(row, column) = given ? values[row - 1][column - 1] : 0;
        }
    }
    return matrix;
}

// A result record before the call: a shape of its own, and Stale everywhere.
Matrix Fresh() { return Make(0, 0); }

// Checks the shape and the cells in use.
void ExpectMatrix(const Matrix& actual, int rows, int columns, const Rows& values) {
    // A failed ASSERT returns from this helper, not from the test that called it, so a wrong shape
    // is reported without a string of misleading cell failures.
    ASSERT_EQ(actual.RowCount, rows);
    ASSERT_EQ(actual.ColumnCount, columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            // Exact comparison works because the expected values are small whole numbers or
            // halves, which binary floating point holds exactly. The caller must supply at least
            // rows by columns values, as the indexing is unchecked.
            EXPECT_EQ(actual.Cell(row, column), values[row - 1][column - 1])
                << "cell " << row << "," << column;
        }
    }
}

// A shape with no rows or no columns compares no cells, so for 3 by 0 this comes down to a check
// of the two counts.
void ExpectZeros(const Matrix& actual, int rows, int columns) {
    ExpectMatrix(actual, rows, columns, Rows(rows, std::vector<Extended>(columns, 0)));
}

// Checks that every cell outside rows x columns is still Stale.
void ExpectOutsideUntouched(const Matrix& matrix, int rows, int columns) {
    for (int row = 1; row <= MaxMatrixSize; ++row) {
        for (int column = 1; column <= MaxMatrixSize; ++column) {
            // The scan covers the whole capacity and skips the cells in use, so it can follow
            // ExpectMatrix with the same shape. The matrix must have started out Stale there, as
            // those from Make and Fresh do.
            if (row <= rows && column <= columns) continue;
            ASSERT_EQ(matrix.Cell(row, column), Stale) << "cell " << row << "," << column;
        }
    }
}

TEST(Matrix, CellsAreNumberedFromOneWithTheCellsOfARowTogether) {
    Matrix matrix{};
    matrix.Cell(1, 1) = 11;
    matrix.Cell(1, 2) = 12;
    matrix.Cell(2, 1) = 21;
    matrix.Cell(20, 20) = 400;
    EXPECT_EQ(matrix.Cells[0][0], 11);
    EXPECT_EQ(matrix.Cells[0][1], 12);
    EXPECT_EQ(matrix.Cells[1][0], 21);
    EXPECT_EQ(matrix.Cells[19][19], 400);
    // The two address checks fix the layout: neighbours in a row are adjacent, and a row starts
    // MaxMatrixSize cells after the one before, whatever ColumnCount says.
    EXPECT_EQ(&matrix.Cell(1, 2), &matrix.Cell(1, 1) + 1);
    EXPECT_EQ(&matrix.Cell(2, 1), &matrix.Cell(1, 1) + MaxMatrixSize);
}

TEST(MatrixAdd, SumsCellByCellAndLeavesTheRestOfTheRecord) {
    const Matrix first = Make(2, 2, {{1, 2}, {3, 4}});
    const Matrix second = Make(2, 2, {{10, 20}, {30, 40}});
    Matrix result = Fresh();
    // The result comes in as 0 by 0, so the 2 by 2 shape checked next has to be set by the call.
    MatrixAdd(first, second, result);
    ExpectMatrix(result, 2, 2, {{11, 22}, {33, 44}});
    ExpectOutsideUntouched(result, 2, 2);

    const Matrix wide = Make(2, 3, {{1, 2, 3}, {4, 5, 6}});
    const Matrix negated = Make(2, 3, {{-1, -2, -3}, {-4, -5, 0.5_X}});
    // The result still holds the earlier 2 by 2 sum, so its old cells must be overwritten and its
    // shape widened. The last cell is 6 + 0.5 = 6.5.
    MatrixAdd(wide, negated, result);
    ExpectMatrix(result, 2, 3, {{0, 0, 0}, {0, 0, 6.5_X}});
}

// A pair of operand shapes, shared by the sum and product tests. Whether a pair fits depends on
// the operation: 2x3 with 3x2 is a mismatch for a sum but a valid product, and 2x3 with 2x3 is the
// reverse.
struct Mismatch {
    int FirstRows, FirstColumns, SecondRows, SecondColumns;
};

TEST(MatrixAdd, ShapesThatDifferGiveZerosInTheFirstOperandsShape) {
    // The list has pairs that agree in rows alone (2x3 and 2x2) and in columns alone (2x3 and
    // 1x3), so comparing one count is not enough. 3x0 and 0x3 both have no cells, yet still
    // differ.
    const Mismatch cases[] = {
        {1, 1, 2, 2}, {2, 2, 1, 1}, {2, 3, 3, 2}, {2, 3, 2, 2},
        {2, 3, 1, 3}, {0, 0, 1, 1}, {3, 0, 0, 3},
    };
    for (const Mismatch& shapes : cases) {
        SCOPED_TRACE(::testing::Message() << shapes.FirstRows << "x" << shapes.FirstColumns << " + "
                                          << shapes.SecondRows << "x" << shapes.SecondColumns);
        // The operands hold no zeros within their shapes, so a copied operand or a partial sum
        // left in the result would fail ExpectZeros.
        const Matrix first = Make(shapes.FirstRows, shapes.FirstColumns, Rows(3, {5, 6, 7}));
        const Matrix second = Make(shapes.SecondRows, shapes.SecondColumns, Rows(3, {8, 9, 1}));
        Matrix result = Fresh();
        MatrixAdd(first, second, result);
        ExpectZeros(result, shapes.FirstRows, shapes.FirstColumns);
        ExpectOutsideUntouched(result, shapes.FirstRows, shapes.FirstColumns);
    }
}

TEST(MatrixAdd, EmptyOperandsGiveAnEmptyResult) {
    Matrix result = Make(3, 3, {{1, 2, 3}});
    MatrixAdd(Make(0, 0), Make(0, 0), result);
    EXPECT_EQ(result.RowCount, 0);
    EXPECT_EQ(result.ColumnCount, 0);
    EXPECT_EQ(result.Cell(1, 1), 1);  // outside the shape now, but kept

    // Equal shapes without cells still pass their counts on: the result is 2 by 0, not 0 by 0.
    MatrixAdd(Make(2, 0), Make(2, 0), result);
    EXPECT_EQ(result.RowCount, 2);
    EXPECT_EQ(result.ColumnCount, 0);
}

TEST(MatrixMultiply, KnownProduct) {
    const Matrix first = Make(2, 3, {{1, 2, 3}, {4, 5, 6}});
    const Matrix second = Make(3, 2, {{7, 8}, {9, 10}, {11, 12}});
    Matrix result = Fresh();
    MatrixMultiply(first, second, result);
    // The first cell is 1*7 + 2*9 + 3*11 = 58 and the last is 4*8 + 5*10 + 6*12 = 154.
    ExpectMatrix(result, 2, 2, {{58, 64}, {139, 154}});
    ExpectOutsideUntouched(result, 2, 2);

    // With the operands swapped the product grows to 3 by 3, taking its rows from the first
    // operand and its columns from the second. Its first cell is 7*1 + 8*4 = 39.
    MatrixMultiply(second, first, result);
    ExpectMatrix(result, 3, 3, {{39, 54, 69}, {49, 68, 87}, {59, 82, 105}});

    MatrixMultiply(Make(1, 1, {{2}}), Make(1, 1, {{3}}), result);
    ExpectMatrix(result, 1, 1, {{6}});
}

TEST(MatrixMultiply, IncompatibleShapesGiveZerosInTheFirstOperandsShape) {
    // first's columns differ from second's rows; the result is first's shape,
    // not first's rows by second's columns.
    const Mismatch cases[] = {
        {1, 1, 2, 2}, {2, 2, 1, 1}, {2, 3, 2, 3}, {3, 2, 3, 4}, {2, 0, 1, 3}, {1, 2, 0, 0},
    };
    for (const Mismatch& shapes : cases) {
        SCOPED_TRACE(::testing::Message() << shapes.FirstRows << "x" << shapes.FirstColumns << " * "
                                          << shapes.SecondRows << "x" << shapes.SecondColumns);
        const Matrix first = Make(shapes.FirstRows, shapes.FirstColumns, Rows(4, {5, 6, 7, 8}));
        const Matrix second = Make(shapes.SecondRows, shapes.SecondColumns, Rows(4, {8, 9, 1, 2}));
        Matrix result = Fresh();
        MatrixMultiply(first, second, result);
        // For 3x2 times 3x4 the usual product shape would be 3 by 4, but the zeros are expected in
        // 3 by 2.
        ExpectZeros(result, shapes.FirstRows, shapes.FirstColumns);
        ExpectOutsideUntouched(result, shapes.FirstRows, shapes.FirstColumns);
    }
}

TEST(MatrixMultiply, NoInnerCellsGiveEmptySums) {
    Matrix result = Fresh();
    // The inner counts are both 0 and therefore fit, so the shape is 2 by 3 and each cell is a sum
    // of no terms. Treated as a mismatch, the result would be 2 by 0.
    MatrixMultiply(Make(2, 0), Make(0, 3), result);
    ExpectZeros(result, 2, 3);
    ExpectOutsideUntouched(result, 2, 3);

    MatrixMultiply(Make(0, 0), Make(0, 0), result);
    EXPECT_EQ(result.RowCount, 0);
    EXPECT_EQ(result.ColumnCount, 0);

    // With no rows in the first operand there is nothing to sum, but the second operand's 3
    // columns still reach the result.
    MatrixMultiply(Make(0, 2), Make(2, 3), result);
    EXPECT_EQ(result.RowCount, 0);
    EXPECT_EQ(result.ColumnCount, 3);
}

TEST(MatrixMultiply, SumsTheProductsInIncreasingOrderFromZero) {
    // 1E20 + 1 rounds to 1E20 in Extended, so the 1 is lost before -1E20
    // comes in; any other order or a fused sum would give 1.
    Matrix result = Fresh();
    MatrixMultiply(Make(1, 3, {{1E20_X, 1, -1E20_X}}), Make(3, 1, {{1}, {1}, {1}}), result);
    ExpectMatrix(result, 1, 1, {{0}});

    MatrixMultiply(Make(1, 3, {{1, 1E20_X, -1E20_X}}), Make(3, 1, {{1}, {1}, {1}}), result);
    ExpectMatrix(result, 1, 1, {{0}});

    // Here the large terms cancel first and the 1 survives. Summed from the last term backwards,
    // the 1 would be absorbed by -1E20 and the result would be 0.
    MatrixMultiply(Make(1, 3, {{1E20_X, -1E20_X, 1}}), Make(3, 1, {{1}, {1}, {1}}), result);
    ExpectMatrix(result, 1, 1, {{1}});
}

TEST(MatrixMultiply, NegativeZeroProductsSumToPositiveZero) {
    // The sum starts at +0, and -0 + +0 is +0.
    Matrix result = Fresh();
    MatrixMultiply(Make(1, 1, {{-1}}), Make(1, 1, {{0}}), result);
    // Zero compares equal to negative zero, so this check cannot tell them apart and the sign is
    // read separately below. A sum that began with the first product, -1 * 0, would keep the
    // minus.
    ASSERT_EQ(result.Cell(1, 1), 0);
    EXPECT_FALSE(host::signbit(result.Cell(1, 1)));
}

TEST(MatrixTranspose, SquareMatrices) {
    // The flag starts as the opposite of the expected answer, so a call that left it alone would
    // fail.
    bool nonSymmetric = true;
    Matrix matrix = Make(2, 2, {{1, 2}, {2, 1}});
    MatrixTranspose(matrix, nonSymmetric);
    ExpectMatrix(matrix, 2, 2, {{1, 2}, {2, 1}});
    EXPECT_FALSE(nonSymmetric);

    matrix = Make(2, 2, {{1, 2}, {3, 4}});
    MatrixTranspose(matrix, nonSymmetric);
    ExpectMatrix(matrix, 2, 2, {{1, 3}, {2, 4}});
    EXPECT_TRUE(nonSymmetric);
    ExpectOutsideUntouched(matrix, 2, 2);

    // One difference, in the last cell of the scan.
    matrix = Make(3, 3, {{1, 2, 3}, {2, 5, 6}, {3, 7, 9}});
    // Only cells (2,3) and (3,2) differ, 6 against 7, so the comparison must run through to that
    // pair before the matrix can be called symmetric.
    MatrixTranspose(matrix, nonSymmetric);
    ExpectMatrix(matrix, 3, 3, {{1, 2, 3}, {2, 5, 7}, {3, 6, 9}});
    EXPECT_TRUE(nonSymmetric);

    // Compared as numbers: -0 equals 0.
    matrix = Make(2, 2, {{1, -0.0_X}, {0, 1}});
    MatrixTranspose(matrix, nonSymmetric);
    EXPECT_FALSE(nonSymmetric);
}

TEST(MatrixTranspose, OneByOneAndEmptyAreUnchangedAndSymmetric) {
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        bool nonSymmetric = true;
        // For size 0 the 42 is not used and the whole record is Stale. There is no pair of cells
        // to compare in either size, yet the flag must still be cleared.
        Matrix matrix = Make(size, size, {{42}});
        MatrixTranspose(matrix, nonSymmetric);
        ExpectMatrix(matrix, size, size, {{42}});
        ExpectOutsideUntouched(matrix, size, size);
        EXPECT_FALSE(nonSymmetric);
    }
}

TEST(MatrixTranspose, NonSquareMatricesChangeShapeAndAreNeverSymmetric) {
    bool nonSymmetric = false;
    Matrix matrix = Make(2, 3, {{1, 2, 3}, {4, 5, 6}});
    MatrixTranspose(matrix, nonSymmetric);
    // The third row lies outside the original 2 by 3 shape, so the transpose has to write cells
    // that were Stale before the call.
    ExpectMatrix(matrix, 3, 2, {{1, 4}, {2, 5}, {3, 6}});
    EXPECT_TRUE(nonSymmetric);

    MatrixTranspose(matrix, nonSymmetric);
    ExpectMatrix(matrix, 2, 3, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(nonSymmetric);

    // Equal values everywhere still make a row differ from a column.
    for (const auto& [rows, columns] :
         std::initializer_list<std::pair<int, int>>{{1, 2}, {2, 1}, {1, 20}, {0, 3}, {3, 0}}) {
        SCOPED_TRACE(::testing::Message() << rows << "x" << columns);
        // One 20 by 20 block of fives serves the listed shapes, as Make takes just the part it
        // needs. 0x3 and 3x0 have no cells at all, so there the flag can come from the counts
        // alone.
        Matrix uniform = Make(rows, columns, Rows(20, std::vector<Extended>(20, 5)));
        nonSymmetric = false;
        MatrixTranspose(uniform, nonSymmetric);
        EXPECT_EQ(uniform.RowCount, columns);
        EXPECT_EQ(uniform.ColumnCount, rows);
        EXPECT_TRUE(nonSymmetric);
    }
}

TEST(MatrixTranspose, FullCapacity) {
    Matrix matrix = Make(20, 20);
    for (int row = 1; row <= 20; ++row) {
        // The value encodes its position, so a misplaced cell is recognisable: (2,15) holds 215
        // and (15,2) holds 1502, and the transpose must exchange them.
        for (int column = 1; column <= 20; ++column) matrix.Cell(row, column) = row * 100 + column;
    }
    bool nonSymmetric = false;
    MatrixTranspose(matrix, nonSymmetric);
    EXPECT_TRUE(nonSymmetric);
    for (int row = 1; row <= 20; ++row) {
        for (int column = 1; column <= 20; ++column) {
            ASSERT_EQ(matrix.Cell(row, column), column * 100 + row);
        }
    }
}

TEST(MatrixResultThatIsAnOperand, AddGivesTheSum) {
    Matrix first = Make(2, 2, {{1, 2}, {3, 4}});
    const Matrix second = Make(2, 2, {{10, 20}, {30, 40}});
    MatrixAdd(first, second, first);
    ExpectMatrix(first, 2, 2, {{11, 22}, {33, 44}});

    Matrix both = Make(2, 2, {{1, 2}, {3, 4}});
    // Both operands and the result are one record, so each cell must be read for both terms before
    // it is written: 1 + 1 = 2.
    MatrixAdd(both, both, both);
    ExpectMatrix(both, 2, 2, {{2, 4}, {6, 8}});

    // Mismatched: the result takes the first operand's shape even when it
    // is the second operand.
    const Matrix small = Make(1, 1, {{9}});
    Matrix large = Make(2, 2, {{1, 2}, {3, 4}});
    MatrixAdd(small, large, large);
    ExpectZeros(large, 1, 1);
}

TEST(MatrixResultThatIsAnOperand, MultiplyGivesTheProduct) {
    Matrix first = Make(2, 3, {{1, 2, 3}, {4, 5, 6}});
    const Matrix second = Make(3, 2, {{7, 8}, {9, 10}, {11, 12}});
    // Cells of the first operand are needed again after the first result is known. If 58 replaced
    // the 1 in cell (1,1) too early, cell (1,2) would become 58*8 + 2*10 + 3*12 = 520 instead of
    // 64.
    MatrixMultiply(first, second, first);
    ExpectMatrix(first, 2, 2, {{58, 64}, {139, 154}});

    const Matrix left = Make(2, 3, {{1, 2, 3}, {4, 5, 6}});
    Matrix right = Make(3, 2, {{7, 8}, {9, 10}, {11, 12}});
    // The same holds for the second operand: with 58 already in place of its 7, cell (2,1) would
    // become 4*58 + 5*9 + 6*11 = 343 instead of 139.
    MatrixMultiply(left, right, right);
    ExpectMatrix(right, 2, 2, {{58, 64}, {139, 154}});

    Matrix square = Make(2, 2, {{1, 2}, {3, 4}});
    MatrixMultiply(square, square, square);
    ExpectMatrix(square, 2, 2, {{7, 10}, {15, 22}});
}

// A record with guards on both sides, to see writes that leave it.
struct Guarded {
    // Each guard is as long as a matrix row, so a write that runs up to a row's length past either
    // end of the record lands in one.
    Extended Before[MaxMatrixSize];
    Matrix Record;
    Extended After[MaxMatrixSize];
};

void FillGuards(Guarded& guarded) {
    // The operations run on guarded records yield positive values, so -1 cannot be mistaken for a
    // stray result. The guards must be filled before the operation under test.
    for (auto& cell : guarded.Before) cell = -1;
    for (auto& cell : guarded.After) cell = -1;
}

void ExpectGuardsKept(const Guarded& guarded) {
    for (auto cell : guarded.Before) ASSERT_EQ(cell, -1);
    for (auto cell : guarded.After) ASSERT_EQ(cell, -1);
}

TEST(MatrixCountsAboveTheCapacity, AreTakenAsTwenty) {
    Matrix ones = Make(20, 20, Rows(20, std::vector<Extended>(20, 1)));
    // The counts are raised after Make has filled the 20 by 20 cells. 255 is the largest value the
    // 8-bit count can hold, and 21 is the first above the capacity.
    ones.RowCount = 255;
    ones.ColumnCount = 21;

    static Guarded result;
    FillGuards(result);
    MatrixAdd(ones, ones, result.Record);
    ExpectGuardsKept(result);
    // The result must carry the reduced counts, 20 by 20, and not the 255 and 21 of its operands.
    ExpectMatrix(result.Record, 20, 20, Rows(20, std::vector<Extended>(20, 2)));

    // 21 and 255 both stand for 20, so the shapes fit.
    ones.RowCount = 21;
    ones.ColumnCount = 255;
    MatrixMultiply(ones, ones, result.Record);
    ExpectGuardsKept(result);
    // Every cell is the sum of twenty products 1 * 1, which gives 20. Reading more than 20 inner
    // cells would change it.
    ExpectMatrix(result.Record, 20, 20, Rows(20, std::vector<Extended>(20, 20)));

    static Guarded transposed;
    FillGuards(transposed);
    transposed.Record = Make(20, 3, Rows(20, {1, 2, 3}));
    // 200 rows count as 20, so the transpose is 3 by 20: its first row is twenty ones, its second
    // twenty twos and its third twenty threes.
    transposed.Record.RowCount = 200;
    bool nonSymmetric = false;
    MatrixTranspose(transposed.Record, nonSymmetric);
    ExpectGuardsKept(transposed);
    ExpectMatrix(
        transposed.Record, 3, 20,
        {std::vector<Extended>(20, 1), std::vector<Extended>(20, 2), std::vector<Extended>(20, 3)});
    EXPECT_TRUE(nonSymmetric);
}

TEST(MatrixOverflow, StopsTheProgramWith205) {
    // 1E4932 is just below the largest Extended value, about 1.19E4932. The operand itself is
    // therefore finite, while doubling or squaring it goes out of range.
    const Matrix huge = Make(1, 1, {{1E4932_X}});
    Matrix result = Fresh();
    EXPECT_RUNTIME_STOP(
        {
            MatrixAdd(huge, huge, result);
            fp::RaisePending();
        },
        205);
    EXPECT_RUNTIME_STOP(
        {
            MatrixMultiply(huge, huge, result);
            fp::RaisePending();
        },
        205);
}

}  // namespace
}  // namespace calculex::matrixkit
