// SPDX-License-Identifier: MIT
// A search for the arguments of a math kit function whose exact value lies
// closest to a rounding boundary of Extended (a midpoint between two
// Extended numbers, or an Extended number itself): the hardest cases to
// round. Every argument of a stretch of consecutive Extended numbers is
// covered; the ones whose exact value comes within 2^-m of a boundary, in
// units of half the last place, are printed with the number of identical
// bits after their rounding bit.
//
// Method: the lattice reduction of Stehle, Lefevre and Zimmermann ("Worst
// cases and lattice reduction", 2003; "Searching worst cases of a
// one-variable function using lattice reduction", 2005), with degree 2
// and alpha 1. For the arguments x = (C + c + t) 2^q of a stretch, t
// whole and |t| < T, let G(t) be |f(x)| in units of half an ulp of the
// result (f's binade fixed over the stretch): a boundary is a whole G. G
// is replaced by a quadratic b0 + b1 t + b2 t^2 with an error e bounded
// over the stretch; a hard case is then a whole t with
//     q0 + q1 t + q2 t^2 + y = 0 (mod N),   |t| < T, |y| < Y,
// where N = 2^n, qk = N frac(bk) rounded, Y = N (2^-m + e) + (1 + T +
// T^2) / 2. The lattice spanned by the rows
//     (N, 0, 0, 0), (0, N T, 0, 0), (0, 0, N T^2, 0), (q0, q1 T, q2 T^2, Y)
// holds for every vector v the polynomial h(t, y) = v0 + v1 t / T + v2
// t^2 / T^2 + v3 y / Y, which is 0 modulo N at every solution; where the
// sum of |vk| is below N it is 0 outright. LLL (fplll) gives short
// vectors; two such polynomials, y taken out between them, leave a
// quadratic in t whose whole roots are the only candidates, and each
// candidate is checked with MPFR (CorrectRounding.hpp). A stretch whose
// vectors are not short enough, or leave nothing to solve, is halved;
// below 64 arguments every argument is checked directly. So nothing in
// the stretch is missed, as long as the bound e holds.
//
// The bound e: the stretches share a polynomial of degree 5, which
// interpolates G at Chebyshev nodes of a longer stretch of S arguments
// (MPFR at 640 bits), shifted to each stretch's centre; e is the sum of
// the terms from t^3 on at |t| = T plus the interpolation error, taken as
// four times the leading coefficient of the interpolant of degree 6 times
// 2 (S/4)^6 (the remainder formula with the sixth derivative estimated by
// that coefficient). Where f's binade changes within S, or the error is
// above 2^-m / 8, S is halved. The estimate of the sixth derivative is the
// one step that is not a proof: the coverage is complete under it.
//
// Usage:
//   search_worst_cases FUNCTION [--exponent Y | --base B] --from X --count K
//                      [--bits M] [--report R] [--width W] [--direct 1]
// FUNCTION is ArcCos, ArcSin, Tangent, CommonLog, HypCos, HypSin, HypTan,
// Power (with --exponent Y: x^Y over x) or AntiLog (with --base B: B^x
// over x). X is the first argument (any form strtold reads, 0x8p-3 for
// example), K the number of consecutive Extended numbers from X (within
// X's binade), M the threshold (default 44: every case with at least M
// identical bits after the rounding bit is found), R the number of
// identical bits from which a case is printed (default M - 2), W the
// stretch of one lattice (below). --direct 1 checks every argument with
// MPFR instead, the check of the search itself. Prints one line per case,
// "Function x [y] bits kind" (kind: midpoint or extended, the neighbour
// of the boundary; tie or exact), and a last line with what was covered.

#include <fplll.h>
#include <gmp.h>
#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CorrectRounding.hpp"

