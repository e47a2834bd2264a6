#!/usr/bin/env bash
# Builds the Debian source and binary packages twice, from copies of the source at two different
# paths and with no SOURCE_DATE_EPOCH set, and checks that both builds are byte for byte the
# same; then checks the package: its files (through check-install.sh), its control fields and
# dependencies, and lintian on the whole upload.
#   packaging/check-deb.sh SOURCE_DIR WORK_DIR VERSION [EXCLUDED_DIR]
# Everything is written under WORK_DIR, emptied first; EXCLUDED_DIR (a build tree inside the
# source) is left out of the copies. The packages' own tests are skipped (nocheck): the test
# suite that runs this runs them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
usage="usage: check-deb.sh SOURCE_DIR WORK_DIR VERSION [EXCLUDED_DIR]"
source=$(cd "${1:?$usage}" && pwd)
work=${2:?$usage}
version=${3:?$usage}
excluded=${4:-}

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# A copy of the source as a release tarball would hold it, with the upstream tarball beside it.
# The files keep their times, or with --touch take the time of the copy, as another clone's do.
copy_source() { # PARENT [--touch]
    local tree=$1/stakor-$version
    local skip=(--exclude=./.git --exclude=./.cache --exclude='./build*' --exclude='./obj-*')
    [[ "$excluded" != "$source"/* ]] || skip+=(--exclude="./${excluded#"$source"/}")
    mkdir -p "$tree"
    tar -C "$source" "${skip[@]}" -cf - . | tar -C "$tree" -xf - ${2:+"$2"}
    tar -C "$1" --exclude="stakor-$version/debian" --sort=name --owner=0 --group=0 \
        --numeric-owner --mtime=@0 -cf - "stakor-$version" |
        gzip -9n >"$1/stakor_$version.orig.tar.gz"
}

build() { # PARENT [--touch]
    copy_source "$@"
    # debhelper gives the build a HOME of its own, so ccache must be told where its cache is.
    if [[ "${CMAKE_CXX_COMPILER_LAUNCHER:-}" == *ccache* && -z "${CCACHE_DIR:-}" ]]; then
        CCACHE_DIR=$(ccache -k cache_dir)
        export CCACHE_DIR
    fi
    if ! (cd "$1/stakor-$version" &&
        env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
            DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -us -uc) >"$1/build.log" 2>&1; then
        tail -n 40 "$1/build.log" >&2
        fail "dpkg-buildpackage failed in $1"
    fi
}

build "$work/first"
build "$work/second/elsewhere" --touch

# Everything but the .buildinfo and .changes, which record the build's own path and time.
shopt -s nullglob
same=0
for file in "$work"/first/*.{dsc,tar.*,deb,ddeb}; do
    name=$(basename "$file")
    if cmp -s "$file" "$work/second/elsewhere/$name"; then
        same=$((same + 1))
    else
        echo "check-deb: $name differs between the two builds" >&2
        fail "the builds are not reproducible"
    fi
done
echo "check-deb: two builds at two paths made the same $same files"

upload=$work/first
debian_version=$(cd "$upload/stakor-$version" && dpkg-parsechangelog -S Version)
[[ "$debian_version" == "$version"-* ]] ||
    fail "the Debian changelog's version $debian_version is not of release $version"
deb=$upload/stakor_${debian_version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || fail "no $(basename "$deb")"

dpkg-deb -x "$deb" "$work/root"
"$here/check-install.sh" check "$work/root/usr" "$version" --debian

field() { dpkg-deb -f "$deb" "$1"; }
names() { tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*//'; } # a relation field's package names
expect_names() { # FIELD PACKAGE...
    local listed
    listed=$(field "$1" | names)
    for package in "${@:2}"; do
        grep -qxF "$package" <<<"$listed" || fail "$1 lacks $package"
    done
}
# The package that ships a library, as dpkg knows it: under /usr or, before Debian 13 moved
# them, under /lib.
owner() { # FILE
    local file candidates=("$1" "$(realpath "$1")" "/usr${1#/usr}")
    for file in "${candidates[@]}"; do
        dpkg -S "$file" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return
    done
    fail "no package ships $1"
}
# What the game links, each library by the package that ships it on this release (libqt6core6t64
# on Debian 13): every one must be among Depends.
linked_packages() { # PROGRAM
    local needed library path
    needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [[ -n "$needed" ]] || fail "$1 links no library"
    for library in $needed; do
        path=$(ldd "$1" | awk -v name="$library" '$1 == name && $2 == "=>" { print $3 }')
        [[ -n "$path" ]] || fail "$library, which the game links, is not found"
        owner "$path"
    done | sort -u
}
[[ $(field Section) == games ]] || fail "Section is not games"
linked=$(linked_packages "$work/root/usr/games/stakor")
echo "check-deb: the game links the libraries of" $linked
# The platform plugins are loaded, not linked.
expect_names Depends $linked qt6-qpa-plugins
expect_names Recommends fonts-wine fonts-comic-neue qt6-wayland

# Errors and warnings fail; so do the infos that show a binary built or stripped unlike Debian's.
changes=${deb%.deb}.changes
# One warning is accepted, by name; debian/README.source says why.
accepted='^W: stakor: appstream-metadata-validation-failed '
lintian --fail-on error --display-info "$changes" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian rejects the upload"
}
if grep -E '^W: ' "$work/lintian.log" | grep -vE "$accepted" >&2; then
    fail "lintian warns of the upload"
fi
if grep -E 'hardening-|binary-has-unneeded-section|unstripped' "$work/lintian.log" >&2; then
    fail "the binary is not hardened and stripped as Debian's are"
fi
echo "check-deb: $(basename "$changes") holds the game, declares its dependencies" \
    "and passes lintian"
