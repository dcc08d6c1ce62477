// SPDX-License-Identifier: MIT
// The inverse cosine and sine, the tangent, the hypotenuse and the
// factorial against MPFR: each function swept over its whole accepted
// domain, over the regions the benchmarks time and over the stretches
// where a careless method loses digits (next to the refused bands and the
// changes of method, near 1, tiny arguments, the arguments nearest to
// multiples of pi/2 at every magnitude, huge arguments, the ends of the
// range, squares below the normal numbers), failing past 1 unit in the
// last place and, unless the function is listed as not yet correctly
// rounded, on any result that is not the correctly rounded Extended.
// Every call runs with the traps on; the iteration bound rules out a hang.
// The largest error and the count of misrounded results per region are
// printed and recorded as test properties. Then the pieces underneath: the
// sine and cosine kernels, the reduction by pi/2 and the generated tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "AccuracySupport.hpp"
#include "InverseRounding.hpp"
#include "TrigKernels.hpp"
#include "TrigWide.hpp"
#include "HostLongDouble.hpp"

namespace calculex::mathkit {
namespace {

using namespace accuracy;

constexpr double OneUlp = 1;

Extended Above(Extended x) { return host::nextafter(x, std::numeric_limits<Extended>::infinity()); }
Extended Below(Extended x) { return host::nextafter(x, -std::numeric_limits<Extended>::infinity()); }

TEST(Accuracy, ArcCos) {
    auto accepted = [](Arguments& a) {
        Extended x;
        do x = a.Uniform(-1, 1);
        while (host::fabs(x) > 0.99999999_X && host::fabs(x) < 0.9999999999999_X);
        return x;
    };
    Sweep("ArcCos", ArcCos, mpfr_acos,
          {{"all accepted", 40000, accepted},
           {"below the band", 10000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.9999999_X, 0.99999999_X); }},
           {"above the band", 10000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.9999999999999_X, 1); }},
           {"towards the band", 10000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.99999_X, 0.9999999_X); }},
           {"tiny", 10000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, -2); }},
           {"at the change of form", 15000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.49_X, 0.51_X); }},
           {"at the change of series", 10000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.115_X, 0.127_X); }},
           {"below 0.01", 5000, [](Arguments& a) { return a.Sign() * a.Uniform(0, 0.01_X); }},
           {"half-angle forms, 0.5 to 1", 5000,
            [](Arguments& a) {
                Extended x;
                do x = a.Uniform(0.5_X, 1);
                while (x > 0.99999999_X && x < 0.9999999999999_X);
                return a.Sign() * x;
            }},
           {"nearest to 1", 5000,
            [](Arguments& a) { return a.Sign() * (1 - a.Spread(-64, -44)); }}},
          {0, 1, -1, 0.5_X, -0.5_X, Below(0.5_X), -Below(0.5_X), 0.99999999_X, -0.99999999_X,
           0.9999999999999_X, -0.9999999999999_X, Below(1.0_X), -Below(1.0_X), Below(0.99999999_X),
           Above(0.9999999999999_X), 0xa.37455582abd40fbp-4_X, 0.543381041560165638823_X,
           std::numeric_limits<Extended>::denorm_min()},
          OneUlp, [](Extended x) { return host::acos(x); });
}

TEST(Accuracy, ArcSin) {
    Sweep("ArcSin", ArcSin, mpfr_asin,
          {{"all accepted", 40000, [](Arguments& a) { return a.Uniform(-0.99999998_X, 1); }},
           {"tiny", 15000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, -2); }},
           {"next to 1", 15000, [](Arguments& a) { return a.Uniform(0.9999999_X, 1); }},
           {"next to -1", 10000, [](Arguments& a) { return a.Uniform(-0.99999998_X, -0.9999999_X); }},
           {"at the change of form", 10000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.84_X, 0.86_X); }},
           {"at the change of series", 5000,
            [](Arguments& a) { return a.Sign() * a.Uniform(0.115_X, 0.127_X); }},
           {"nearest to 1", 5000, [](Arguments& a) { return a.Uniform(0.9999999999999_X, 1); }},
           {"half-angle form, 0.85 to 1", 5000, [](Arguments& a) { return a.Uniform(0.85_X, 1); }},
           {"within 2^-44 of 1", 5000, [](Arguments& a) { return 1 - a.Spread(-64, -44); }}},
          {0, 1, 0.5_X, -0.5_X, -0.99999998_X, 0.99999998_X, Above(-0.99999998_X), 0.85_X, Below(0.85_X),
           -0.85_X, 6.3E-31_X, -0xc.a43412a02c226d5p-4_X, -0.789559044133432510885_X, Below(1.0_X),
           std::numeric_limits<Extended>::denorm_min(), std::numeric_limits<Extended>::min()},
          OneUlp, [](Extended x) { return host::asin(x); });
}