namespace {

using calculex::mathkit::rounding::Function;
using calculex::mathkit::rounding::Hardness;
using calculex::mathkit::rounding::HardnessOf;
using calculex::mathkit::rounding::Hex;
using Real = long double;

constexpr mpfr_prec_t WorkPrecision = 640;
constexpr mpfr_prec_t ShiftPrecision = 320;
constexpr int Degree = 5;  // the shared polynomial's

struct Options {
    Function Which = Function::HypSin;
    Real Fixed = 0;  // Power's exponent or AntiLog's base
    Real From = 0;
    std::uint64_t Count = 0;
    int Bits = 44;
    int Report = 42;
    bool Direct = false;  // every argument checked directly: the check of the search itself
    // The stretches of one lattice: 2^(M/3 + Width) arguments to start
    // with (halved where the lattice does not settle them). The bound of
    // the method is about 2^(M/3); where the function's second derivative
    // is small the lattice settles longer stretches, and 4 measured
    // quickest.
    int Width = 4;
};

// f at a real x (an MPFR number), to the precision of value.
void Evaluate(const Options& options, mpfr_t value, const mpfr_t x) {
    mpfr_t fixed;
    mpfr_init2(fixed, 64);
    mpfr_set_ld(fixed, options.Fixed, MPFR_RNDN);
    switch (options.Which) {
        case Function::ArcCos: mpfr_acos(value, x, MPFR_RNDN); break;
        case Function::ArcSin: mpfr_asin(value, x, MPFR_RNDN); break;
        case Function::Tangent: mpfr_tan(value, x, MPFR_RNDN); break;
        case Function::CommonLog: mpfr_log10(value, x, MPFR_RNDN); break;
        case Function::HypCos: mpfr_cosh(value, x, MPFR_RNDN); break;
        case Function::HypSin: mpfr_sinh(value, x, MPFR_RNDN); break;
        case Function::HypTan: mpfr_tanh(value, x, MPFR_RNDN); break;
        case Function::Power: mpfr_pow(value, x, fixed, MPFR_RNDN); break;
        case Function::AntiLog: mpfr_pow(value, fixed, x, MPFR_RNDN); break;
        default: std::fprintf(stderr, "no search for this function\n"); std::exit(2);
    }
    mpfr_abs(value, value, MPFR_RNDN);
    mpfr_clear(fixed);
}

// The stretch of arguments: x = X 2^Q for whole X in [2^63, 2^64).
struct Binade {
    long Q;
};

// |f| at X + s (s real) in units of half an ulp of a result in the
// binade [2^(ey-1), 2^ey): |f| 2^(65 - ey).
void ScaledValue(const Options& options, const Binade& binade, long ey, const mpfr_t X,
                 double s, mpfr_t out) {
    mpfr_t x;
    mpfr_init2(x, WorkPrecision);
    mpfr_add_d(x, X, s, MPFR_RNDN);
    mpfr_mul_2si(x, x, binade.Q, MPFR_RNDN);
    Evaluate(options, out, x);
    mpfr_mul_2si(out, out, 65 - ey, MPFR_RNDN);
    mpfr_clear(x);
}

// The binade exponent of |f| at the whole X.
long ResultExponent(const Options& options, const Binade& binade, std::uint64_t X) {
    mpfr_t x, value;
    mpfr_init2(x, 64);
    mpfr_init2(value, 128);
    mpfr_set_ui_2exp(x, static_cast<unsigned long>(X), binade.Q, MPFR_RNDN);
    Evaluate(options, value, x);
    const long e = mpfr_zero_p(value) ? 0 : mpfr_get_exp(value);
    mpfr_clear(x);
    mpfr_clear(value);
    return e;
}

// Interpolates G at `nodes` Chebyshev nodes of [-S/2, S/2] around the
// centre X: the coefficients a[0..nodes-1] of the polynomial in s.
void Interpolate(const Options& options, const Binade& binade, long ey, const mpfr_t centre,
                 double half, int nodes, std::vector<mpfr_t*>& a) {
    std::vector<double> at(nodes);
    std::vector<mpfr_t> value(nodes);
    for (int i = 0; i < nodes; ++i) {
        at[i] = half * std::cos((2 * i + 1) * M_PI / (2 * nodes));
        mpfr_init2(value[i], WorkPrecision);
        ScaledValue(options, binade, ey, centre, at[i], value[i]);
    }
    // Newton's divided differences in place.
    mpfr_t difference, step;
    mpfr_init2(difference, WorkPrecision);
    mpfr_init2(step, WorkPrecision);
    for (int j = 1; j < nodes; ++j) {
        for (int i = nodes - 1; i >= j; --i) {
            mpfr_sub(difference, value[i], value[i - 1], MPFR_RNDN);
            mpfr_set_d(step, at[i], MPFR_RNDN);
            mpfr_sub_d(step, step, at[i - j], MPFR_RNDN);  // exact at this precision
            mpfr_div(value[i], difference, step, MPFR_RNDN);
        }
    }
    mpfr_clear(step);
    // From Newton's form to powers of s: p = c_{n-1}; p = p (s - at_i) + c_i.
    std::vector<mpfr_t> p(nodes);
    for (int k = 0; k < nodes; ++k) mpfr_init2(p[k], WorkPrecision), mpfr_set_ui(p[k], 0, MPFR_RNDN);
    mpfr_set(p[0], value[nodes - 1], MPFR_RNDN);
    for (int i = nodes - 2; i >= 0; --i) {
        // p := p * (s - at[i]) + value[i]
        for (int k = nodes - 1; k >= 1; --k) {
            mpfr_mul_d(difference, p[k], -at[i], MPFR_RNDN);
            mpfr_add(p[k], p[k - 1], difference, MPFR_RNDN);
        }
        mpfr_mul_d(p[0], p[0], -at[i], MPFR_RNDN);
        mpfr_add(p[0], p[0], value[i], MPFR_RNDN);
    }
    for (int k = 0; k < nodes; ++k) {
        mpfr_set(*a[k], p[k], MPFR_RNDN);
        mpfr_clear(p[k]);
        mpfr_clear(value[k]);
    }
    mpfr_clear(difference);
}

struct Counts {
    std::uint64_t Lattices = 0, Halved = 0, Direct = 0, Candidates = 0, Found = 0;
};

class Search {
  public:
    explicit Search(const Options& options) : options_(options) {
        for (int k = 0; k <= Degree; ++k) {
            mpfr_init2(a_[k], ShiftPrecision);
            mpfr_init2(b_[k], ShiftPrecision);
        }
        mpfr_init2(scratch_, ShiftPrecision);
        mpz_init(q_[0]), mpz_init(q_[1]), mpz_init(q_[2]);
    }

