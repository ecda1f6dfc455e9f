#!/usr/bin/python3
"""Times the analyses of AnalysisBench.cpp and numpy on the same data, in one run, and prints both.

    cmake --preset bench && cmake --build --preset bench
    bench/compare_with_numpy.py [build/bench/bench/bench_AnalysisBench]

Debian's python3-numpy (for /usr/bin/python3). The data are made by the same integer formulas as in
AnalysisBench.cpp, so both sides see the same float samples:
- the Fourier transform of 65,536 samples (and of the primes 65,521 and 104,729): CalcFnDft, which
  makes the frequency and spectrum series (reusing the plan of the run before, and once with a new
  plan each time), and DftMagnitudes, the bare transform, against abs(numpy.fft.rfft(y)) / n;
- the linear and quadratic fits of 1,000,000 samples: FitLinear and FitPolynomial, which also make
  the fitted series and R², against numpy.polyfit(t, y, 1) and numpy.polyfit(t, y, 2).
"""

import json
import subprocess
import sys
import timeit

import numpy as np


def noise(i):
    return ((i * 7919) % 201 - 100) / 1000.0


def signal(n):
    i = np.arange(n, dtype=np.int64)
    return (10 * noise(i) + np.where((i % 64) < 32, 1.0, -1.0)).astype(np.float32)


def parabola(n):
    i = np.arange(n, dtype=np.int64)
    t = i * 0.01
    return t, (3 + 0.2 * t + 0.01 * t * t + noise(i)).astype(np.float32)


def best_ms(call, repeat=7):
    loops, _ = timeit.Timer(call).autorange()
    return min(timeit.repeat(call, number=loops, repeat=repeat)) / loops * 1e3


def ours(binary):
    run = subprocess.run([binary, "--benchmark_filter=CalcFnDft|DftMagnitudes/65536|FitLinear|FitQuadratic",
                          "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True)
    times = {}
    for entry in json.loads(run.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            assert entry["time_unit"] == "ms"
            times[entry["run_name"]] = entry["real_time"]
    return times


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench/bench_AnalysisBench"
    times = ours(binary)

    rows = []
    for n in (65536, 65521, 104729):
        y = signal(n)
        reference = best_ms(lambda: np.abs(np.fft.rfft(y)) / n)
        rows.append((f"Fourier transform, N = {n}", f"BM_CalcFnDft/{n}", "numpy.fft.rfft", reference))
        if n == 65536:
            rows.append(("  with a new plan", f"BM_CalcFnDftNewPlan/{n}", "numpy.fft.rfft", reference))
            rows.append(("  the bare transform", f"BM_DftMagnitudes/{n}", "numpy.fft.rfft", reference))
    t, y = parabola(1_000_000)
    rows.append(("Linear fit, 1,000,000 points", "BM_FitLinear/1000000", "numpy.polyfit(deg 1)",
                 best_ms(lambda: np.polyfit(t, y, 1), 5)))
    rows.append(("Quadratic fit, 1,000,000 points", "BM_FitQuadratic/1000000", "numpy.polyfit(deg 2)",
                 best_ms(lambda: np.polyfit(t, y, 2), 5)))

    print(f"numpy {np.__version__}")
    print(f"{'analysis':34} {'ours ms':>9} {'numpy ms':>9} {'ours/numpy':>11}  numpy call")
    for label, name, call, reference in rows:
        mine = times[name]
        print(f"{label:34} {mine:9.2f} {reference:9.2f} {mine / reference:11.2f}  {call}")


if __name__ == "__main__":
    main()