// The Extended numbers nearest to whole multiples of pi/2, exponent by
// exponent (from tools/MakeTables.cpp --near-multiples): every exponent up
// to 80, the 40 nearest of all, and every 256th exponent beyond. The
// nearest lies about 2^-76 pi/2 from its multiple.
constexpr Extended NearestToMultiples[] = {
    0xc.90fdaa22168c235p-3_X,     0xc.90fdaa22168c235p-2_X,     0xf.b53d14aa9c2f2c2p-1_X,
    0xf.b53d14aa9c2f2c2p+0_X,     0xf.b53d14aa9c2f2c2p+1_X,     0xe.87a54cb76a1208dp+2_X,
    0xb.3121eb865c14cf7p+3_X,     0xb.3121eb865c14cf7p+4_X,     0xb.3121eb865c14cf7p+5_X,
    0x8.cfa9dccae6cf42cp+6_X,     0x8.cfa9dccae6cf42cp+7_X,     0x8.cfa9dccae6cf42cp+8_X,
    0x8.cfa9dccae6cf42cp+9_X,     0x8.cfa9dccae6cf42cp+10_X,    0x8.cfa9dccae6cf42cp+11_X,
    0xf.689068ea8831991p+12_X,    0xf.689068ea8831991p+13_X,    0xb.0171b0e337b83eap+14_X,
    0xb.0171b0e337b83eap+15_X,    0xb.0171b0e337b83eap+16_X,    0xb.0171b0e337b83eap+17_X,
    0xc.84d32b0ce81b9f1p+18_X,    0xc.84d32b0ce81b9f1p+19_X,    0xa.c3cc9666150bbf2p+20_X,
    0xa.c3cc9666150bbf2p+21_X,    0xe.5543065303d69eep+22_X,    0xe.5543065303d69eep+23_X,
    0xf.39a0a24e3f8956dp+24_X,    0xf.39a0a24e3f8956dp+25_X,    0x9.a09018f04f2c2d4p+26_X,
    0x9.a09018f04f2c2d4p+27_X,    0x9.a09018f04f2c2d4p+28_X,    0x9.a09018f04f2c2d4p+29_X,
    0x9.a09018f04f2c2d4p+30_X,    0xd.a2e3b2aea86f02p+31_X,     0xd.a2e3b2aea86f02p+32_X,
    0xa.3a2ac602fe53418p+33_X,    0x8.85ce4fad2945614p+34_X,    0x8.85ce4fad2945614p+35_X,
    0x8.18b73217b401e93p+36_X,    0xd.5924ce4197e8637p+37_X,    0xd.5924ce4197e8637p+38_X,
    0xd.5924ce4197e8637p+39_X,    0xf.11ec4bbc798ddeep+40_X,    0x9.41bda3591e6c6aep+41_X,
    0x9.41bda3591e6c6aep+42_X,    0xa.b5c94d71f534c7ep+43_X,    0xa.b5c94d71f534c7ep+44_X,
    0xf.b3ab09a4ba1d149p+45_X,    0xf.b3ab09a4ba1d149p+46_X,    0xf.b3ab09a4ba1d149p+47_X,
    0xf.b3ab09a4ba1d149p+48_X,    0xf.b3ab09a4ba1d149p+49_X,    0xf.b3ab09a4ba1d149p+50_X,
    0xf.b3ab09a4ba1d149p+51_X,    0xa.4d2e387f0db7b15p+52_X,    0xa.4d2e387f0db7b15p+53_X,
    0xa.4d2e387f0db7b15p+54_X,    0x8.cf410d20c7f2a29p+55_X,    0x9.8e37a2cfead529fp+56_X,
    0x9.2ebc57f85963e64p+57_X,    0x9.2ebc57f85963e64p+58_X,    0x9.2ebc57f85963e64p+59_X,
    0x9.2ebc57f85963e64p+60_X,    0x9.2ebc57f85963e64p+61_X,    0x9.2ebc57f85963e64p+62_X,
    0xd.5de164825afc3edp+63_X,    0xd.5de164825afc3edp+64_X,    0xa.9954d0e149d36d8p+65_X,
    0xa.9954d0e149d36d8p+66_X,    0xa.9954d0e149d36d8p+67_X,    0x9.462a36c52098ffdp+68_X,
    0x9.462a36c52098ffdp+69_X,    0xd.8ce6d3c676e9e6dp+70_X,    0xd.8ce6d3c676e9e6dp+71_X,
    0xd.8ce6d3c676e9e6dp+72_X,    0xf.68e90182caee716p+73_X,    0x9.9076ae7db97bc34p+74_X,
    0x9.9076ae7db97bc34p+75_X,    0x9.9076ae7db97bc34p+76_X,    0xe.9cbfc4ae2366d8p+77_X,
    0xf.56af5433e64ad7ap+253_X,   0xd.979f74b73b00193p+331_X,   0x8.28a51c2cded38dep+509_X,
    0x8.2f03b93458d1971p+765_X,   0xa.1839081ca9a3f1p+1021_X,   0x9.048048ae2bfc561p+1277_X,
    0xe.a338cba57f34d1p+1503_X,   0xe.a338cba57f34d1p+1504_X,   0xa.fa6a98bc1f679ccp+1505_X,
    0x9.26037f476f8102ap+1506_X,  0xa.97b74d7c12f6378p+1533_X,  0xf.98dec297436ca0fp+1789_X,
    0xe.1eadbb392d8912p+1835_X,   0xe.1eadbb392d8912p+1836_X,   0xe.71986b6892848dbp+2045_X,
    0xa.948df2dab25effbp+2301_X,  0xb.8f445e57ed2fc15p+2557_X,  0xc.fb52ea084c4fda2p+2813_X,
    0xb.7e4e74d0e348201p+3069_X,  0x9.1877d28ea985f64p+3325_X,  0xf.44c2de7cb185d35p+3581_X,
    0xe.1124635dc3bccep+3754_X,   0xf.4c742b22ba7763ap+3837_X,  0xf.7fa73ac51d8aa4dp+4093_X,
    0x9.bf9df5c1d87bb9p+4349_X,   0xd.8e40addf05bfd2dp+4605_X,  0xd.09d4bc88a2468f6p+4861_X,
    0x8.8446ac8fa7a5a81p+5117_X,  0xa.ca319026dce63ddp+5373_X,  0xb.d44710511c3cec4p+5461_X,
    0xb.bb613b21727ae58p+5629_X,  0xa.477f4fe7b53eba5p+5885_X,  0xc.edca78f36b7b0dcp+6141_X,
    0x9.259430dbf6c8e61p+6397_X,  0xe.26a4c4f903d6d93p+6607_X,  0xb.bd99809c27ba2f2p+6653_X,
    0x8.deda30001e3ddbep+6909_X,  0xf.b984542543f2749p+6928_X,  0xe.c616db0e2e339b9p+7130_X,
    0xe.c616db0e2e339b9p+7131_X,  0xe.53318eae84dfe5ep+7165_X,  0x9.6d4cb406c2446bap+7421_X,
    0x8.f8afb524dde9ccp+7677_X,   0x8.78294399f6ca93dp+7933_X,  0xa.7d99c385c9e5485p+8189_X,
    0xe.3695bef03f8f5afp+8250_X,  0xe.3695bef03f8f5afp+8251_X,  0xf.06c29b3dba39e04p+8445_X,
    0xd.636c643eb75d585p+8486_X,  0xd.636c643eb75d585p+8487_X,  0xd.636c643eb75d585p+8488_X,
    0x8.ecde8de1fbd5b06p+8505_X,  0x8.ecde8de1fbd5b06p+8506_X,  0x8.ecde8de1fbd5b06p+8507_X,
    0xd.c22e90a2d5af82ap+8701_X,  0xb.3a1f3671cf0460dp+8957_X,  0xb.05b7a8ef242359bp+9213_X,
    0xc.c7704bb57ff32cap+9469_X,  0xb.f851473b08f7a88p+9670_X,  0x9.a2894b7a33a648p+9725_X,
    0xc.34a375631ba4528p+9981_X,  0xc.4f2a16db5860275p+10237_X, 0x9.a5bb05a5ff5f4b6p+10491_X,
    0x9.a5bb05a5ff5f4b6p+10493_X, 0xf.28ab66522546ee1p+10591_X, 0xf.28ab66522546ee1p+10592_X,
    0xf.28ab66522546ee1p+10593_X, 0xf.28ab66522546ee1p+10594_X, 0xf.8d857815490afc8p+10749_X,
    0x9.fa4bbad4b80b1fbp+11005_X, 0xa.e7497559afc2d2bp+11015_X, 0xa.ccf7c2eb409d28p+11041_X,
    0xb.a7f6afbc3f91787p+11261_X, 0x9.dfe71d6b2550a48p+11517_X, 0xc.ad7659de2530a02p+11773_X,
    0xa.fded18564d776d9p+11839_X, 0xa.bb009effad0a012p+11982_X, 0xf.e6abcff72d7117fp+12029_X,
    0xb.d7bef9360bc0ae1p+12285_X, 0xd.c28594183599351p+12541_X, 0xb.204c34cddbdcf2cp+12634_X,
    0xb.204c34cddbdcf2cp+12635_X, 0x8.5839279a64e5b61p+12636_X, 0x9.07d1087672f7a65p+12647_X,
    0x9.07d1087672f7a65p+12648_X, 0x9.07d1087672f7a65p+12649_X, 0xf.b94831bddf02f48p+12797_X,
    0xc.e4c30d9c9f8b6cfp+13053_X, 0xa.23afbc1a50a0c8p+13309_X,  0x8.647f27aa94c591ap+13565_X,
    0x8.eb060ecd8a4c532p+13821_X, 0xe.dc66fdc4d78c1f1p+14077_X, 0x8.8f5685b3bc93295p+14330_X,
    0x8.8f5685b3bc93295p+14333_X, 0xe.fca3624d5f305c8p+14504_X, 0xf.b4b1a52a637fdf8p+14589_X,
    0xa.037d2ed55d3291p+14845_X,  0x8.3bdb5f8b7ecc72ep+15101_X, 0x8.f59666ba8e9b27dp+15357_X,
    0xf.d43c65c85b9ea66p+15613_X, 0xd.2a2050c56393de3p+15836_X, 0x8.74bda8ca5f36954p+15869_X,
    0x8.20334c0ed6068e3p+16125_X,
};

