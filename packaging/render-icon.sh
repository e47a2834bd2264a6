#!/usr/bin/env bash
# Renders the icons from the one SVG; the PNGs are committed so that neither the build nor the
# game needs an SVG renderer. Run it again after changing stakor.svg. The 128-pixel one is also
# compiled in as the window icon: X11 refuses window icons much larger than that.
set -euo pipefail
cd "$(dirname "$0")"
../scripts/ensure-packages.sh librsvg2-bin
for size in 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" stakor.svg --output "icons/stakor-$size.png"
done
