#!/usr/bin/env bash
# Installs with apt what is missing of the packages that debian/ names:
#   scripts/ensure-packages.sh game     # debian/control's Build-Depends but those marked
#                                       # <!nocheck>, and the game's Recommends
#   scripts/ensure-packages.sh checks   # all of Build-Depends, and debian/checks-depends
# Build-Depends come with build-essential, as for any package build. Asks for root (through sudo
# unless root already) only when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# One field of the game's binary package in debian/control, its lines joined.
package_field() { # NAME
    sed '/^#/d' debian/control | awk -v field="$1" '
        /^Package: stakor$/ { inside = 1 }
        /^$/ { inside = 0 }
        inside && $0 ~ "^" field ":" { sub("^" field ":", ""); taking = 1; printf "%s", $0; next }
        taking && /^[ \t]/ { printf "%s", $0; next }
        { taking = 0 }'
}

case ${1:-} in
game)
    build_dep=(--build-profiles=nocheck build-dep ./)
    relation=$(package_field Recommends)
    ;;
checks)
    build_dep=(build-dep ./)
    relation=$(sed 's/#.*//' debian/checks-depends |
        awk 'NF { printf "%s%s", sep, $1; sep = ", " }')
    ;;
*)
    echo "usage: $0 game|checks" >&2
    exit 2
    ;;
esac

# apt simulates as any user; a simulation that fails (a bare root has no package lists yet) or
# would install something means that something is missing.
satisfied() {
    local simulated
    simulated=$(apt-get -s -o Debug::NoLocking=true "${build_dep[@]}" 2>/dev/null &&
        apt-get -s -o Debug::NoLocking=true satisfy "$relation" 2>/dev/null) || return 1
    ! grep -q '^Inst ' <<<"$simulated"
}
satisfied && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
# Another install in progress (an updater, a second script) holds the lock: wait for it.
# Recommends would pull in a GTK platform theme that triples the game's memory.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq
    --no-install-recommends)
echo "Installing what debian/ names for: $1"
"${apt[@]}" update
"${apt[@]}" "${build_dep[@]}"
"${apt[@]}" satisfy "$relation"
