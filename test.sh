#!/usr/bin/env bash
# Builds the test configuration with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test with CTest, one entry per GoogleTest suite; arguments go to CTest, so `./test.sh -R pattern`
# runs the suites whose names match. Exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${QUARLINT_TEST_PACKAGES[@]}"
ensure_comma_locale
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test "$@"
