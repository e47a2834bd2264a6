#!/usr/bin/env bash
# Installs what is missing, builds the game optimised (the release preset) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display to open the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi

# The build tool too: cmake only recommends one, and recommends are not installed.
packages=(g++ cmake ninja-build qt6-base-dev fonts-wine fonts-comic-neue)
# In a Wayland session Qt runs natively only with its Wayland plugin, even where Xwayland
# would also offer DISPLAY.
[[ -z "${WAYLAND_DISPLAY:-}" ]] || packages+=(qt6-wayland)
scripts/ensure-packages.sh "${packages[@]}"

scripts/forget-other-generator.sh build-release
cmake --preset release --log-level=WARNING
cmake --build --preset release -j "$(nproc)"
exec build-release/stakor
