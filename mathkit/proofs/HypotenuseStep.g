# SPDX-License-Identifier: MIT
# The error of the hypotenuse's Newton step (Hypotenuse.cpp, Error steps 2
# to 5, from step 1's bound), scaled so that s = sqrt(a^2 + b^2) lies in
# [1, 2] (every step scales with it; the power of two in the step's
# factor is exact and left out): the root of the sum rounded, r = s - d
# with |d| <= 2^-62.99 s (step 1), the residual S - r^2 = d (2 s - d) less
# the whole-number arithmetic's cut e3 = t3 r^2 (below 66 units U =
# 2^(2e - 126) <= 2^-126 r^2),
# and the step c = residual (0.5 / r), both roundings included. The goal
# is r + c within 2^-119.8 of s, so within 2^-119.8 s at any scale.
#   gappa HypotenuseStep.g

@rnd = float<x86_80, ne>;

r = s - d;
f = rnd(0.5 / r);
e3 = t3 * r * r;
excess = d * (2 * s - d) - e3;
c = rnd(excess * f);
cstar = d * (2 * s - d) * (0.5 / r);

{ s in [1, 2] /\ |d| <= 0x1.01p-62 /\ t3 in [0, 0x42p-126]
  -> |r + c - s| <= 0x1.26p-120 }

r + c - s -> (c - cstar) + d * d * (0.5 / r);
c - cstar -> (c - excess * f) + excess * (f - 0.5 / r) - 0.5 * t3 * r;