    void Run() {
        // The binade of From: X in [2^63, 2^64), x = X 2^Q.
        int e = 0;
        const Real m = std::frexp(options_.From, &e);  // From = m 2^e, 1/2 <= m < 1
        binade_.Q = e - 64;
        const std::uint64_t first = static_cast<std::uint64_t>(std::ldexp(m, 64));
        const std::uint64_t last = first + (options_.Count - 1);
        if (last < first || (last >> 63) == 0) {
            std::fprintf(stderr, "the stretch leaves the binade of its first argument\n");
            std::exit(2);
        }
        // Whole super-stretches of S, aligned, S a power of two.
        std::uint64_t start = first;
        std::uint64_t size = std::uint64_t{1} << 30;
        while (start <= last) {
            // The longest power of two that fits, starts aligned and is at
            // most size.
            const std::uint64_t left = last - start + 1;
            std::uint64_t length = size;
            while (length > 1 && (length > left || start % length != 0)) length /= 2;
            if (!Super(start, length)) {
                size = std::max<std::uint64_t>(length / 2, 1);
                if (length > 64) continue;  // try again, shorter
                Direct(start, length);
            } else if (size < (std::uint64_t{1} << 30)) {
                size *= 2;
            }
            if (start + length < start) break;
            start += length;
        }
        std::printf("# %s%s: covered %s to %s, %llu arguments, every one within 2^-%d of a "
                    "boundary listed (cases from %d identical bits); %llu lattices, %llu "
                    "halvings, %llu arguments checked directly, %llu candidates\n",
                    calculex::mathkit::rounding::NameOf(options_.Which), FixedText().c_str(),
                    Hex(std::ldexp(static_cast<Real>(first), binade_.Q)).c_str(),
                    Hex(std::ldexp(static_cast<Real>(last), binade_.Q)).c_str(),
                    static_cast<unsigned long long>(options_.Count), options_.Bits,
                    options_.Report, static_cast<unsigned long long>(counts_.Lattices),
                    static_cast<unsigned long long>(counts_.Halved),
                    static_cast<unsigned long long>(counts_.Direct),
                    static_cast<unsigned long long>(counts_.Candidates));
    }

  private:
    std::string FixedText() const {
        if (options_.Which == Function::Power) return " x^" + Hex(options_.Fixed);
        if (options_.Which == Function::AntiLog) return " " + Hex(options_.Fixed) + "^x";
        return "";
    }

