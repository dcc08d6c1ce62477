// CommonLog: the base-10 logarithm, by the secant method on 10^t.
//
// Method: the secant iteration on the residual x - 10^t, started from a
// close pair: x1 is an estimate of the root, ln x / ln 10 from the kit's
// logarithm (ExpLog.hpp) to about twice the precision of Extended, and x0
// lies 2^-40 of it below. The estimate is nearly always the Extended
// nearest to the root; the first secant step then moves it by less than
// half a unit in its last place, the new iterate equals x1, the step is 0
// and the iteration stops after one step (two residuals). When the
// estimate is the neighbour of the nearest, the step moves it there and a
// second step confirms it. So the secant iteration has the last word: the
// result is the iterate at which the residual, computed to about 2^-82 of
// x, changes sign, within about half a unit in the last place.
//
// The residual is scaled by the power of two 2^-n nearest to 1/x (exact, so
// the iterates do not change), which keeps it in range for every x, and
// 10^t is taken apart as 10^e 10^(t - e), e the estimate: 10^e =
// 2^n (T + H + L) once, from the kit's exponential of e ln 10 (the product
// exact), and 10^(t - e) - 1 by four terms of its series, since every
// iterate lies within a few units in the last place of e. An iterate far
// from e (none of the secant's do) gets its power of ten in full.
//
// Special cases: CommonLog(1) is 0; a power of ten gives its exponent;
// CommonLog(+inf) is +inf; a quiet NaN gives itself.
// Refuses, with -1000: zero, negative x and -inf, which have no logarithm
// (-1000 is also the true logarithm of 1E-1000, the Extended nearest to
// 10^-1000). A signalling NaN or an encoding the x87 does not support is
// an invalid operation (the stop 207).

#include <cmath>

#include "ExactProduct.hpp"
#include "ExpLog.hpp"
#include "InverseSearch.hpp"
#include "KitConstants.hpp"
#include "calculex/mathkit/Powers.hpp"

namespace calculex::mathkit {

namespace internal {

namespace {

// Iterates within this of the estimate take the short series for 10^(t - e).
constexpr Extended NearLimit = 0x1p-18L;
// Beyond this 10^t lies outside the range of Extended on either side.
constexpr Extended FarLimit = 5000;

// (x - 10^t) 2^-n for every t, n the binary exponent of 10^estimate.
class PowerOfTenResidual {
  public:
    PowerOfTenResidual(Extended x, Extended estimate) : estimate_(estimate) {
        const ExpParts power = PowerOfTen(estimate);
        exponent_ = power.Exponent;
        table_ = power.Table;
        high_ = power.High;
        low_ = power.Low;
        scaled_ = ScaleByPowerOfTwo(x, -exponent_);
        excess_ = scaled_ - table_;  // exact: scaled_ lies within 2^-8 of table_
    }

    Extended operator()(Extended t) const {
        const Extended d = t - estimate_;
        if (std::fabs(d) <= NearLimit) {
            // 10^t 2^-n = (T + H + L)(1 + q), q = 10^d - 1.
            const Extended step = d * LnTenHigh;
            const Extended q =
                step * (1 + step * (0.5L + step * (0xa.aaaaaaaaaaaaaabp-6L + step / 24)));
            return ((excess_ - high_) - table_ * q) - (low_ + high_ * q);
        }
        const ExpParts power = PowerOfTen(t > FarLimit ? FarLimit : t < -FarLimit ? -FarLimit : t);
        int shift = power.Exponent - exponent_;
        if (shift > 16000) shift = 16000;
        if (shift < -16000) shift = -16000;
        return ((scaled_ - ScaleByPowerOfTwo(power.Table, shift)) -
                ScaleByPowerOfTwo(power.High, shift)) -
               ScaleByPowerOfTwo(power.Low, shift);
    }

  private:
    // 10^t = 2^n (T + H + L) for |t| up to 5000, from t ln 10 to twice the
    // precision.
    static ExpParts PowerOfTen(Extended t) {
        const ExactResult product = ExactProduct(t, LnTenHigh);
        return SplitExp(ReduceExp(product.Rounded, product.Error + t * LnTenLow));
    }

    Extended estimate_;
    int exponent_ = 0;
    Extended table_ = 1, high_ = 0, low_ = 0, scaled_ = 1, excess_ = 0;
};

}  // namespace

SecantResult CommonLogSearch(const Extended& x) {
    switch (Classify(x)) {
        case Encoding::Invalid:
            return {RaiseInvalid(), 0};
        case Encoding::QuietNaN:
            return {x, 0};
        case Encoding::Infinity:
            return {std::signbit(x) ? Sentinel : x, 0};
        case Encoding::Number:
            break;
    }
    if (!(x > 0)) return {Sentinel, 0};
    const DoubleLength logarithm = LnKernel(x);
    const ExactResult product = ExactProduct(logarithm.High, InverseLnTenHigh);
    const Extended estimate =
        product.Rounded + (product.Error + (logarithm.High * InverseLnTenLow +
                                            logarithm.Low * InverseLnTenHigh));
    const PowerOfTenResidual residual(x, estimate);
    const Extended below = estimate - std::fabs(estimate) * 0x1p-40L;
    return SecantSolve(residual, below, estimate, SecantScale::Relative);
}

}  // namespace internal

Extended CommonLog(const Extended& x) { return internal::CommonLogSearch(x).Root; }

}  // namespace calculex::mathkit
