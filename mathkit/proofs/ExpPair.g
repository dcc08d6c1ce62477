# SPDX-License-Identifier: MIT
# The rounding error of e^h's and e^-h's series from one reduction
# (ExpLog.hpp, ReduceExpBothWays): PRest = (rest + rest h) + (Even + Odd)
# and InverseRest = (rest h - rest) + (Even - Odd), Even = h^2 (1/2 + h^2
# (1/4! + h^2/6!)), Odd = h^3 (1/3! + h^2 (1/5! + h^2/7!)), evaluated in
# Extended arithmetic (64-bit significands, round to nearest) with the
# coefficients as doubles, against the same expressions in exact
# arithmetic; |rest| below 2^-73.9 (1.5 2^-74 here). The polynomial's own
# distance from e^h - 1 - h (and, at -h, from e^-h - 1 + h) is
# ExpSeries.sollya's.
#   gappa ExpPair.g

@rnd = float<x86_80, ne>;

c3 = 0x1.5555555555555p-3;
c4 = 0x1.5555555555555p-5;
c5 = 0x1.1111111111111p-7;
c6 = 0x1.6c16c16c16c17p-10;
c7 = 0x1.a01a01a01a01ap-13;

h = rnd(hx);
rest = rnd(restx);

h2 rnd= h * h;
even rnd= h2 * (0.5 + h2 * (c4 + h2 * c6));
odd rnd= (h * h2) * (c3 + h2 * (c5 + h2 * c7));
restTerm rnd= rest * h;
plus rnd= (rest + restTerm) + (even + odd);
minus rnd= (restTerm - rest) + (even - odd);

s = h * h;
exactEven = s * (0.5 + s * (c4 + s * c6));
exactOdd = (h * s) * (c3 + s * (c5 + s * c7));
exactPlus = (rest + rest * h) + (exactEven + exactOdd);
exactMinus = (rest * h - rest) + (exactEven - exactOdd);

{ |h| <= 0.001355 /\ |rest| <= 0x1.8p-74
  -> |plus - exactPlus| <= 0x1p-82 /\ |minus - exactMinus| <= 0x1p-82 }
