#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice (CMakePresets.json): with GCC,
# then with Clang under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ clang libclang-rt-14-dev cmake ninja-build ccache qt6-base-dev libgtest-dev
    libbenchmark-dev fonts-wine fonts-comic-neue
    # The sanitizers' symbolizer: without it their reports have no names, and a suppressed leak's
    # stack costs a warning on the program's standard error.
    llvm
    # Real displays for the window tests: X servers, a window manager, a Wayland compositor.
    xvfb xauth openbox weston qt6-wayland
    # Keys sent through the X server itself, as a keyboard would send them.
    libxcb-xtest0-dev
    # The packaging checks, which build the Debian package: dpkg-buildpackage requires
    # build-essential whatever the package's own build dependencies.
    build-essential dpkg-dev debhelper desktop-file-utils appstream lintian)
scripts/ensure-packages.sh "${packages[@]}"

scripts/forget-other-generator.sh build build-sanitize
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset dev
cmake --workflow --preset sanitize

echo "All tests passed."
