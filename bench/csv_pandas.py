#!/usr/bin/env python3
"""The baseline of bench/CsvBench.cpp: pandas' read_csv and to_csv on the same CSV file.

    QUARLINT_BENCH_CSV=/tmp/quarlint-bench.csv build/bench/bench/bench_CsvBench
    python3 bench/csv_pandas.py /tmp/quarlint-bench.csv

Reports MB/s of the file's bytes for each, the best of a few runs. Installs nothing: without pandas
(Debian's python3-pandas) it says so and exits 0.
"""
import os
import sys
import tempfile
import time


def best_of(runs, work):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        work()
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    return best


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    try:
        import pandas
    except ImportError:
        print("pandas is not installed (Debian: python3-pandas); nothing measured")
        return 0
    path = sys.argv[1]
    size = os.path.getsize(path)
    mb = size / 1e6
    frame = pandas.read_csv(path, encoding="cp1252")
    read = best_of(3, lambda: pandas.read_csv(path, encoding="cp1252"))
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.csv")
        write = best_of(3, lambda: frame.to_csv(out, index=False, encoding="cp1252", lineterminator="\r\n"))
    print(f"pandas {pandas.__version__}, file {mb:.1f} MB, {frame.shape[0]} lines of {frame.shape[1]} columns")
    print(f"read_csv: {read * 1000:.0f} ms, {mb / read:.1f} MB/s")
    print(f"to_csv:   {write * 1000:.0f} ms, {mb / write:.1f} MB/s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
