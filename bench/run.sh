#!/usr/bin/env bash
# Builds the benchmarks (the bench preset: Release, into build-bench) and runs them on a virtual
# X server with Qt's xcb platform; prints the figures that BENCHMARKS.md keeps.
#   bench/run.sh [--pin] [--startup-runs N]
# --pin runs the X server and the programs on one CPU (see BENCHMARKS.md for why).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh g++ cmake ninja-build qt6-base-dev libbenchmark-dev fonts-wine \
    fonts-comic-neue xvfb xauth time python3 valgrind \
    pkgconf libxcb-damage0-dev libxcb-xtest0-dev

scripts/forget-other-generator.sh build-bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"

pin=()
if [[ "${1:-}" == "--pin" ]]; then
    pin=(taskset -c 0)
    shift
fi
export QT_QPA_PLATFORM=xcb
"${pin[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/report.py build-bench/bench "$@"
