// CheckPrime: the verdict on one signed 32-bit number.
//
// Method: trial division by the primes up to 53 settles every number below
// 59 squared and nearly every composite; what is left is decided by the
// strong probable-prime test to the bases 2, 7 and 61, which no composite
// below 4759123141 passes, so the verdict is exact for every 32-bit n. The
// three tests run side by side in Montgomery arithmetic modulo n, so that
// their multiplications overlap.
//
// Special cases: 1 is not prime (-2); zero gives 0; a negative n gives -1.

#include <cstdint>

#include "calculex/mathkit/Primes.hpp"

namespace calculex::mathkit {

namespace {

// The odd primes tried by division; the next prime, 59, bounds the numbers
// that trial division settles alone.
template <std::uint32_t... Divisors>
struct OddDivisors {
    // The divisor of n among these, or 0 when there is none. Each divisor
    // is a constant, so every test compiles to a multiplication.
    static constexpr std::uint32_t SmallestDividing(std::uint32_t n) {
        std::uint32_t found = 0;
        ((found == 0 && n % Divisors == 0 ? (found = Divisors) : 0), ...);
        return found;
    }
};
using TrialDivisors = OddDivisors<3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53>;
constexpr std::uint32_t TrialSquareBound = 59 * 59;

// Arithmetic modulo an odd n below 2^31 on numbers held as x * 2^32 mod n.
struct Montgomery {
    std::uint32_t Modulus;
    std::uint32_t Inverse;  // Modulus * Inverse = 1 modulo 2^32

    explicit Montgomery(std::uint32_t modulus) : Modulus(modulus), Inverse(modulus) {
        // Newton's iteration doubles the correct low bits each time; an odd
        // number is its own inverse modulo 8, so four steps reach 32 bits.
        for (int step = 0; step < 4; ++step) Inverse *= 2 - modulus * Inverse;
    }

    // t / 2^32 modulo Modulus, for t below Modulus * 2^32.
    std::uint32_t Reduce(std::uint64_t t) const {
        const std::uint32_t m = static_cast<std::uint32_t>(t) * Inverse;
        const std::uint32_t high = static_cast<std::uint32_t>(t >> 32);
        const std::uint32_t correction =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(m) * Modulus) >> 32);
        // t - m * Modulus is a multiple of 2^32 with no borrow from the low
        // half, so only the high halves matter.
        return high >= correction ? high - correction : high - correction + Modulus;
    }
    std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) const {
        return Reduce(static_cast<std::uint64_t>(a) * b);
    }
    std::uint32_t Double(std::uint32_t a) const {
        const std::uint32_t twice = a + a;  // below 2^32, since Modulus is below 2^31
        return twice >= Modulus ? twice - Modulus : twice;
    }
    std::uint32_t Convert(std::uint32_t a) const {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) << 32) % Modulus);
    }
};

// Strong probable prime to each of the bases 2, 7 and 61, for odd n above
// 61.
bool PassesStrongTests(std::uint32_t n) {
    const Montgomery field(n);
    const std::uint32_t one = field.Convert(1);
    const std::uint32_t minusOne = n - one;
    const std::uint32_t seven = field.Convert(7);
    const std::uint32_t sixtyOne = field.Convert(61);

    std::uint32_t odd = n - 1;
    int twos = 0;
    while (odd % 2 == 0) {
        odd /= 2;
        ++twos;
    }

    // Left to right over the bits of odd; the top bit gives the bases
    // themselves.
    int bit = 31 - __builtin_clz(odd);
    std::uint32_t x2 = field.Convert(2);
    std::uint32_t x7 = seven;
    std::uint32_t x61 = sixtyOne;
    while (--bit >= 0) {
        x2 = field.Multiply(x2, x2);
        x7 = field.Multiply(x7, x7);
        x61 = field.Multiply(x61, x61);
        if ((odd >> bit) & 1) {
            x2 = field.Double(x2);
            x7 = field.Multiply(x7, seven);
            x61 = field.Multiply(x61, sixtyOne);
        }
    }

    // Each x must be 1 or reach -1 within twos - 1 squarings.
    bool done2 = x2 == one || x2 == minusOne;
    bool done7 = x7 == one || x7 == minusOne;
    bool done61 = x61 == one || x61 == minusOne;
    for (int step = 1; step < twos && !(done2 && done7 && done61); ++step) {
        if (!done2) {
            x2 = field.Multiply(x2, x2);
            if (x2 == one) return false;
            done2 = x2 == minusOne;
        }
        if (!done7) {
            x7 = field.Multiply(x7, x7);
            if (x7 == one) return false;
            done7 = x7 == minusOne;
        }
        if (!done61) {
            x61 = field.Multiply(x61, x61);
            if (x61 == one) return false;
            done61 = x61 == minusOne;
        }
    }
    return done2 && done7 && done61;
}

}  // namespace

std::int32_t CheckPrime(const std::int32_t& n) {
    if (n < 0) return Negative;
    if (n == 0) return Zero;
    const auto value = static_cast<std::uint32_t>(n);
    if (value == 1) return NotPrime;
    if (value % 2 == 0) return value == 2 ? n : NotPrime;
    if (const std::uint32_t divisor = TrialDivisors::SmallestDividing(value); divisor != 0) {
        return value == divisor ? n : NotPrime;
    }
    if (value < TrialSquareBound) return n;
    return PassesStrongTests(value) ? n : NotPrime;
}

}  // namespace calculex::mathkit
