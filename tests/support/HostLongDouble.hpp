// SPDX-License-Identifier: MIT
#pragma once
// The host's long double as a yardstick for Extended in tests and
// benchmarks: the C library's long double functions, reached through
// Wide (Extended to long double) and Narrow (back, rounded to nearest).
// With the x87 both are the identity; with the software type they copy the
// bits where long double is the x87's format and convert exactly where it
// is IEEE binary128 (arm64, s390x), which holds every Extended.

#include <cfloat>
#include <cmath>
#include <ostream>
#include <cstdlib>
#include <cstring>

#include "calculex/Extended.hpp"
#include "HostLongDouble.hpp"

namespace calculex::testing {

#if CALCULEX_SOFT_EXTENDED

inline long double Wide(Extended x) {
    if constexpr (LDBL_MANT_DIG == 64) {
        long double wide;
        std::memset(&wide, 0, sizeof wide);
        std::memcpy(&wide, &x.Mantissa, 8);
        std::memcpy(reinterpret_cast<char*>(&wide) + 8, &x.SignExponent, 2);
        return wide;
    } else {
        const bool negative = SignBit(x);
        const int field = x.SignExponent & 0x7FFF;
        long double magnitude;
        if (field == 0x7FFF) {
            magnitude = (x.Mantissa << 1) == 0 ? __builtin_infl() : __builtin_nanl("");
        } else {
            magnitude = __builtin_ldexpl(static_cast<long double>(x.Mantissa),
                                         (field == 0 ? 1 : field) - 16383 - 63);
        }
        return negative ? -magnitude : magnitude;
    }
}

inline Extended Narrow(long double x) {
    if constexpr (LDBL_MANT_DIG == 64) {
        ExtendedBits bits;
        std::memcpy(&bits.Mantissa, &x, 8);
        std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + 8, 2);
        return FromBits(bits.Mantissa, bits.SignExponent);
    } else {
        unsigned flags = 0;
        return soft::internal::FromLongDouble(x, flags);
    }
}

#else

inline long double Wide(Extended x) { return x; }
inline Extended Narrow(long double x) { return x; }

#endif

// A binary128 number, wider than Extended: long double where it is that
// format, the compiler's __float128 where it has one (x86); none on a
// machine with neither (armhf), where CALCULEX_HAVE_QUAD is 0.
#if LDBL_MANT_DIG == 113
using Quad = long double;
#define CALCULEX_HAVE_QUAD 1
#elif defined(__SIZEOF_FLOAT128__)
using Quad = __float128;
#define CALCULEX_HAVE_QUAD 1
#else
#define CALCULEX_HAVE_QUAD 0
#endif

// The neighbour of x in the direction of toward (x itself when equal), as
// the C library's nextafter.
inline Extended NextAfter(Extended x, Extended toward) {
#if !CALCULEX_SOFT_EXTENDED
    return __builtin_nextafterl(x, toward);
#endif
    if (IsNaN(x) || IsNaN(toward)) return x + toward;
    if (x == toward) return toward;
    ExtendedBits bits = BitsOf(x);
    if (x == 0) return FromBits(1, toward > 0 ? 0 : 0x8000);
    const bool up = (x < toward) != SignBit(x);  // away from zero
    std::uint64_t mantissa = bits.Mantissa;
    std::uint16_t field = bits.SignExponent & 0x7FFF;
    const std::uint16_t sign = bits.SignExponent & 0x8000;
    if (up) {
        if (mantissa == ~std::uint64_t{0}) {
            mantissa = std::uint64_t{1} << 63;
            ++field;
        } else {
            ++mantissa;
            if (field == 0 && (mantissa >> 63) != 0) field = 1;
        }
    } else {
        if (field != 0 && mantissa == std::uint64_t{1} << 63) {
            --field;
            mantissa = field == 0 ? (std::uint64_t{1} << 63) - 1 : ~std::uint64_t{0};
        } else {
            --mantissa;
        }
    }
    return FromBits(mantissa, static_cast<std::uint16_t>(sign | field));
}

// The C library's functions on Extended through long double, with the
// same names; a double argument keeps the double function.
namespace host {

#define CALCULEX_HOST_UNARY(name)                                                  \
    inline Extended name(Extended x) { return Narrow(std::name(Wide(x))); }         \
    inline double name(double x) { return std::name(x); }
CALCULEX_HOST_UNARY(acos)
CALCULEX_HOST_UNARY(asin)
CALCULEX_HOST_UNARY(sin)
CALCULEX_HOST_UNARY(cos)
CALCULEX_HOST_UNARY(tan)
CALCULEX_HOST_UNARY(sinh)
CALCULEX_HOST_UNARY(cosh)
CALCULEX_HOST_UNARY(tanh)
CALCULEX_HOST_UNARY(exp)
CALCULEX_HOST_UNARY(log)
CALCULEX_HOST_UNARY(log2)
CALCULEX_HOST_UNARY(log10)
CALCULEX_HOST_UNARY(trunc)
CALCULEX_HOST_UNARY(round)
CALCULEX_HOST_UNARY(floor)
CALCULEX_HOST_UNARY(tgamma)
#undef CALCULEX_HOST_UNARY

inline Extended fabs(Extended x) { return Abs(x); }
inline double fabs(double x) { return std::fabs(x); }
inline bool isnan(Extended x) { return IsNaN(x); }
inline bool isnan(double x) { return std::isnan(x); }
inline bool isinf(Extended x) { return IsInfinite(x); }
inline bool isinf(double x) { return std::isinf(x); }
inline bool isfinite(Extended x) { return IsFinite(x); }
inline bool isfinite(double x) { return std::isfinite(x); }
inline bool signbit(Extended x) { return SignBit(x); }
inline bool signbit(double x) { return std::signbit(x); }
inline Extended ldexp(Extended x, int n) { return Narrow(std::ldexp(Wide(x), n)); }
inline double ldexp(double x, int n) { return std::ldexp(x, n); }
inline Extended frexp(Extended x, int* exponent) { return Narrow(std::frexp(Wide(x), exponent)); }
inline int ilogb(Extended x) { return std::ilogb(Wide(x)); }
inline Extended fmod(Extended x, Extended y) { return Narrow(std::fmod(Wide(x), Wide(y))); }
inline double fmod(double x, double y) { return std::fmod(x, y); }
inline Extended pow(Extended x, Extended y) { return Narrow(std::pow(Wide(x), Wide(y))); }
inline double pow(double x, double y) { return std::pow(x, y); }
inline Extended hypot(Extended x, Extended y) { return Narrow(std::hypot(Wide(x), Wide(y))); }
inline Extended nextafter(Extended x, Extended toward) { return NextAfter(x, toward); }
inline Extended strtold(const char* text, char** end) { return Narrow(std::strtold(text, end)); }

}  // namespace host

}  // namespace calculex::testing

#if CALCULEX_SOFT_EXTENDED
// Extended in a test's messages, as the stream writes a long double.
namespace calculex::soft {
inline std::ostream& operator<<(std::ostream& stream, Extended x) {
    return stream << testing::Wide(x);
}
}  // namespace calculex::soft
#endif

namespace host = calculex::testing::host;
