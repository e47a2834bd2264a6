#!/usr/bin/env bash
# Renders the window icon from the SVG; the PNG is committed so that neither the build nor the
# game needs an SVG renderer. Run it again after changing stakor.svg. X11 refuses window icons
# much larger than 128 pixels, so this size is also the one the window shows.
set -euo pipefail
cd "$(dirname "$0")"
../scripts/ensure-packages.sh librsvg2-bin
rsvg-convert --width 128 --height 128 stakor.svg --output stakor.png
