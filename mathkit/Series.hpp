#pragma once
// Taylor series for what the standard functions cannot give precisely
// enough: e^y - 1 for the common logarithm's residuals, and sinh x near 0,
// where e^x - e^-x cancels. On the ranges used their terms all have one
// sign and fall fast.

#include "ExactProduct.hpp"
#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

// 1/k! for k = 0..30, each the Extended nearest.
inline constexpr Extended InverseFactorials[31] = {
    1.0L,
    1.0L,
    0x8000000000000000p-64L,   // 1/2!
    0xaaaaaaaaaaaaaaabp-66L,   // 1/3!
    0xaaaaaaaaaaaaaaabp-68L,   // 1/4!
    0x8888888888888889p-70L,   // 1/5!
    0xb60b60b60b60b60bp-73L,   // 1/6!
    0xd00d00d00d00d00dp-76L,   // 1/7!
    0xd00d00d00d00d00dp-79L,   // 1/8!
    0xb8ef1d2ab6399c7dp-82L,   // 1/9!
    0x93f27dbbc4fae397p-85L,   // 1/10!
    0xd7322b3faa271c7fp-89L,   // 1/11!
    0x8f76c77fc6c4bdaap-92L,   // 1/12!
    0xb092309d43684be5p-96L,   // 1/13!
    0xc9cba54603e4e906p-100L,  // 1/14!
    0xd73f9f399dc0f88fp-104L,  // 1/15!
    0xd73f9f399dc0f88fp-108L,  // 1/16!
    0xca963b81856a5359p-112L,  // 1/17!
    0xb413c31dcbecbbdep-116L,  // 1/18!
    0x97a4da340a0ab926p-120L,  // 1/19!
    0xf2a15d201011283dp-125L,  // 1/20!
    0xb8dc77b6e7ab8c5fp-129L,  // 1/21!
    0x8671cb6dbfc294a3p-133L,  // 1/22!
    0xbb0da098b1c0ceccp-138L,  // 1/23!
    0xf96780cb97abbe65p-143L,  // 1/24!
    0x9f9e66e8b2fd46a7p-147L,  // 1/25!
    0xc4742fe35272cd1cp-152L,  // 1/26!
    0xe8d58e16e6751905p-157L,  // 1/27!
    0x850c5131a842e9bap-161L,  // 1/28!
    0x92cfcc5a1ac56bd6p-166L,  // 1/29!
    0x9c9962823eb07306p-171L,  // 1/30!
};

// What 1/k! for k = 3..8 lacks of the exact value.
inline constexpr Extended InverseFactorialRests[9] = {
    0,
    0,
    0,
    -0xaaaaaaaaaaaaaaabp-131L,  // 1/3!
    -0xaaaaaaaaaaaaaaabp-133L,  // 1/4!
    -0xeeeeeeeeeeeeeeefp-135L,  // 1/5!
    0xc16c16c16c16c16cp-138L,   // 1/6!
    0xd00d00d00d00d00dp-148L,   // 1/7!
    0xd00d00d00d00d00dp-151L,   // 1/8!
};

// e^y - 1 for y in 0..2.31, y + y^2/2! + ... + y^30/30!, to about twice
// the precision of Extended: the result is Rounded + Error. The small
// terms from y^9/9! on are summed plainly; the large ones by compensated
// Horner steps, each product and sum split into its rounded value and its
// exact error, the errors summed on the side.
inline ExactResult ExpMinusOneSeries(Extended y) {
    // Horner over P(y) = sum of y^i / (i + 1)!, so that e^y - 1 = y P(y).
    constexpr int CompensatedTerms = 8;
    Extended sum = InverseFactorials[30];
    for (int i = 28; i >= CompensatedTerms; --i) sum = sum * y + InverseFactorials[i + 1];
    Extended error = 0;
    for (int i = CompensatedTerms - 1; i >= 0; --i) {
        const ExactResult product = ExactProduct(sum, y);
        const ExactResult next = ExactSum(product.Rounded, InverseFactorials[i + 1]);
        sum = next.Rounded;
        error = error * y + (product.Error + next.Error + InverseFactorialRests[i + 1]);
    }
    const ExactResult value = ExactProduct(y, sum);
    return ExactSum(value.Rounded, value.Error + y * error);
}

// sinh x for |x| below 1: x + x^3/3! + ... + x^23/23!.
inline Extended HypSinSeries(Extended x) {
    const Extended square = x * x;
    Extended tail = InverseFactorials[23];
    for (int k = 21; k >= 3; k -= 2) tail = tail * square + InverseFactorials[k];
    return x + x * (square * tail);
}

}  // namespace calculex::mathkit::internal
