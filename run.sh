#!/usr/bin/env bash
# Installs what is missing, builds the game optimised (the release preset) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display to open the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi

# What builds the game, dpkg-dev's hardening flags included, and what it recommends: the forms'
# fonts, and the Wayland plugin without which Qt runs through Xwayland in a Wayland session.
scripts/ensure-packages.sh game

scripts/forget-other-generator.sh build-release
cmake --preset release --log-level=WARNING
cmake --build --preset release -j "$(nproc)"
exec build-release/stakor
