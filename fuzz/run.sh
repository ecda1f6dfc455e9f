#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for the given number of seconds each (default 25), from its
# seed corpus and the regression inputs in tests/data/fuzz/<target>/. New inputs go to a scratch
# folder; a crash or a failed check stops with the input saved under build/fuzz/findings/.
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-25}"
bin=build/fuzz/fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for target in "$bin"/fuzz_*; do
  name="${target##*/fuzz_}"
  corpora=("$bin/seeds/$name")
  [ -d "tests/data/fuzz/$name" ] && corpora+=("tests/data/fuzz/$name")
  mkdir -p "$scratch/$name"
  echo "Fuzzing $name for ${seconds}s" >&2
  "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/$name-" \
    "$scratch/$name" "${corpora[@]}" 2>"$scratch/$name.log" || {
    tail -n 40 "$scratch/$name.log" >&2
    echo "Fuzzing $name found a fault; the input is in $findings/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$scratch/$name.log" >&2 || true
done
