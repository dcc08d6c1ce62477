// SPDX-License-Identifier: MIT
#pragma once
// The coefficients of Taylor series: 1/k! (the exponential's polynomial in
// ExpLog.hpp).

#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

// 1/k! for k = 0..30, each the Extended nearest.
inline constexpr Extended InverseFactorials[31] = {
    1.0_X,
    1.0_X,
    0x8000000000000000p-64_X,   // 1/2!
    0xaaaaaaaaaaaaaaabp-66_X,   // 1/3!
    0xaaaaaaaaaaaaaaabp-68_X,   // 1/4!
    0x8888888888888889p-70_X,   // 1/5!
    0xb60b60b60b60b60bp-73_X,   // 1/6!
    0xd00d00d00d00d00dp-76_X,   // 1/7!
    0xd00d00d00d00d00dp-79_X,   // 1/8!
    0xb8ef1d2ab6399c7dp-82_X,   // 1/9!
    0x93f27dbbc4fae397p-85_X,   // 1/10!
    0xd7322b3faa271c7fp-89_X,   // 1/11!
    0x8f76c77fc6c4bdaap-92_X,   // 1/12!
    0xb092309d43684be5p-96_X,   // 1/13!
    0xc9cba54603e4e906p-100_X,  // 1/14!
    0xd73f9f399dc0f88fp-104_X,  // 1/15!
    0xd73f9f399dc0f88fp-108_X,  // 1/16!
    0xca963b81856a5359p-112_X,  // 1/17!
    0xb413c31dcbecbbdep-116_X,  // 1/18!
    0x97a4da340a0ab926p-120_X,  // 1/19!
    0xf2a15d201011283dp-125_X,  // 1/20!
    0xb8dc77b6e7ab8c5fp-129_X,  // 1/21!
    0x8671cb6dbfc294a3p-133_X,  // 1/22!
    0xbb0da098b1c0ceccp-138_X,  // 1/23!
    0xf96780cb97abbe65p-143_X,  // 1/24!
    0x9f9e66e8b2fd46a7p-147_X,  // 1/25!
    0xc4742fe35272cd1cp-152_X,  // 1/26!
    0xe8d58e16e6751905p-157_X,  // 1/27!
    0x850c5131a842e9bap-161_X,  // 1/28!
    0x92cfcc5a1ac56bd6p-166_X,  // 1/29!
    0x9c9962823eb07306p-171_X,  // 1/30!
};

}  // namespace calculex::mathkit::internal
