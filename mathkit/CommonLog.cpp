// CommonLog: the base-10 logarithm, by the secant method on 10^t.
//
// Method: x is first brought into 0.5..10 by exact powers of ten,
// x = m * 10^k (k = 0 when x already lies there; 10^27 is the largest
// power of ten that Extended holds exactly, so larger scalings take it
// several times). The secant iteration then finds t with 10^t = m from the
// guesses 1E-25 and 2, on the residual (m - 1) - (10^t - 1): m - 1 is
// exact in that range, and 10^t - 1 is formed as expm1(t ln 10) with the
// rounding of t ln 10 carried along, so the residual keeps full relative
// precision also where t is near 0. The result is k + t.
//
// Special cases: CommonLog(1) is 0; powers of ten give their exponent.
// Refuses, with -1000: zero and negative x, which have no logarithm.

#include <cmath>

#include "ExactProduct.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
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

Extended ExactPowerOfTen(int k) {
    Extended power = 1;
    for (int i = 0; i < k; ++i) power *= 10;
    return power;
}

// 10^t - 1, with the product t ln 10 taken to twice the precision and its
// low part applied to the exponential to first order.
Extended TenToTheMinusOne(Extended t) {
    const ExactProductResult product = ExactProduct(t, LnTen);
    const Extended rest = product.Error + t * LnTenRest;
    const Extended power = ExpMinusOne(product.Rounded);
    return power + (1 + power) * rest;
}

// x = m * 10^k with m in 1..10 (up to the last rounding), for x outside
// 0.5..10. Each step scales by an exact power of ten.
void ReduceByPowersOfTen(Extended x, Extended& m, int& k) {
    int binaryExponent = 0;
    (void)std::frexp(x, &binaryExponent);
    // An estimate of floor(log10 x) from the binary exponent, never more
    // than one off; the adjustment below settles it.
    k = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398119521L));
    auto scale = [x](int power) {
        Extended scaled = x;
        int left = power;
        while (left > 0) {
            const int step = left < LargestExactPowerOfTen ? left : LargestExactPowerOfTen;
            scaled /= ExactPowerOfTen(step);
            left -= step;
        }
        while (left < 0) {
            const int step = -left < LargestExactPowerOfTen ? -left : LargestExactPowerOfTen;
            scaled *= ExactPowerOfTen(step);
            left += step;
        }
        return scaled;
    };
    m = scale(k);
    if (m >= 10) {
        ++k;
        m = scale(k);
    } else if (m < 1) {
        --k;
        m = scale(k);
    }
}

}  // namespace

SecantResult CommonLogSearch(const Extended& x) {
    if (!(x > 0)) return {Sentinel, 0};
    Extended m = x;
    int k = 0;
    if (x < 0.5L || x >= 10) ReduceByPowersOfTen(x, m, k);
    const Extended excess = m - 1;
    const SecantResult root =
        SecantSolve([excess](Extended t) { return excess - TenToTheMinusOne(t); }, LowGuess,
                    HighGuess, SecantScale::Relative);
    return {k + root.Root, root.Iterations};
}

}  // namespace internal

Extended CommonLog(const Extended& x) { return internal::CommonLogSearch(x).Root; }

}  // namespace calculex::mathkit