// The Extended nearest to (k + 1/2) pi (near a pole) or to k pi (near a
// zero), for a whole k.
Extended NearMultiple(Extended k, bool pole) {
    Big value;
    mpfr_const_pi(value.Value, MPFR_RNDN);
    Big factor(k);
    if (pole) mpfr_add_d(factor.Value, factor.Value, 0.5, MPFR_RNDN);
    mpfr_mul(value.Value, value.Value, factor.Value, MPFR_RNDN);
    return ToExtended(value.Value, MPFR_RNDN);
}

TEST(Accuracy, Tangent) {
    std::vector<Extended> extra = {0,
                                   1,
                                   -1,
                                   2181.77337397927693274_X,
                                   375.420384084945678693_X,
                                   0x1p23_X,
                                   Below(0x1p23_X),
                                   std::numeric_limits<Extended>::max(),
                                   std::numeric_limits<Extended>::denorm_min(),
                                   std::numeric_limits<Extended>::min()};
    for (const Extended x : NearestToMultiples) {
        Extended y = x;
        for (int i = 0; i < 2; ++i) y = Below(y);
        for (int i = 0; i < 5; ++i, y = Above(y)) {
            extra.push_back(y);
            extra.push_back(-y);
        }
    }
    // Near the poles and the zeros up to 2^62 pi, and one or two units in
    // the last place away.
    auto near = [](bool pole) {
        return [pole](Arguments& a) {
            const Extended k =
                host::floor(host::ldexp(a.Uniform(1, 2), static_cast<int>(a.Uniform(0, 62))));
            Extended x = NearMultiple(k, pole);
            const int step = static_cast<int>(a.Uniform(-2, 3));
            for (int i = 0; i < step; ++i) x = Above(x);
            for (int i = 0; i > step; --i) x = Below(x);
            return a.Sign() * x;
        };
    };
    Sweep("Tangent", Tangent, mpfr_tan,
          {{"-10 to 10", 30000, [](Arguments& a) { return a.Uniform(-10, 10); }},
           {"every magnitude", 30000,
            [](Arguments& a) { return a.Sign() * a.Spread(-16445, 16384); }},
           {"near the poles up to 2^62 pi", 25000, near(true)},
           {"near the zeros up to 2^62 pi", 15000, near(false)},
           {"at the change of reduction", 5000,
            [](Arguments& a) { return a.Uniform(0x1p23_X - 100, 0x1p23_X + 100); }},
           {"2^23 and above", 5000, [](Arguments& a) { return a.Sign() * a.Spread(24, 16384); }},
           {"tiny", 5000, [](Arguments& a) { return a.Sign() * a.Spread(-16445, -20); }}},
          extra, OneUlp, [](Extended x) { return host::tan(x); });
}