    // One super-stretch [start, start + length): false when it must be
    // halved (the binade of f changes, or the shared polynomial is not
    // close enough).
    bool Super(std::uint64_t start, std::uint64_t length) {
        if (options_.Direct) {
            Direct(start, length);
            return true;
        }
        const long ey = ResultExponent(options_, binade_, start);
        if (ResultExponent(options_, binade_, start + length - 1) != ey) return false;
        if (length <= 64) {
            Direct(start, length);
            return true;
        }
        mpfr_t centre;
        mpfr_init2(centre, WorkPrecision);
        mpfr_set_ui(centre, static_cast<unsigned long>(start + length / 2), MPFR_RNDN);
        const double half = static_cast<double>(length) / 2;
        std::vector<mpfr_t> high(Degree + 2);
        std::vector<mpfr_t*> pointers(Degree + 2);
        for (int k = 0; k < Degree + 2; ++k) {
            mpfr_init2(high[k], WorkPrecision);
            pointers[k] = &high[k];
        }
        Interpolate(options_, binade_, ey, centre, half, Degree + 2, pointers);
        // The error of degree 5: 4 |a6| 2 (S/4)^6.
        const double leading = std::fabs(mpfr_get_d(high[Degree + 1], MPFR_RNDN));
        const double error = 4 * leading * 2 * std::pow(static_cast<double>(length) / 4, Degree + 1);
        bool ok = error <= std::ldexp(1.0, -options_.Bits - 3);
        if (ok) {
            std::vector<mpfr_t*> low(Degree + 1);
            for (int k = 0; k <= Degree; ++k) low[k] = &high[k];
            Interpolate(options_, binade_, ey, centre, half, Degree + 1, low);
            for (int k = 0; k <= Degree; ++k) mpfr_set(a_[k], high[k], MPFR_RNDN);
            interpolationError_ = error;
            Stretches(start, length, ey);
        }
        for (int k = 0; k < Degree + 2; ++k) mpfr_clear(high[k]);
        mpfr_clear(centre);
        return ok;
    }

    // The stretches of 2T inside a super-stretch, T from 2^(Bits/3).
    void Stretches(std::uint64_t start, std::uint64_t length, long ey) {
        const long long centre = static_cast<long long>(start + length / 2);
        std::uint64_t width = std::uint64_t{1} << std::min<int>(options_.Bits / 3 + options_.Width, 40);
        width = std::min(width, length);
        for (std::uint64_t s = start; s < start + length; s += width)
            Stretch(s, width, static_cast<long long>(s) - centre, ey);
    }

    // Arguments [s, s + width), the first lying at offset from the
    // super-stretch's centre.
    void Stretch(std::uint64_t s, std::uint64_t width, long long offset, long ey) {
        if (width <= 64) {
            Direct(s, width);
            return;
        }
        const long long T = static_cast<long long>(width / 2);
        const long long c = offset + T;  // the stretch's centre, from the super-stretch's
        // b(t) = a(c + t): Taylor shift.
        for (int k = 0; k <= Degree; ++k) mpfr_set(b_[k], a_[k], MPFR_RNDN);
        for (int i = 0; i < Degree; ++i) {
            for (int j = Degree - 1; j >= i; --j) {
                mpfr_mul_si(scratch_, b_[j + 1], static_cast<long>(c), MPFR_RNDN);
                mpfr_add(b_[j], b_[j], scratch_, MPFR_RNDN);
            }
        }
        double tail = interpolationError_;
        for (int k = 3; k <= Degree; ++k)
            tail += std::fabs(mpfr_get_d(b_[k], MPFR_RNDN)) * std::pow(static_cast<double>(T), k);
        const int tau = static_cast<int>(std::lround(std::log2(static_cast<double>(T))));
        const int n = options_.Bits + 2 * tau + 4;
        // qk = N frac(bk), rounded.
        for (int k = 0; k <= 2; ++k) {
            mpfr_frac(scratch_, b_[k], MPFR_RNDN);
            mpfr_mul_2ui(scratch_, scratch_, n, MPFR_RNDN);
            mpfr_get_z(q_[k], scratch_, MPFR_RNDN);
        }
        const double bound = std::ldexp(std::ldexp(1.0, -options_.Bits) + tail, n) +
                             (1 + static_cast<double>(T) + static_cast<double>(T) * T) / 2 + 2;
        if (!(bound < std::ldexp(1.0, n - 2))) {
            Halve(s, width, offset, ey);
            return;
        }
        ++counts_.Lattices;
        std::vector<long long> candidates;
        if (!Solve(n, T, bound, candidates)) {
            Halve(s, width, offset, ey);
            return;
        }
        for (const long long t : candidates) {
            if (t < -T || t >= T) continue;
            Check(static_cast<std::uint64_t>(static_cast<long long>(s) + T + t));
        }
    }

