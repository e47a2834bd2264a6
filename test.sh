#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests twice (CMakePresets.json): every test
# with GCC, then every test but the packaging checks with Clang under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

# debian/control's Build-Depends and debian/checks-depends.
scripts/ensure-packages.sh checks

scripts/forget-other-generator.sh build build-sanitize
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset dev
cmake --workflow --preset sanitize

echo "All tests passed."