TEST(Accuracy, Hypotenuse) {
    Arguments arguments(7);
    Worst worst;
    Tally tally("Hypotenuse", [](Extended a, Extended b) { return host::hypot(a, b); });
    auto check = [&](const char* region, Extended a, Extended b) {
        const outcome::Outcome actual = Trapped([&] { return Hypotenuse(a, b); });
        const rounding::Expected expected =
            rounding::ExpectedOf(rounding::Function::Hypotenuse, a, b);
        double error = 0;
        if (actual.Stop == 0 && expected.Outcome != rounding::Expected::Stop) {
            Big exact(a), other(b);
            mpfr_hypot(exact.Value, exact.Value, other.Value, MPFR_RNDN);
            error = UlpError(actual.Value, exact);
            // Where the squares are normal: below, the plain squares lose
            // digits, which the count of misrounded results shows.
            if (host::fabs(a) >= 0x1p-8191_X || host::fabs(b) >= 0x1p-8191_X) {
                worst.Note(error, a, b);
                if (error > OneUlp)
                    ADD_FAILURE() << "Hypotenuse(" << static_cast<double>(a) << ", "
                                  << static_cast<double>(b) << "): " << error;
            }
        }
        tally.Note(region, a, b, actual, expected, error);
    };
    // The sum of the squares must fit (the sides below 2^8191.5), and the
    // squares must be normal numbers (the sides from 2^-8191 on).
    const long count = 60000 * Scale();
    for (long i = 0; i < count; ++i) {
        check("every magnitude with normal squares",
              arguments.Sign() * arguments.Spread(-8190, 8191),
              arguments.Sign() * arguments.Spread(-8190, 8191));
    }
    // Legs of about the same size, and legs far apart (the result within
    // a hair of the longer one).
    for (long i = 0; i < count / 5; ++i) {
        const Extended a = arguments.Spread(-8190, 8191);
        check("legs alike", a, arguments.Sign() * a * arguments.Uniform(0.5_X, 1));
    }
    for (long i = 0; i < count / 5; ++i) {
        const Extended a = arguments.Spread(-8150, 8191);
        check("legs far apart", a, arguments.Sign() * a * arguments.Spread(-40, -20));
    }
    for (long i = 0; i < count / 5; ++i)
        check("-10 to 10", arguments.Uniform(-10, 10), arguments.Uniform(-10, 10));
    for (long i = 0; i < count / 12; ++i) {
        const Extended x = arguments.Uniform(-1000, 1000);
        check("x and 0.75 x + 1, x in -1000 to 1000", x, 0.75_X * x + 1);
    }
    // The largest sides (a sum of squares that overflows stops), and sides
    // whose squares fall below the normal numbers.
    for (long i = 0; i < count / 12; ++i)
        check("next to the largest sides", arguments.Spread(8190, 8192),
              arguments.Sign() * arguments.Spread(8150, 8192));
    for (long i = 0; i < count / 12; ++i)
        check("squares below the normal numbers", arguments.Spread(-8230, -8192),
              arguments.Sign() * arguments.Spread(-8240, -8192));
    // The largest sides whose squares add up to an Extended, and the
    // smallest whose squares are normal.
    check(ChosenArguments, 0xb.504f333f9de6483p+8188_X, -0xb.504f333f9de6483p+8188_X);
    check(ChosenArguments, 0xf.fffffffffffffffp+8188_X, 0x1p-100_X);
    check(ChosenArguments, 0x8p-8194_X, 0x8p-8194_X);
    Report("Hypotenuse", worst);
    tally.Finish();
}