    void Halve(std::uint64_t s, std::uint64_t width, long long offset, long ey) {
        ++counts_.Halved;
        Stretch(s, width / 2, offset, ey);
        Stretch(s + width / 2, width / 2, offset + static_cast<long long>(width / 2), ey);
    }

    // The lattice: false when its short vectors do not settle the stretch.
    bool Solve(int n, long long T, double bound, std::vector<long long>& candidates) {
        mpz_t N, Tz, T2, Y, entry;
        mpz_inits(N, Tz, T2, Y, entry, nullptr);
        mpz_ui_pow_ui(N, 2, static_cast<unsigned long>(n));
        mpz_set_si(Tz, T);
        mpz_mul(T2, Tz, Tz);
        mpz_set_d(Y, std::ceil(bound));
        fplll::ZZ_mat<mpz_t> basis(4, 4);
        basis.gen_zero(4, 4);
        basis[0][0] = N;
        mpz_mul(entry, N, Tz);
        basis[1][1] = entry;
        mpz_mul(entry, N, T2);
        basis[2][2] = entry;
        basis[3][0] = q_[0];
        mpz_mul(entry, q_[1], Tz);
        basis[3][1] = entry;
        mpz_mul(entry, q_[2], T2);
        basis[3][2] = entry;
        basis[3][3] = Y;
        fplll::lll_reduction(basis, 0.99, 0.51, fplll::LM_WRAPPER);
        // The short rows as polynomials: (c0, c1, c2, c3) for c0 + c1 t +
        // c2 t^2 + c3 y, with sum |vk| below N.
        std::vector<std::vector<long double>> polynomials;
        std::vector<std::vector<mpz_class>> exact;
        for (int r = 0; r < 4; ++r) {
            mpz_t norm, v;
            mpz_inits(norm, v, nullptr);
            for (int k = 0; k < 4; ++k) {
                mpz_abs(v, basis[r][k].get_data());
                mpz_add(norm, norm, v);
            }
            const bool small = mpz_cmp(norm, N) < 0;
            if (small) {
                std::vector<mpz_class> c(4);
                mpz_set(c[0].get_mpz_t(), basis[r][0].get_data());
                mpz_tdiv_q(c[1].get_mpz_t(), basis[r][1].get_data(), Tz);
                mpz_tdiv_q(c[2].get_mpz_t(), basis[r][2].get_data(), T2);
                mpz_tdiv_q(c[3].get_mpz_t(), basis[r][3].get_data(), Y);
                exact.push_back(c);
            }
            mpz_clears(norm, v, nullptr);
        }
        mpz_clears(N, Tz, T2, Y, entry, nullptr);
        // Two of them without y between them: (b3 A - a3 B)(t) = 0.
        for (std::size_t i = 0; i < exact.size(); ++i) {
            for (std::size_t j = i + 1; j < exact.size(); ++j) {
                const std::vector<mpz_class>& A = exact[i];
                const std::vector<mpz_class>& B = exact[j];
                mpz_class r[3];
                for (int k = 0; k < 3; ++k) r[k] = B[3] * A[k] - A[3] * B[k];
                if (r[0] == 0 && r[1] == 0 && r[2] == 0) continue;
                Roots(r, candidates);
                return true;
            }
        }
        return false;
    }

