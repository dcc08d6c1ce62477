# SPDX-License-Identifier: MIT
# The rounding error of the exponential's series (ExpLog.hpp, ReduceExp):
# the part h^2 (1/2! + h/3! + ... + h^5/7!) of e^h - 1 - h, evaluated in
# Extended arithmetic (64-bit significands, round to nearest) with the
# coefficients 1/3! .. 1/7! as doubles, against the same polynomial in
# exact arithmetic. The polynomial's own distance from e^h - 1 - h is
# ExpSeries.sollya's.
#   gappa ExpSeries.g

@rnd = float<x86_80, ne>;

c3 = 0x1.5555555555555p-3;
c4 = 0x1.5555555555555p-5;
c5 = 0x1.1111111111111p-7;
c6 = 0x1.6c16c16c16c17p-10;
c7 = 0x1.a01a01a01a01ap-13;

h = rnd(hx);

h2 rnd= h * h;
upper rnd= c4 + h * (c5 + h * (c6 + h * c7));
series rnd= (0.5 + h * c3) + h2 * upper;
term rnd= h2 * series;

exact = h * h * ((0.5 + h * c3) + h * h * (c4 + h * (c5 + h * (c6 + h * c7))));

{ |h| <= 0.001355 -> |term - exact| <= 0x1p-82 }
