#!/usr/bin/env bash
# CMake refuses to configure a build folder again with another generator than the one it was
# first configured with, as folders made before the presets chose Ninja were (with Make). Drops
# such a folder's cache, so that the next configure starts afresh; a folder that uses Ninja, or
# does not exist yet, is left alone.
#   scripts/forget-other-generator.sh FOLDER...
set -euo pipefail

for folder in "$@"; do
    cache=$folder/CMakeCache.txt
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache" 2>/dev/null || true)
    if [[ -n "$generator" && "$generator" != Ninja ]]; then
        echo "Configuring $folder afresh: it was built with $generator, the presets use Ninja"
        rm -rf "$cache" "$folder/CMakeFiles"
    fi
done