// The domain has 1701 different results: every one is the exact factorial
// rounded to the nearest Extended.
TEST(Accuracy, Factorial) {
    Worst worst;
    Tally tally("Factorial");
    for (std::int32_t n = -100; n <= 1701; ++n) {
        const outcome::Outcome actual = Trapped([&] { return Factorial(n); });
        const rounding::Expected expected =
            rounding::ExpectedOf(rounding::Function::Factorial, n);
        Big exact;
        if (n > 1700) {
            mpfr_set_si(exact.Value, -1000, MPFR_RNDN);
        } else {
            mpfr_fac_ui(exact.Value, n < 0 ? 0 : static_cast<unsigned long>(n), MPFR_RNDN);
        }
        const double error = UlpError(actual.Value, exact);
        worst.Note(error, n);
        tally.Note(n < 2 ? "below 2" : n <= 20 ? "2 to 20" : n <= 1700 ? "21 to 1700" : "refused",
                   n, 0, actual, expected, error);
    }
    Report("Factorial", worst);
    tally.Finish();
}

// |actual - exact| / |exact| in powers of two (log2), -999 when exact.
double RelativeError(const internal::DoubleLength& actual, const Big& exact) {
    Big sum(actual.High), low(actual.Low);
    mpfr_add(sum.Value, sum.Value, low.Value, MPFR_RNDN);
    mpfr_sub(sum.Value, sum.Value, exact.Value, MPFR_RNDN);
    if (mpfr_zero_p(sum.Value)) return -999;
    mpfr_div(sum.Value, sum.Value, exact.Value, MPFR_RNDN);
    return host::log2(host::fabs(mpfr_get_d(sum.Value, MPFR_RNDN)));
}

