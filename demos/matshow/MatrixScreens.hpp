// SPDX-License-Identifier: MIT
#pragma once
// The matrices matshow keeps for the whole run, and the routines its three
// screens share.

#include "calculex/MatrixKit.hpp"

namespace calculex::matshow {

// Sized and filled by every screen; transposed in place by TransposeScreen.
extern matrixkit::Matrix FirstMatrix;
// Sized and filled by AddScreen and MultiplyScreen.
extern matrixkit::Matrix SecondMatrix;
// The sum or the product.
extern matrixkit::Matrix SolutionMatrix;
// What the last transpose found.
extern bool NonSymmetric;

// Gives the four variables their values at the start of a run: every
// matrix 1 x 1 holding 0, NonSymmetric false. The screens never reset them,
// so sizes carry over from screen to screen.
void StartMatrices();

// "Data for Matrix #1", then every cell in use of first, then "Data for
// Matrix #2" and every cell in use of second, each read with ReadLineReal.
void EnterMatrixPair(matrixkit::Matrix& first, matrixkit::Matrix& second);
// Every cell in use of matrix, row by row, without a title.
void EnterMatrix(matrixkit::Matrix& matrix);
// "Solution Matrix Data..." and one "Position r,c - value" line per cell.
void PrintSolution(matrixkit::Matrix matrix);

}  // namespace calculex::matshow
