// SPDX-License-Identifier: MIT
#pragma once
// The accurate paths of the exponential and logarithm family: ln x and e^y
// in long binary numbers (WideNumber.hpp), each with a proved bound on its
// error, for the rare arguments whose result the fast kernels of
// ExpLog.hpp cannot round with certainty.
//
// Every value here carries the bound as an exponent: the value V stands
// for an exact result X with |V - X| < 2^ErrorExponent. Decide turns that
// into units of V's last place for RoundIfDecided. With N limbs the bounds
// are about 2^-(64N - 30) of the result (below), so that N = 4 decides
// every argument whose exact result lies farther than about 2^-220 of it
// from a midpoint between two Extended numbers, and N = 8 about 2^-480:
// far beyond the closest approach of any exponential or logarithm of this
// format to a midpoint (about 2^-(64 + 100) for the known worst cases).
// The exact and midpoint results, which no precision decides, are found
// apart from these (Power.cpp).
//
// Logarithm, x = 2^m f with f in [sqrt(1/2), sqrt 2):
//   ln x = m ln 2 + 2 atanh s,   s = (f - 1) / (f + 1),   |s| < 0.1716,
//   atanh s / s = sum over k of s^2k / (2k + 1), in Horner's form,
// the sum cut where s^2k falls below 2^-(64N + 4). With u = 2^(1 - 64N),
// the bound of one multiplication, division or conversion (WideNumber.hpp,
// twice that for an addition):
//   f - 1, f + 1        exact (f has 64 bits)
//   s                   relative error below u
//   s^2                 below 3u
//   the Horner sum      below 3.2u (each step: u from 1/(2k+1), 2u from
//                       the addition, and the step before damped by
//                       s^2 < 0.03); the cut below u/32
//   2 s sum             below 5.3u
//   m ln 2              below 2u (the constant truncated, the product)
//   the sum of the two  |m ln 2| at most twice the result, |2 s sum| at
//                       most the result: below (4 + 5.3 + 2)u = 11.3u
// so the relative error is below 2^(5 - 64N); the bound declared is
// 2^(6 - 64N) of the result.
//
// Exponential: k the whole number nearest to y / ln 2 (from a double
// estimate, so |r| < 0.35 with room), r = y - k ln 2 formed with N + 1
// limbs (its error below 2^(15 - 64(N + 1)) + u |r| < 2^-64N), then
//   e^y = 2^k (e^(r 2^-16))^(2^16),
// the inner exponential by its Taylor series summed forward until a term
// falls below 2^-(64N + 8) (|r 2^-16| < 2^-17.5: about 12 terms for N = 4):
// each addition adds at most 2 units of the sum's last place, 2^(2 - 64N),
// so the sum is within 2^(6 - 64N) of it relatively; each of the 16
// squarings doubles the relative error and adds u, which gives below
// 2^16 (2^(6 - 64N) + u) < 2^(22.6 - 64N). An error d of y itself gives a
// relative error below 1.01 d (d < 2^-10). The bound declared is
// 2^(24 - 64N) + 2.02 d of the result.

#include <cstdint>

#include "WideNumber.hpp"
#include "calculex/Extended.hpp"

