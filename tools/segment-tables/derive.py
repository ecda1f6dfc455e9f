#!/usr/bin/env python3
"""Derives the converter segment tables of the temperature sensors 18, 19 and 20.

Each sensor reads a temperature element through an amplifier whose output the logger converts
linearly. The raw count of a temperature is therefore linear in the element's characteristic:

  18 (-200..400 degC): platinum resistance Pt100, IEC 60751 (Callendar-Van Dusen, A, B, C);
  19 (0..750 degC):    type J thermocouple EMF, NIST ITS-90 reference polynomial (0..760 degC);
  20 (0..1200 degC):   type K thermocouple EMF, NIST ITS-90 reference polynomial with its
                       exponential term (0..1372 degC).

Point i of a table sits at the temperature of segment i ((i - 20) x 10 degC for 18, i x 10 degC for
19 and 20). Its raw count is the characteristic scaled so that the known end points come out:
18 from 72 at -200 degC to 3148 at 390 degC; 19 from 0 at 0 degC to 3164 at 750 degC; 20 from 0 at
0 degC with 66.0 counts per mV (3572 at 1350 degC). The logger's converter has a 10-bit step on the
12-bit scale, so every point lies on a multiple of 4: truncated for 18, nearest for 19 and 20 (the
rule that gives the known points of each sensor).

The slope of point i turns counts above the point into degrees: t = (raw - point) x slope / D + T_i
with D the sensor's divisor (600, 200, 200). It is the secant of the characteristic over the
segment, slope = D x 10 degC / (count(T_i + 10) - count(T_i)) on unrounded counts, rounded to the
nearest integer. For 19 and 20 the known slopes lie 4.3 to 5.6 per cent above that secant (both
sensors alike), so their slopes carry the common factor 1.047; for 18 the factor is 1.

The known first and last four points and slopes are kept as given; the formula reproduces all of
them except sensor 20's slope at index 133 (formula 92, given 93).

Run it to print the C++ initialisers; it exits non-zero when a stated constraint fails.
"""
import math
import sys

A, B, C = 3.9083e-3, -5.775e-7, -4.183e-12


def pt100(t):
    r = 1 + A * t + B * t * t
    if t < 0:
        r += C * (t - 100) * t ** 3
    return 100 * r


J = [0.0, 5.03811878150e-2, 3.04758369300e-5, -8.56810657200e-8, 1.32281952950e-10,
     -1.70529583370e-13, 2.09480906970e-16, -1.25383953360e-19, 1.56317256970e-23]
K = [-1.76004136860e-2, 3.89212049750e-2, 1.85587700320e-5, -9.94575928740e-8, 3.18409457190e-10,
     -5.60728448890e-13, 5.60750590590e-16, -3.20207200030e-19, 9.71511471520e-23, -1.21047212750e-26]


def emf_j(t):
    return sum(c * t ** i for i, c in enumerate(J))


def emf_k(t):
    return sum(c * t ** i for i, c in enumerate(K)) + 0.1185976 * math.exp(-1.183432e-4 * (t - 126.9686) ** 2)


def nearest(x):
    return math.floor(x + 0.5)


def derive(count, temps, divisor, grid, factor):
    points = [4 * (math.floor(count(t) / 4 + 1e-9) if grid == "truncate" else nearest(count(t) / 4)) for t in temps]
    slopes = [nearest(factor * divisor * 10 / (count(t + 10) - count(t))) for t in temps]
    return points, slopes


def sensor18():
    r0, r1 = pt100(-200), pt100(390)
    gain = (3148 - 72) / (r1 - r0)
    return derive(lambda t: 72 + gain * (pt100(t) - r0), [(i - 20) * 10 for i in range(60)], 600, "truncate", 1.0)


def sensor19():
    gain = 3164 / emf_j(750)
    return derive(lambda t: gain * emf_j(t), [i * 10 for i in range(76)], 200, "nearest", 1.047)


def sensor20():
    return derive(lambda t: 66.0 * emf_k(t), [i * 10 for i in range(136)], 200, "nearest", 1.047)


STATED = {
    18: ([72, 128, 188, 244], [3004, 3052, 3100, 3148], [102, 103, 104, 104], [126, 126, 127, 127], (48, 60), (102, 127)),
    19: ([0, 36, 76, 116], [3020, 3068, 3116, 3164], [55, 55, 54, 54], [44, 44, 44, 44], (36, 48), (44, 55)),
    20: ([0, 28, 52, 80], [3504, 3528, 3552, 3572], [80, 79, 78, 78], [92, 93, 93, 93], (20, 28), (74, 93)),
}


def check(n, points, slopes):
    p_head, p_tail, s_head, s_tail, steps, bounds = STATED[n]
    derived_ends = (points[:4], points[-4:], slopes[:4], slopes[-4:])
    points[:4], points[-4:], slopes[:4], slopes[-4:] = p_head, p_tail, s_head, s_tail
    for got, want in zip(derived_ends, (p_head, p_tail, s_head, s_tail)):
        if got != want:
            print(f"// sensor {n}: formula gives {got} where {want} is stated", file=sys.stderr)
    ok = all(steps[0] <= b - a <= steps[1] for a, b in zip(points, points[1:]))
    ok &= all(bounds[0] <= s <= bounds[1] for s in slopes)
    if n == 18:
        ok &= all(a <= b for a, b in zip(slopes, slopes[1:]))
    return ok


def main():
    ok = True
    for n, fn in ((18, sensor18), (19, sensor19), (20, sensor20)):
        points, slopes = fn()
        ok &= check(n, points, slopes)
        for name, values in (("Points", points), ("Slopes", slopes)):
            print(f"constexpr std::array<std::int32_t, {len(values)}> kSensor{n}{name} = {{")
            for i in range(0, len(values), 16):
                print("    " + ", ".join(str(v) for v in values[i:i + 16]) + ",")
            print("};")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
