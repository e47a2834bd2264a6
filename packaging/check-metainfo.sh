#!/usr/bin/env bash
# Validates the metainfo of an installed tree, and that the menu entry it names is installed
# beside it. Clean means silent, but for one note: Debian 12's appstreamcli (0.16) predates the
# <developer> tag, which the metainfo carries for newer software centres beside the
# <developer_name> that Debian 12's read.
#   packaging/check-metainfo.sh PREFIX
set -euo pipefail

prefix=${1:?usage: check-metainfo.sh PREFIX}
status=0
report=$(appstreamcli validate-tree --no-net --pedantic --explain "$prefix" 2>&1) || status=$?
known='^  I: org\.mystakor\.stakor:[0-9]+: unknown-tag developer$'
issues=$(grep -E '^  [EWIPF]: ' <<<"$report" | grep -vE "$known" || true)
if [[ $status -ne 0 || -n "$issues" ]]; then
    echo "$report" >&2
    echo "check-metainfo: appstreamcli finds fault with the metainfo" >&2
    exit 1
fi
echo "check-metainfo: the metainfo validates"