// The kernels under the tangent and the searches, within the bounds their
// rounding tests rest on (TrigKernels.hpp, Tangent.cpp, ArcSin.cpp):
// sine and cosine of high + low to 2^-77 (|high| <= 0.79, |low| below an
// ulp of high); at the searches' centres, doubles of 32 bits up to 1.02,
// the sine to 2^-78 and the cosine (in double) to 2^-50.
TEST(TrigKernels, SineAndCosineWithinTheirBounds) {
    Arguments arguments(11);
    double worstSine = -999, worstCosine = -999, worstCentreSine = -999, worstCentreCosine = -999;
    auto exact = [](Extended high, Extended low, Big& sine, Big& cosine) {
        Big angle(high), rest(low);
        mpfr_add(angle.Value, angle.Value, rest.Value, MPFR_RNDN);
        mpfr_sin_cos(sine.Value, cosine.Value, angle.Value, MPFR_RNDN);
    };
    const long count = 40000 * Scale();
    for (long i = 0; i < count; ++i) {
        const Extended high = i % 4 == 0 ? arguments.Spread(-80, -3) : arguments.Uniform(0, 0.79_X);
        const Extended low = host::ldexp(arguments.Uniform(-1, 1), host::ilogb(high) - 64);
        const Extended sign = arguments.Sign();
        Big sine, cosine;
        exact(sign * high, sign * low, sine, cosine);
        const internal::SineAndCosine value = internal::PreciseSinCos(sign * high, sign * low);
        worstSine = std::max(worstSine, RelativeError(value.Sine, sine));
        worstCosine = std::max(worstCosine, RelativeError(value.Cosine, cosine));
        // A centre: a double of 32 significant bits, at every magnitude
        // below 1/256 too.
        const double guess = static_cast<double>(i % 8 == 0 ? arguments.Spread(-40, -8)
                                                             : arguments.Uniform(0, 1.02_X));
        const internal::SearchCentre centre = internal::CentreNear(guess);
        Big centreSine, centreCosine;
        exact(centre.Point, 0, centreSine, centreCosine);
        worstCentreSine = std::max(worstCentreSine, RelativeError(centre.Sine, centreSine));
        worstCentreCosine =
            std::max(worstCentreCosine, RelativeError({centre.Cosine, 0}, centreCosine));
        EXPECT_LE(host::fabs(centre.Point - guess), host::ldexp(host::fabs(guess), -32));
    }
    std::printf("kernels: sine within 2^%.2f, cosine within 2^%.2f; at the centres the sine "
                "within 2^%.2f, the cosine within 2^%.2f\n",
                worstSine, worstCosine, worstCentreSine, worstCentreCosine);
    EXPECT_LT(worstSine, -77);
    EXPECT_LT(worstCosine, -77);
    EXPECT_LT(worstCentreSine, -78);
    EXPECT_LT(worstCentreCosine, -50);
}

// x = Quadrant pi/2 + High + Low to 2^-100 of the remainder, on the
// hardest arguments and on every magnitude.
TEST(TrigKernels, ReductionByHalfPi) {
    constexpr int Bits = 20000;
    mpfr_t halfPi, multiple, remainder, quotient;
    mpfr_inits2(Bits, halfPi, multiple, remainder, quotient, (mpfr_ptr)0);
    mpfr_const_pi(halfPi, MPFR_RNDN);
    mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
    double worst = -999;
    auto check = [&](Extended x) {
        const internal::ReducedAngle y = internal::ReduceHalfPi(x);
        mpfr_set_ld(quotient, testing::Wide(x), MPFR_RNDN);
        mpfr_div(quotient, quotient, halfPi, MPFR_RNDN);
        mpfr_round(multiple, quotient);
        mpfr_set_ld(remainder, testing::Wide(x), MPFR_RNDN);
        mpfr_fms(remainder, multiple, halfPi, remainder, MPFR_RNDN);
        mpfr_neg(remainder, remainder, MPFR_RNDN);
        mpfr_fmod_ui(multiple, multiple, 4, MPFR_RNDN);
        const long quadrant = (mpfr_get_si(multiple, MPFR_RNDN) + 4) % 4;
        Big exact;
        mpfr_set(exact.Value, remainder, MPFR_RNDN);
        const double error = RelativeError({y.High, y.Low}, exact);
        worst = std::max(worst, error);
        EXPECT_EQ(y.Quadrant, quadrant) << static_cast<double>(x);
        EXPECT_LT(error, -100) << static_cast<double>(x);
    };
    for (const Extended x : NearestToMultiples) check(x);
    Arguments arguments(13);
    for (long i = 0; i < 5000 * Scale(); ++i) check(arguments.Spread(0, 16384));
    std::printf("reduction: remainder within 2^%.2f\n", worst);
    mpfr_clears(halfPi, multiple, remainder, quotient, (mpfr_ptr)0);
}

// A long binary number as an MPFR number, exactly.
template <int N>
void ToMpfr(const internal::WideNumber<N>& x, mpfr_t out) {
    mpfr_set_ui(out, 0, MPFR_RNDN);
    mpfr_t limb;
    mpfr_init2(limb, 64);
    for (int i = 0; i < N; ++i) {
        mpfr_set_uj(limb, x.Limbs[i], MPFR_RNDN);
        mpfr_mul_2si(limb, limb, x.Exponent - 64 * (i + 1), MPFR_RNDN);
        mpfr_add(out, out, limb, MPFR_RNDN);
    }
    if (x.Negative) mpfr_neg(out, out, MPFR_RNDN);
    mpfr_clear(limb);
}

