#!/usr/bin/env bash
# Installs with apt what is missing of the packages that debian/ names:
#   scripts/ensure-packages.sh game     # debian/control's Build-Depends but those marked
#                                       # <!nocheck>, and the game's Recommends
#   scripts/ensure-packages.sh package  # all of Build-Depends: the package's build and its tests
#   scripts/ensure-packages.sh checks   # all of Build-Depends, what debian/tests/control's
#                                       # tests depend on, and debian/checks-depends
# Build-Depends come with build-essential, as for any package build. Asks for root (through sudo
# unless root already) only when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# One field of a control file's stanzas that have FIRST as their first line (all stanzas unless
# given): a line for each stanza's, its own lines joined.
control_field() { # FILE NAME [FIRST]
    sed '/^#/d' "$1" | awk -v field="$2" -v first="${3:-}" '
        !started { inside = first == "" || $0 == first; started = 1 }
        /^$/ { started = 0; inside = 0 }
        inside && $0 ~ "^" field ":" { sub("^" field ":", ""); taking = 1; printf "%s", $0; next }
        taking && /^[ \t]/ { printf "%s", $0; next }
        taking { taking = 0; print "" }
        END { if (taking) print "" }'
}

# One relation of the entries in lines of comma-separated entries, the empty ones and the
# autopkgtest's own (@, @builddeps@) left out.
relation_of() { # LINES
    tr ',' '\n' <<<"$1" | sed -E 's/^[ \t]+//; s/[ \t]+$//' | grep -vE '^(@[a-z]*@?)?$' |
        paste -sd, | sed 's/,/, /g'
}

case ${1:-} in
game)
    build_dep=(--build-profiles=nocheck build-dep ./)
    relation=$(relation_of "$(control_field debian/control Recommends 'Package: stakor')")
    ;;
package)
    build_dep=(build-dep ./)
    relation=
    ;;
checks)
    build_dep=(build-dep ./)
    relation=$(relation_of "$(sed 's/#.*//' debian/checks-depends | awk 'NF { print $1 }')
$(control_field debian/tests/control Depends)")
    ;;
*)
    echo "usage: $0 game|package|checks" >&2
    exit 2
    ;;
esac

# apt simulates as any user; a simulation that fails (a bare root has no package lists yet) or
# would install something means that something is missing.
satisfied() {
    local simulated
    simulated=$(apt-get -s -o Debug::NoLocking=true "${build_dep[@]}" 2>/dev/null &&
        if [[ -n "$relation" ]]; then
            apt-get -s -o Debug::NoLocking=true satisfy "$relation" 2>/dev/null
        fi) || return 1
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
[[ -z "$relation" ]] || "${apt[@]}" satisfy "$relation"
