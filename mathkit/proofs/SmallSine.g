# SPDX-License-Identifier: MIT
# The rounding error of the hyperbolic sine's odd series for small
# arguments (Hyperbolic.cpp, SmallSineSeries): t = (a z) (1/3! + z/5! +
# z^2 (1/7! + z/9! + z^2 (1/11! + z/13!))), z = a^2 rounded, in Extended
# arithmetic (64-bit significands, round to nearest) with 1/3! as an
# Extended and the others as doubles, against the same polynomial at the
# exact a^2, relative to it, for a from 2^-32 to 0.125. The polynomial's
# own distance from sinh a - a is SmallSine.sollya's.
#   gappa SmallSine.g

@rnd = float<x86_80, ne>;

c3 = 0xa.aaaaaaaaaaaaaabp-6;
c5 = 0x1.1111111111111p-7;
c7 = 0x1.a01a01a01a01ap-13;
c9 = 0x1.71de3a556c734p-19;
c11 = 0x1.ae64567f544e4p-26;
c13 = 0x1.6124613a86d09p-33;

a = rnd(ax);
z rnd= a * a;
z2 rnd= z * z;
series rnd= (c3 + z * c5) + z2 * ((c7 + z * c9) + z2 * (c11 + z * c13));
t rnd= (a * z) * series;

Z = a * a;
exact = a * Z * ((c3 + Z * c5) + Z * Z * ((c7 + Z * c9) + Z * Z * (c11 + Z * c13)));

{ a in [0x1p-32, 0.125] -> |(t - exact) / exact| <= 0x1.3p-62 }