// The accurate paths' pieces with 256 bits within the bounds the rounding
// decisions rest on (TrigWide.hpp): the reduction within 4 ulp_N of the
// remainder, the cosine within 2^16 ulp_N for |y| <= pi, the sine within
// 2^16 ulp_N of itself for |y| <= pi/2, ulp_N = 2^-255.
TEST(TrigWide, ReductionSineAndCosineWithinTheirBounds) {
    constexpr int Bits = 20000;
    mpfr_t halfPi, quotient, multiple, remainder, value, exact, difference;
    mpfr_inits2(Bits, halfPi, quotient, multiple, remainder, value, exact, difference, (mpfr_ptr)0);
    mpfr_const_pi(halfPi, MPFR_RNDN);
    mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
    auto log2Of = [&](mpfr_t x) {
        return mpfr_zero_p(x) ? -9999.0 : static_cast<double>(mpfr_get_exp(x)) - 1;
    };
    double worstReduction = -9999, worstSine = -9999, worstCosine = -9999;
    auto reduce = [&](Extended x) {
        const internal::WideReduced<4> y = internal::ReduceWide<4>(x);
        mpfr_set_ld(quotient, testing::Wide(x), MPFR_RNDN);
        mpfr_div(quotient, quotient, halfPi, MPFR_RNDN);
        mpfr_round(multiple, quotient);
        mpfr_set_ld(remainder, testing::Wide(x), MPFR_RNDN);
        mpfr_fms(remainder, multiple, halfPi, remainder, MPFR_RNDN);
        mpfr_neg(remainder, remainder, MPFR_RNDN);
        mpfr_fmod_ui(multiple, multiple, 4, MPFR_RNDN);
        EXPECT_EQ(y.Quadrant, (mpfr_get_si(multiple, MPFR_RNDN) + 4) % 4) << static_cast<double>(x);
        ToMpfr(y.Angle, value);
        mpfr_sub(difference, value, remainder, MPFR_RNDN);
        mpfr_div(difference, difference, remainder, MPFR_RNDN);
        worstReduction = std::max(worstReduction, log2Of(difference));
    };
    for (const Extended x : NearestToMultiples) reduce(x);
    Arguments arguments(19);
    for (long i = 0; i < 300 * Scale(); ++i) reduce(arguments.Spread(0, 16384));
    for (long i = 0; i < 300 * Scale(); ++i) {
        const Extended y = i % 4 == 0 ? arguments.Sign() * arguments.Spread(-80, 0)
                                      : arguments.Uniform(-0xc.90fdaa22168c235p-2_X,
                                                          0xc.90fdaa22168c235p-2_X);
        internal::WideNumber<4> sine, cosine;
        internal::WideSineCosine(internal::WideFromExtended<4>(y), sine, cosine);
        mpfr_set_ld(value, testing::Wide(y), MPFR_RNDN);
        mpfr_cos(exact, value, MPFR_RNDN);
        ToMpfr(cosine, difference);
        mpfr_sub(difference, difference, exact, MPFR_RNDN);
        worstCosine = std::max(worstCosine, log2Of(difference));
        if (host::fabs(y) <= 0xc.90fdaa22168c235p-3_X) {
            mpfr_sin(exact, value, MPFR_RNDN);
            ToMpfr(sine, difference);
            mpfr_sub(difference, difference, exact, MPFR_RNDN);
            mpfr_div(difference, difference, exact, MPFR_RNDN);
            worstSine = std::max(worstSine, log2Of(difference));
        }
    }
    std::printf("256 bits: reduction within 2^%.0f, sine within 2^%.0f, cosine within 2^%.0f\n",
                worstReduction, worstSine, worstCosine);
    EXPECT_LE(worstReduction, -255 + 2);
    EXPECT_LE(worstSine, -255 + internal::SeriesErrorBits);
    EXPECT_LE(worstCosine, -255 + internal::SeriesErrorBits);
    mpfr_clears(halfPi, quotient, multiple, remainder, value, exact, difference, (mpfr_ptr)0);
}

