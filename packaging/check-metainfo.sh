#!/usr/bin/env bash
# Validates the metainfo of an installed tree, and that the menu entry it names is installed
# beside it, with the appstreamcli of Debian 12 (0.16), 13 (1.0) or unstable (1.2). Clean means
# silent, but for the three findings below, accepted by name; debian/README.source says why.
#   packaging/check-metainfo.sh PREFIX
set -euo pipefail

prefix=${1:?usage: check-metainfo.sh PREFIX}
known=(
    '^  I: org\.mystakor\.stakor:[0-9]+: unknown-tag developer$'
    '^  I: org\.mystakor\.stakor:[0-9]+: developer-name-tag-deprecated$'
    '^  W: org\.mystakor\.stakor:~: url-homepage-missing$'
)
status=0
report=$(appstreamcli validate-tree --no-net --pedantic --explain "$prefix" 2>&1) || status=$?
issues=$(grep -E '^  [EWIPF]: ' <<<"$report" | grep -vE -e "${known[0]}" -e "${known[1]}" \
    -e "${known[2]}" || true)
# The homepage's warning alone fails the validation.
if [[ $status -ne 0 ]] && ! grep -qE "${known[2]}" <<<"$report"; then
    issues+=$'\nappstreamcli failed'
fi
if [[ -n "$issues" ]]; then
    echo "$report" >&2
    echo "check-metainfo: appstreamcli finds fault with the metainfo" >&2
    exit 1
fi
echo "check-metainfo: the metainfo validates"
