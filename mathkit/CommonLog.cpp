// CommonLog: the base-10 logarithm, by the secant method on 10^t.
//
// Method: x is first brought near 1 by exact powers of ten (10^27 is the
// largest that Extended holds exactly, so larger scalings take it several
// times):
//   x >= 1:  x = m * 10^k with m in 1..10, and the secant iteration finds
//            t in 0..1 with 10^t = m on the residual (m - 1) - (10^t - 1);
//            the result is k + t;
//   x < 1:   x = m * 10^k with m in 0.1..1, and the iteration finds s in
//            0..1 with m * 10^s = 1 on the residual m (10^s - 1) - (1 - m);
//            the result is k - s.
// Both iterations start from the guesses 1E-25 and 2. m - 1 and 1 - m are
// exact where they are used, and 10^t - 1 is summed as the series of
// e^y - 1 at y = t ln 10 to about twice the precision of Extended (the
// standard expm1 is off by up to 2.4 units in the last place), so each
// residual keeps its relative precision also where the root is near 0,
// and the rounding of the residuals does not scatter the last iterates.
// With the exponent always positive the series has no cancellation.
//
// Special cases: CommonLog(1) is 0; powers of ten give their exponent.
// Refuses, with -1000: zero and negative x, which have no logarithm.

#include <cmath>

#include "ExactProduct.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "Series.hpp"
#include "calculex/mathkit/Powers.hpp"

namespace calculex::mathkit {

namespace internal {

namespace {

constexpr Extended LowGuess = 1E-25L;
constexpr Extended HighGuess = 2;

// ln 10 as the nearest Extended and the rest beyond it.
constexpr Extended LnTen = 0x9.35d8dddaaa8ac17p-2L;
constexpr Extended LnTenRest = -0xa.d494ea3e967aeb9p-69L;

constexpr int LargestExactPowerOfTen = 27;

// 10^0 to 10^27, each exact.
struct PowersOfTen {
    Extended Values[LargestExactPowerOfTen + 1];
    constexpr PowersOfTen() : Values{} {
        Values[0] = 1;
        for (int k = 1; k <= LargestExactPowerOfTen; ++k) Values[k] = Values[k - 1] * 10;
    }
};
constexpr PowersOfTen ExactPowersOfTen;

Extended ExactPowerOfTen(int k) { return ExactPowersOfTen.Values[k]; }

// x / 10^power (x * 10^-power for a negative power), in steps of exact
// powers of ten.
Extended ScaleByPowerOfTen(Extended x, int power) {
    while (power > 0) {
        const int step = power < LargestExactPowerOfTen ? power : LargestExactPowerOfTen;
        x /= ExactPowerOfTen(step);
        power -= step;
    }
    while (power < 0) {
        const int step = -power < LargestExactPowerOfTen ? -power : LargestExactPowerOfTen;
        x *= ExactPowerOfTen(step);
        power += step;
    }
    return x;
}

// x = m * 10^k with m in low..10 low.
void ReduceByPowersOfTen(Extended x, Extended low, Extended& m, int& k) {
    const Extended high = low * 10;
    int binaryExponent = 0;
    (void)std::frexp(x, &binaryExponent);
    // log10 x lies in (binaryExponent - 1) log10 2 .. binaryExponent log10 2,
    // so this estimate is at most one too small; the loops settle it.
    k = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398119521L));
    if (low < 1) ++k;
    m = ScaleByPowerOfTen(x, k);
    while (m >= high) m = ScaleByPowerOfTen(x, ++k);
    while (m < low) m = ScaleByPowerOfTen(x, --k);
}

// 10^t - 1 for t in 0..1 as Rounded + Error: the product t ln 10 taken to
// twice the precision, the series at its rounded value, and its error
// applied to first order (the derivative of e^y - 1 is e^y).
ExactResult TenToTheMinusOne(Extended t) {
    const ExactResult product = ExactProduct(t, LnTen);
    const Extended rest = product.Error + t * LnTenRest;
    const ExactResult power = ExpMinusOneSeries(product.Rounded);
    return ExactSum(power.Rounded, power.Error + (1 + power.Rounded) * rest);
}

}  // namespace

SecantResult CommonLogSearch(const Extended& x) {
    if (!(x > 0)) return {Sentinel, 0};
    if (x >= 1) {
        Extended m = x;
        int k = 0;
        if (x >= 10) ReduceByPowersOfTen(x, 1, m, k);
        const Extended excess = m - 1;
        // Near the root excess - Rounded is exact.
        auto residual = [excess](Extended t) {
            const ExactResult power = TenToTheMinusOne(t);
            return (excess - power.Rounded) - power.Error;
        };
        const SecantResult root = SecantSolve(residual, LowGuess, HighGuess, SecantScale::Relative);
        return {k + root.Root, root.Iterations};
    }
    Extended m = x;
    int k = 0;
    if (x < 0.1L) ReduceByPowersOfTen(x, 0.1L, m, k);
    // m (10^s - 1) - (1 - m), arranged so that every subtraction near the
    // root is exact: 1 - m is exact from 0.5 up, m (10^s - 1) - 1 below.
    const Extended reduced = m;
    auto residual = [reduced](Extended s) {
        const ExactResult power = TenToTheMinusOne(s);
        const ExactResult growth = ExactProduct(reduced, power.Rounded);
        const Extended growthRest = growth.Error + reduced * power.Error;
        if (reduced >= 0.5L) return (growth.Rounded - (1 - reduced)) + growthRest;
        return ((growth.Rounded - 1) + reduced) + growthRest;
    };
    const SecantResult root = SecantSolve(residual, LowGuess, HighGuess, SecantScale::Relative);
    return {k - root.Root, root.Iterations};
}

}  // namespace internal

Extended CommonLog(const Extended& x) { return internal::CommonLogSearch(x).Root; }

}  // namespace calculex::mathkit
