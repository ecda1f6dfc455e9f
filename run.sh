#!/usr/bin/env bash
# Builds the release configuration and starts Quarlint with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${QUARLINT_RUN_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/quarlint "$@"