    // The whole numbers near the real roots of r2 t^2 + r1 t + r0.
    static void Roots(const mpz_class r[3], std::vector<long long>& candidates) {
        mpfr_t a, b, c, d, root;
        mpfr_inits2(256, a, b, c, d, root, nullptr);
        mpfr_set_z(a, r[2].get_mpz_t(), MPFR_RNDN);
        mpfr_set_z(b, r[1].get_mpz_t(), MPFR_RNDN);
        mpfr_set_z(c, r[0].get_mpz_t(), MPFR_RNDN);
        std::vector<double> roots;
        if (mpfr_zero_p(a)) {
            if (!mpfr_zero_p(b)) {
                mpfr_div(root, c, b, MPFR_RNDN);
                mpfr_neg(root, root, MPFR_RNDN);
                roots.push_back(mpfr_get_d(root, MPFR_RNDN));
            }
        } else {
            mpfr_mul(d, a, c, MPFR_RNDN);
            mpfr_mul_ui(d, d, 4, MPFR_RNDN);
            mpfr_fms(d, b, b, d, MPFR_RNDN);  // b^2 - 4ac
            if (mpfr_sgn(d) >= 0) {
                mpfr_sqrt(d, d, MPFR_RNDN);
                for (int sign : {1, -1}) {
                    mpfr_mul_si(root, d, sign, MPFR_RNDN);
                    mpfr_sub(root, root, b, MPFR_RNDN);
                    mpfr_div(root, root, a, MPFR_RNDN);
                    mpfr_div_ui(root, root, 2, MPFR_RNDN);
                    roots.push_back(mpfr_get_d(root, MPFR_RNDN));
                }
            }
        }
        mpfr_clears(a, b, c, d, root, nullptr);
        // Only the whole roots: r(t) is 0 exactly there.
        for (const double x : roots) {
            if (!(std::fabs(x) < 9e15)) continue;
            const long long t = std::llround(x);
            for (long long k = t - 1; k <= t + 1; ++k) {
                const mpz_class z(static_cast<long>(k));
                if ((r[2] * z + r[1]) * z + r[0] == 0) candidates.push_back(k);
            }
        }
    }

    void Direct(std::uint64_t start, std::uint64_t length) {
        for (std::uint64_t i = 0; i < length; ++i) Check(start + i);
        counts_.Direct += length;
    }

    void Check(std::uint64_t X) {
        ++counts_.Candidates;
        const Real x = std::ldexp(static_cast<Real>(X), binade_.Q);
        Hardness hardness;
        if (options_.Which == Function::Power) {
            hardness = HardnessOf(Function::Power, x, options_.Fixed);
        } else if (options_.Which == Function::AntiLog) {
            hardness = HardnessOf(Function::AntiLog, options_.Fixed, x);
        } else {
            hardness = HardnessOf(options_.Which, x);
        }
        if (!hardness.Exact && hardness.Bits < options_.Report) return;
        ++counts_.Found;
        const char* kind = hardness.Exact ? (hardness.NearMidpoint ? "tie" : "exact")
                                          : hardness.NearMidpoint ? "midpoint" : "extended";
        if (options_.Which == Function::Power) {
            std::printf("Power %s %s %ld %s\n", Hex(x).c_str(), Hex(options_.Fixed).c_str(),
                        hardness.Bits, kind);
        } else if (options_.Which == Function::AntiLog) {
            std::printf("AntiLog %s %s %ld %s\n", Hex(options_.Fixed).c_str(), Hex(x).c_str(),
                        hardness.Bits, kind);
        } else {
            std::printf("%s %s %ld %s\n", calculex::mathkit::rounding::NameOf(options_.Which),
                        Hex(x).c_str(), hardness.Bits, kind);
        }
        std::fflush(stdout);
    }

    Options options_;
    Binade binade_{};
    mpfr_t a_[Degree + 1], b_[Degree + 1], scratch_;
    mpz_t q_[3];
    double interpolationError_ = 0;
    Counts counts_;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: search_worst_cases FUNCTION [--exponent Y | --base B] --from X "
                 "--count K [--bits M] [--report R] [--width W] [--direct 1]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Usage();
    Options options;
    if (!calculex::mathkit::rounding::FunctionNamed(argv[1], options.Which)) Usage();
    bool report = false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--exponent" || name == "--base") {
            options.Fixed = std::strtold(value, nullptr);
        } else if (name == "--from") {
            options.From = std::strtold(value, nullptr);
        } else if (name == "--count") {
            options.Count = std::strtoull(value, nullptr, 0);
        } else if (name == "--bits") {
            options.Bits = std::atoi(value);
        } else if (name == "--width") {
            options.Width = std::atoi(value);
        } else if (name == "--direct") {
            options.Direct = std::atoi(value) != 0;
        } else if (name == "--report") {
            options.Report = std::atoi(value);
            report = true;
        } else {
            Usage();
        }
    }
    if (!report) options.Report = options.Bits - 2;
    if (options.Count == 0 || !(options.From > 0)) Usage();
    const auto begin = std::chrono::steady_clock::now();
    Search search(options);
    search.Run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("# %.1f s\n", seconds);
    return 0;
}