namespace calculex::mathkit::internal {

// A constant as 0.L[0] L[1] ... L[9] (binary) * 2^Exponent, truncated.
struct WideConstant {
    int Exponent;
    std::uint64_t Limbs[10];
};

inline constexpr WideConstant WideLnTwo = {
    0,
    {0xb17217f7d1cf79abu, 0xc9e3b39803f2f6afu, 0x40f343267298b62du, 0x8a0d175b8baafa2bu,
     0xe7b876206debac98u, 0x559552fb4afa1b10u, 0xed2eae35c1382144u, 0x27573b291169b825u,
     0x3e96ca16224ae8c5u, 0x1acbda11317c387eu}};
inline constexpr WideConstant WideInverseLnTen = {
    -1,
    {0xde5bd8a937287195u, 0x355baaafad33dc32u, 0x3ee3460245c9a202u, 0x3a3f2d44f78ea53cu,
     0x75424efa1402f3f2u, 0x92235592c6464a15u, 0x18ce3bd9fd38dcbcu, 0x6fa2b8d2c8cda7b3u,
     0x4356bd1948d06ff9u, 0x400720058c1dc4dau}};

// The constant truncated to N limbs (N up to 10): relative error below
// 2^(1 - 64N).
template <int N>
WideNumber<N> FromConstant(const WideConstant& c) {
    static_assert(N <= 10, "the constants hold ten limbs");
    WideNumber<N> x;
    x.Exponent = c.Exponent;
    for (int i = 0; i < N; ++i) x.Limbs[i] = c.Limbs[i];
    return x;
}

// A value and its bound: |Value - exact| < 2^ErrorExponent.
template <int N>
struct WideValue {
    WideNumber<N> Value;
    int ErrorExponent;
};

// Rounds v.Value to Extended when its bound cannot change the result.
template <int N>
bool Decide(const WideValue<N>& v, Extended& result) {
    if (IsZero(v.Value)) return false;
    const int shift = v.ErrorExponent - (v.Value.Exponent - 64 * N);
    if (shift > 60) return false;
    const std::uint64_t units = shift <= 0 ? 1 : std::uint64_t{1} << shift;
    return RoundIfDecided(v.Value, units, result);
}

// ln x for a positive finite x (denormals included).
template <int N>
WideValue<N> WideLn(const Extended& x) {
    WideNumber<N> f = WideFromExtended<N>(x);
    int m = f.Exponent;
    f.Exponent = 0;  // f in [1/2, 1)
    // Below sqrt(1/2) take 2f and m - 1.
    if (f.Limbs[0] < 0xb504f333f9de6484u) {
        f.Exponent = 1;
        --m;
    }
    const WideNumber<N> one = WideFromInteger<N>(1);
    const WideNumber<N> numerator = Subtract(f, one);
    WideNumber<N> logF;
    if (!IsZero(numerator)) {
        const WideNumber<N> s = Divide(numerator, Add(f, one));
        const WideNumber<N> s2 = Multiply(s, s);
        // s^2 < 2^s2.Exponent: terms up to K, (K + 1) (-s2.Exponent) >=
        // 64N + 4.
        const int shrink = -s2.Exponent;
        const int terms = (64 * N + 4 + shrink - 1) / shrink;
        WideNumber<N> sum = DivideSmall(one, static_cast<std::uint64_t>(2 * terms + 1));
        for (int k = terms - 1; k >= 0; --k)
            sum = Add(DivideSmall(one, static_cast<std::uint64_t>(2 * k + 1)), Multiply(s2, sum));
        logF = Scale(Multiply(s, sum), 1);
    }
    WideNumber<N> result = logF;
    if (m != 0) {
        const std::uint64_t count = static_cast<std::uint64_t>(m < 0 ? -m : m);
        WideNumber<N> far = MultiplySmall(FromConstant<N>(WideLnTwo), count);
        if (m < 0) far = Negate(far);
        result = Add(far, logF);
    }
    return {result, result.Exponent + 6 - 64 * N};
}

// e^y for |y| below about 11400, y known to within 2^yError.
template <int N>
WideValue<N> WideExp(const WideNumber<N>& y, int yError) {
    // k nearest to y / ln 2, from y's first limb.
    double estimate = 0;
    if (!IsZero(y) && y.Exponent > -200) {
        estimate = static_cast<double>(y.Limbs[0] >> 11) * 0x1p-53;
        for (int e = y.Exponent; e > 0; --e) estimate *= 2;
        for (int e = y.Exponent; e < 0; ++e) estimate *= 0.5;
        if (y.Negative) estimate = -estimate;
    }
    const double scaled = estimate * 1.4426950408889634;
    const auto k = static_cast<std::int64_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));
    constexpr int M = N + 1;
    WideNumber<M> kLnTwo =
        MultiplySmall(FromConstant<M>(WideLnTwo), static_cast<std::uint64_t>(k < 0 ? -k : k));
    if (k < 0) kLnTwo = Negate(kLnTwo);
    const WideNumber<N> r = WideResize<N>(Subtract(WideResize<M>(y), kLnTwo));
    constexpr int Squarings = 16;
    const WideNumber<N> small = Scale(r, -Squarings);
    const WideNumber<N> one = WideFromInteger<N>(1);
    WideNumber<N> sum = Add(one, small);
    WideNumber<N> term = small;
    for (std::uint64_t j = 2; !IsZero(term); ++j) {
        term = DivideSmall(Multiply(term, small), j);
        if (IsZero(term) || term.Exponent < -64 * N - 8) break;
        sum = Add(sum, term);
    }
    for (int i = 0; i < Squarings; ++i) sum = Multiply(sum, sum);
    sum = Scale(sum, static_cast<int>(k));
    // 2^(24 - 64N) + 2.02 d, relative; the value is below 2^Exponent.
    const int own = 24 - 64 * N;
    const int relative = (yError + 2 > own ? yError + 2 : own) + 1;
    return {sum, sum.Exponent + relative};
}

}  // namespace calculex::mathkit::internal
