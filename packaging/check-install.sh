#!/usr/bin/env bash
# Checks an installed tree: exactly the game's files, each where desktops and Debian look for it.
#   packaging/check-install.sh install BUILD_DIR PREFIX VERSION   # install afresh, then check
#   packaging/check-install.sh check PREFIX VERSION [--debian]    # check an existing tree
# With --debian the tree is a Debian package's, which also holds the package's own changelog.
set -euo pipefail

fail() {
    echo "check-install: $*" >&2
    exit 1
}

mode=${1:-}
case $mode in
install)
    [[ $# -eq 4 ]] || fail "usage: check-install.sh install BUILD_DIR PREFIX VERSION"
    rm -rf "$3"
    cmake --install "$2" --prefix "$3" >/dev/null
    shift 2
    ;;
check)
    [[ $# -eq 3 || ($# -eq 4 && $4 == --debian) ]] ||
        fail "usage: check-install.sh check PREFIX VERSION [--debian]"
    shift
    ;;
*) fail "usage: check-install.sh install|check ..." ;;
esac
prefix=$(cd "$1" && pwd)
version=$2
debian=${3:-}

id=org.mystakor.stakor
icons=share/icons/hicolor
expected=(games/stakor
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    $icons/scalable/apps/$id.svg
    $icons/48x48/apps/$id.png
    $icons/64x64/apps/$id.png
    $icons/128x128/apps/$id.png
    $icons/256x256/apps/$id.png
    share/man/man6/stakor.6.gz
    share/doc/stakor/copyright
    share/doc/stakor/changelog.gz)
[[ -z "$debian" ]] ||
    expected+=(share/doc/stakor/changelog.Debian.gz)

actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ "$actual" == "$wanted" ]] || fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$actual") || true)"
[[ -x "$prefix/games/stakor" ]] || fail "games/stakor is not executable"

expect_line() { # FILE LINE
    grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"
}
desktop=$prefix/share/applications/$id.desktop
expect_line "$desktop" "Exec=stakor"
expect_line "$desktop" "Icon=$id"
# Wayland matches the window to its menu entry, and so its icon, by the name the game gives.
strings -el "$prefix/games/stakor" | grep -qxF "$id" || fail "the game does not call itself $id"

png_size() { # the width and height in a PNG's header
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'
}
for size in 48 64 128 256; do
    icon=$prefix/$icons/${size}x$size/apps/$id.png
    [[ $(png_size "$icon") == "${size}x$size" ]] || fail "$icon is $(png_size "$icon")"
done
grep -q '<svg' "$prefix/$icons/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

gzip -dc "$prefix/share/man/man6/stakor.6.gz" | grep -q '^\.TH STAKOR 6 ' || fail "no manual page"
head -n1 "$prefix/share/doc/stakor/copyright" |
    grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"

# One release, one version: the build's, the changelog's and the metainfo's newest release.
changelog=$(gzip -dc "$prefix/share/doc/stakor/changelog.gz" | head -n1)
[[ "$changelog" == "stakor ($version) "* ]] || fail "the changelog starts with: $changelog"
release=$(grep -m1 -o '<release version="[^"]*"' "$prefix/share/metainfo/$id.metainfo.xml")
[[ "$release" == "<release version=\"$version\"" ]] || fail "the newest metainfo release is: $release"
echo "check-install: the installed files are in place"
