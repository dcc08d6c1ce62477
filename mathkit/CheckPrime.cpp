// CheckPrime: the verdict on one signed 32-bit number.
//
// Method: trial division by the primes up to 53 settles every number below
// 59 squared and nearly every composite. What is left is put to the strong
// probable-prime test to base 2, done in Montgomery arithmetic modulo n: a
// number that fails it is composite, and of those that pass, exactly the
// 1736 composites of a table are not prime. So the verdict is exact for
// every 32-bit n, in one modular exponentiation.
//
// Special cases: 1 is not prime (-2); zero gives 0; a negative n gives -1.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "PrimePseudoprimes.hpp"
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
        const auto high = static_cast<std::uint32_t>(t >> 32);
        const auto correction =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(m) * Modulus) >> 32);
        // t - m * Modulus is a multiple of 2^32 with no borrow from the low
        // half, so only the high halves matter.
        return high >= correction ? high - correction : high - correction + Modulus;
    }
    std::uint32_t Square(std::uint32_t a) const {
        return Reduce(static_cast<std::uint64_t>(a) * a);
    }
    std::uint32_t Double(std::uint32_t a) const {
        const std::uint32_t twice = a + a;  // below 2^32, since Modulus is below 2^31
        return twice >= Modulus ? twice - Modulus : twice;
    }
    std::uint32_t Convert(std::uint32_t a) const {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) << 32) % Modulus);
    }
};

// Strong probable prime to base 2, for odd n above 2.
bool PassesBaseTwo(std::uint32_t n) {
    const Montgomery field(n);
    const std::uint32_t one = field.Convert(1);
    const std::uint32_t minusOne = n - one;

    const int twos = std::countr_zero(n - 1);
    const std::uint32_t odd = (n - 1) >> twos;

    // 2^odd, left to right over the bits of odd. A set bit doubles the
    // square before its reduction (2x^2 stays below n * 2^32 for x below
    // n), so the step costs no branch and no extra reduction.
    std::uint32_t x = field.Double(one);
    for (int bit = 30 - std::countl_zero(odd); bit >= 0; --bit) {
        x = field.Reduce((static_cast<std::uint64_t>(x) * x) << ((odd >> bit) & 1));
    }
    if (x == one || x == minusOne) return true;
    // Otherwise x must reach -1 within twos - 1 squarings.
    for (int step = 1; step < twos; ++step) {
        x = field.Square(x);
        if (x == minusOne) return true;
        if (x == one) return false;
    }
    return false;
}

}  // namespace

std::int32_t CheckPrime(const std::int32_t& n) {
    if (n < 0) return CheckPrimeNegative;
    if (n == 0) return CheckPrimeZero;
    const auto value = static_cast<std::uint32_t>(n);
    if (value == 1) return CheckPrimeNotPrime;
    if (value % 2 == 0) return value == 2 ? n : CheckPrimeNotPrime;
    if (const std::uint32_t divisor = TrialDivisors::SmallestDividing(value); divisor != 0) {
        return value == divisor ? n : CheckPrimeNotPrime;
    }
    if (value < TrialSquareBound) return n;
    if (!PassesBaseTwo(value)) return CheckPrimeNotPrime;
    const bool pseudoprime = std::binary_search(primes::BaseTwoPseudoprimes.begin(),
                                                primes::BaseTwoPseudoprimes.end(), value);
    return pseudoprime ? CheckPrimeNotPrime : n;
}

}  // namespace calculex::mathkit
