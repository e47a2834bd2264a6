#!/usr/bin/env bash
# Compiles a resource file as the build does, with the build's rcc options, twice from a copy
# whose files carry a different time each time, and checks that the output is the same:
# otherwise two checkouts of the same commit would build two different binaries.
#   packaging/check-resource-times.sh RCC QRC_FILE "OPTION;..."
set -euo pipefail

rcc=${1:?usage: check-resource-times.sh RCC QRC_FILE OPTIONS}
qrc=${2:?usage: check-resource-times.sh RCC QRC_FILE OPTIONS}
IFS=';' read -r -a options <<<"${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/copy"
cp -R "$(dirname "$qrc")"/. "$work/copy"
for date in 2001-02-03 2024-05-06; do
    find "$work/copy" -exec touch -d "$date" {} +
    (cd "$work/copy" && "$rcc" "${options[@]}" "$(basename "$qrc")" -o "$work/$date.cpp")
done
cmp -s "$work"/2001-02-03.cpp "$work"/2024-05-06.cpp || {
    echo "check-resource-times: the compiled resources change with their files' times" >&2
    exit 1
}
echo "check-resource-times: the compiled resources do not depend on their files' times"