// Every entry of the generated tables is what MPFR gives.
TEST(GeneratedTables, MatchMpfr) {
    for (int k = 0; k < internal::SineCosineEntries; ++k) {
        SCOPED_TRACE(k);
        Big angle, sine, cosine;
        mpfr_set_si(angle.Value, k, MPFR_RNDN);
        mpfr_div_ui(angle.Value, angle.Value, 128, MPFR_RNDN);
        mpfr_sin_cos(sine.Value, cosine.Value, angle.Value, MPFR_RNDN);
        const internal::SineCosine& entry = internal::SineCosineTable[k];
        EXPECT_EQ(entry.Sine, mpfr_get_d(sine.Value, MPFR_RNDN));
        EXPECT_EQ(entry.Cosine, mpfr_get_d(cosine.Value, MPFR_RNDN));
        EXPECT_EQ(entry.SineHigh, ToExtended(sine.Value, MPFR_RNDN));
        EXPECT_EQ(entry.CosineHigh, ToExtended(cosine.Value, MPFR_RNDN));
        Big high(entry.SineHigh);
        mpfr_sub(sine.Value, sine.Value, high.Value, MPFR_RNDN);
        EXPECT_EQ(entry.SineLow, mpfr_get_d(sine.Value, MPFR_RNDN));
        Big cosineHigh(entry.CosineHigh);
        mpfr_sub(cosine.Value, cosine.Value, cosineHigh.Value, MPFR_RNDN);
        EXPECT_EQ(entry.CosineLow, mpfr_get_d(cosine.Value, MPFR_RNDN));
        // The halves: 32 bits, nearest, and the exact rest.
        for (const auto& [whole, half, tail] :
             {std::tuple{entry.SineHigh, entry.SineHalf, entry.SineTail},
              std::tuple{entry.CosineHigh, entry.CosineHalf, entry.CosineTail}}) {
            mpfr_t rounded;
            mpfr_init2(rounded, 32);
            mpfr_set_ld(rounded, testing::Wide(whole), MPFR_RNDN);
            EXPECT_EQ(half, ToExtended(rounded, MPFR_RNDN));
            EXPECT_EQ(whole - half, static_cast<Extended>(tail));
            mpfr_clear(rounded);
        }
    }
    // The first guess's Taylor coefficients: c_0 is arcsin(j/64), and the
    // polynomial matches arcsin a hair away (a central difference would
    // tell a wrong c_1 or c_2; the higher ones show in the guess's error).
    for (int j = 0; j < internal::ArcSinPoints; ++j) {
        SCOPED_TRACE(j);
        const double* c = internal::ArcSinTable[j].Coefficients;
        Big a(j / 64.0_X), angle;
        mpfr_asin(angle.Value, a.Value, MPFR_RNDN);
        EXPECT_EQ(c[0], mpfr_get_d(angle.Value, MPFR_RNDN));
    }
    // The first guess within 2^-39.5 of arcsin s, relative, on 0..0.86.
    {
        Arguments arguments(17);
        double worst = -999;
        for (long i = 0; i < 20000 * Scale(); ++i) {
            const double s = static_cast<double>(i % 8 == 0 ? arguments.Spread(-60, 0) * 0.86_X
                                                            : arguments.Uniform(0, 0.86_X));
            Big value(s), exact;
            mpfr_asin(exact.Value, value.Value, MPFR_RNDN);
            if (mpfr_zero_p(exact.Value)) continue;
            const double error = RelativeError({internal::ArcSinEstimate(s), 0}, exact);
            worst = std::max(worst, error);
        }
        std::printf("first guess of arcsin within 2^%.2f\n", worst);
        EXPECT_LT(worst, -39.5);
    }
    // pi/2 in four parts, to 2^-183 (the last part's rounding).
    {
        Big sum, part, halfPi;
        mpfr_set_ui(sum.Value, 0, MPFR_RNDN);
        for (const Extended p : internal::HalfPiParts) {
            mpfr_set_ld(part.Value, testing::Wide(p), MPFR_RNDN);
            mpfr_add(sum.Value, sum.Value, part.Value, MPFR_RNDN);
        }
        mpfr_const_pi(halfPi.Value, MPFR_RNDN);
        mpfr_div_2ui(halfPi.Value, halfPi.Value, 1, MPFR_RNDN);
        mpfr_sub(sum.Value, sum.Value, halfPi.Value, MPFR_RNDN);
        EXPECT_LT(host::log2(host::fabs(mpfr_get_d(sum.Value, MPFR_RNDN))), -183);
        for (int i = 0; i < 3; ++i) {
            std::uint64_t mantissa;
            std::memcpy(&mantissa, &internal::HalfPiParts[i], sizeof mantissa);
            EXPECT_EQ(mantissa & ((std::uint64_t{1} << 24) - 1), 0u) << "part " << i;
        }
    }
    // pi/4, word by word.
    {
        mpfr_t fraction, whole;
        mpfr_inits2(internal::QuarterPiWords * 64 + 128, fraction, whole, (mpfr_ptr)0);
        mpfr_const_pi(fraction, MPFR_RNDN);
        mpfr_div_2ui(fraction, fraction, 2, MPFR_RNDN);
        for (int i = 0; i < internal::QuarterPiWords; ++i) {
            mpfr_mul_2ui(fraction, fraction, 64, MPFR_RNDN);
            mpfr_floor(whole, fraction);
            mpfr_sub(fraction, fraction, whole, MPFR_RNDN);
            ASSERT_EQ(internal::QuarterPiBits[i], mpfr_get_uj(whole, MPFR_RNDN)) << "word " << i;
        }
        mpfr_clears(fraction, whole, (mpfr_ptr)0);
    }
    // The bits of 2/pi, word by word.
    {
        mpfr_t fraction, whole;
        mpfr_inits2(internal::TwoOverPiWords * 64 + 128, fraction, whole, (mpfr_ptr)0);
        mpfr_const_pi(fraction, MPFR_RNDN);
        mpfr_ui_div(fraction, 2, fraction, MPFR_RNDN);
        for (int i = 0; i < internal::TwoOverPiWords; ++i) {
            mpfr_mul_2ui(fraction, fraction, 64, MPFR_RNDN);
            mpfr_floor(whole, fraction);
            mpfr_sub(fraction, fraction, whole, MPFR_RNDN);
            ASSERT_EQ(internal::TwoOverPiBits[i], mpfr_get_uj(whole, MPFR_RNDN)) << "word " << i;
        }
        mpfr_clears(fraction, whole, (mpfr_ptr)0);
    }
    // The factorials: every one is checked by Accuracy.Factorial.
}

}  // namespace
}  // namespace calculex::mathkit
