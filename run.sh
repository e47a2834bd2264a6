#!/usr/bin/env bash
# Installs what is missing, builds the game optimised into build-release/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display to open the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi

packages=(g++ cmake qt6-base-dev fonts-wine fonts-comic-neue)
# Without an X server to fall back on, Qt needs its Wayland plugin.
[[ -n "${DISPLAY:-}" ]] || packages+=(qt6-wayland)
scripts/ensure-packages.sh "${packages[@]}"

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF --log-level=WARNING
cmake --build build-release -j "$(nproc)" --target stakor
exec build-release/stakor
