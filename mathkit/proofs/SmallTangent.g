# SPDX-License-Identifier: MIT
# The rounding error of the hyperbolic tangent's odd series for small
# arguments (Hyperbolic.cpp, SmallTangentSeries): t = (a z) S, S = (T3 +
# T5 z + z^2 (T7 + T9 z)) + z^4 ((T11 + T13 z + z^2 (T15 + T17 z)) + z^4
# (T19 + T21 z)), tanh's coefficients, z = a^2 rounded, in Extended
# arithmetic (64-bit significands, round to nearest) with T3 = -1/3 and
# T5 = 2/15 as Extended and the others as doubles, against the same
# polynomial at the exact a^2, relative to it, for a from 2^-32 to
# 0.125. The polynomial's own distance from tanh a - a is
# SmallTangent.sollya's.
#   gappa SmallTangent.g

@rnd = float<x86_80, ne>;

s0 = -0x1.5555555555555556p-2;
s1 = 0x1.1111111111111112p-3;
s2 = -0x1.ba1ba1ba1ba1cp-5;
s3 = 0x1.664f4882c10fap-6;
s4 = -0x1.226e355e6c23dp-7;
s5 = 0x1.d6d3d0e157dep-9;
s6 = -0x1.7da36452b75e3p-10;
s7 = 0x1.3558248036744p-11;
s8 = -0x1.f57d7734d1664p-13;
s9 = 0x1.967e18afcafadp-14;

a = rnd(ax);
z rnd= a * a;
z2 rnd= z * z;
z4 rnd= z2 * z2;
low rnd= (s0 + s1 * z) + z2 * (s2 + s3 * z);
high rnd= ((s4 + s5 * z) + z2 * (s6 + s7 * z)) + z4 * (s8 + s9 * z);
series rnd= low + z4 * high;
t rnd= (a * z) * series;

Z = a * a;
Z2 = Z * Z;
Z4 = Z2 * Z2;
Low = (s0 + s1 * Z) + Z2 * (s2 + s3 * Z);
High = ((s4 + s5 * Z) + Z2 * (s6 + s7 * Z)) + Z4 * (s8 + s9 * Z);
exact = (a * Z) * (Low + Z4 * High);

{ a in [0x1p-32, 0.125] -> |(t - exact) / exact| <= 0x1.6p-62 }
