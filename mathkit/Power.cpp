// Power and AntiLog: a real base raised to a real exponent.
//
// Method: exp(exponent * ln base), the logarithm first, then the product,
// then the exponential. A negative base is raised through its magnitude
// when the exponent is whole, the sign following the exponent's parity.
//
// Special cases, tested in this order:
//   |base| < 1E-4900          0 (Power(0, 0) and Power(0, -2) included)
//   |exponent| < 1E-4900      1
//   base > 0                  exp(exponent * ln base)
//   base < 0, exponent whole  exp(exponent * ln -base), negated for an odd
//                             exponent
//   base < 0, otherwise       0 (also for a whole exponent of magnitude
//                             2147483647 or more)
// Refuses nothing. Stops the program with the overflow stop (205) when
// exponent * ln |base| lies outside -L..L, L the natural logarithm of the
// largest Extended: above L the exponential overflows, and below -L the
// stop is raised on purpose, although the result would be a harmless zero.
//
// Accuracy: the roundings of the logarithm (up to 0.9 units in the last
// place) and of the product (0.5) move the exponential's argument
// y = exponent * ln |base| by up to about 1.4 |y| 2^-63, and the
// exponential (1.1 units of its own) turns that into a relative error of
// the same size: the formula's error bound is about 1.1 + 2.8 |y| units in
// the last place. Measured against 256-bit arithmetic over 3,000,000
// arguments with |y| up to L: at most 2.15 (1 + |y|) units, 20,800 at
// |y| near L, 2.1 for |y| below 1 and 18 for |y| below 10.

#include <cmath>
#include <cstdint>

#include "KitConstants.hpp"
#include "calculex/mathkit/Powers.hpp"

namespace calculex::mathkit {

namespace {

constexpr Extended ZeroThreshold = 1E-4900L;
constexpr Extended WholeNumberBound = 2147483647.0L;

// Whole to within 1E-4900, and below 2147483647 in magnitude.
bool IsWholeNumber(Extended e) {
    const Extended fraction = e - std::trunc(e);
    const bool whole =
        std::fabs(fraction) < ZeroThreshold || 1 - std::fabs(fraction) < ZeroThreshold;
    return whole && std::fabs(e) < WholeNumberBound;
}

// -1 for an odd n (negative values in two's complement), +1 otherwise.
std::int8_t OddSign(std::int32_t n) { return (n & 1) != 0 ? -1 : 1; }

// e^y for y within -L..L; the overflow stop outside.
Extended ExpWithinRange(Extended y) {
    if (std::fabs(y) > internal::LargestExponent) return internal::RaiseOverflow();
    return internal::Exp(y);
}

}  // namespace

Extended Power(Extended base, Extended exponent) {
    if (std::fabs(base) < ZeroThreshold) return 0;
    if (std::fabs(exponent) < ZeroThreshold) return 1;
    if (base > 0) {
        const Extended logarithm = internal::Ln(base);
        return ExpWithinRange(exponent * logarithm);
    }
    if (IsWholeNumber(exponent)) {
        const Extended logarithm = internal::Ln(-base);
        const Extended magnitude = ExpWithinRange(exponent * logarithm);
        const auto n = static_cast<std::int32_t>(std::nearbyint(exponent));
        return magnitude * OddSign(n);
    }
    return 0;
}

Extended AntiLog(const Extended& base, const Extended& x) { return Power(base, x); }

}  // namespace calculex::mathkit
