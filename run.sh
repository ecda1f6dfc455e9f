#!/usr/bin/env bash
# Builds the release configuration and starts Quarlint with the given arguments, from the folder it
# was called in (so a project file may be named relative to it). With --simulated-logger first,
# the simulated logger (quarlint-logger-sim) is started in the background, Quarlint is pointed at
# it through QUARLINT_PORT, and it is stopped again when Quarlint ends.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
root=$PWD
source tools/ensure-packages.sh
ensure_packages "${QUARLINT_RUN_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release

simulated=0
if [ "${1:-}" = "--simulated-logger" ]; then
  simulated=1
  shift
fi
cd "$caller"
if [ "$simulated" -eq 0 ]; then
  exec "$root/build/release/quarlint" "$@"
fi

log="$root/build/release/logger-sim.log"
device=$(mktemp)
"$root/build/release/tools/logger-sim/quarlint-logger-sim" >"$device" 2>"$log" &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true; wait "$simulator" 2>/dev/null || true; rm -f "$device"' EXIT
# The simulator prints its pseudo-terminal's path as its first line.
for _ in $(seq 50); do
  [ -s "$device" ] && break
  sleep 0.1
done
port=$(head -n 1 "$device")
if [ -z "$port" ]; then
  echo "The simulated logger did not start; see $log" >&2
  exit 1
fi
echo "The simulated logger serves $port; it logs to $log" >&2
QUARLINT_PORT="$port" "$root/build/release/quarlint" "$@"
