# SPDX-License-Identifier: MIT
# The rounding errors of the logarithm's cubic part (ExpLog.hpp,
# LnKernelParts): (v s) (1/3 - v/4 + s (1/5 - v/6 + s (1/7 - v/8 + s/9))),
# s = v^2 rounded, in Extended arithmetic (64-bit significands, round to
# nearest) with 1/3 as an Extended and 1/5 .. 1/9 as doubles. Proved here:
# the sum is within 2^-64 of the same polynomial in v^2 exactly (a value
# near 1/3). v s is two roundings of v^3, within 2^-63 + 2^-128 of it
# relatively (no underflow: the kernel's v is 0 or at least 2^-96). With
# the last product's own 2^-64 the cubic part is within 2^-63 + 3 2^-64 +
# 2^-64 < 2^-61.4 of itself, so within 2^-61.4 v^2/3 < 2^-83 of v for
# |v| <= 2^-10 + 2^-31. The polynomial's own distance from ln(1 + v) is
# ExpSeries.sollya's.
#   gappa LnSeries.g

@rnd = float<x86_80, ne>;

third = 0xa.aaaaaaaaaaaaaabp-5;
c5 = 0x1.999999999999ap-3;
c6 = 0x1.5555555555555p-3;
c7 = 0x1.2492492492492p-3;
c9 = 0x1.c71c71c71c71cp-4;

v = rnd(vx);
s rnd= v * v;
upper rnd= (c5 - c6 * v) + s * ((c7 - 0.125 * v) + s * c9);
series rnd= (third - 0.25 * v) + s * upper;

exactUpper = (c5 - c6 * v) + v * v * ((c7 - 0.125 * v) + v * v * c9);
exactSeries = (third - 0.25 * v) + v * v * exactUpper;

{ |v| <= 0.0009766 -> |series - exactSeries| <= 0x1p-64 }
