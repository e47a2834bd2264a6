#!/usr/bin/env bash
# Checks what a build installs: the game, its menu entry and its icon. With --deb it also builds
# the Debian package and checks its files and its dependencies.
#   packaging/check-install.sh BUILD_DIR [--deb]
set -euo pipefail

build=${1:?usage: check-install.sh BUILD_DIR [--deb]}
build=$(cd "$build" && pwd)
with_deb=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

expect_line() { # FILE LINE
    grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"
}

# Installed files, relative to the prefix.
files=(bin/stakor
    share/applications/stakor.desktop
    share/icons/hicolor/scalable/apps/stakor.svg
    share/icons/hicolor/128x128/apps/stakor.png)

cmake --install "$build" --prefix "$work/usr" >/dev/null
for file in "${files[@]}"; do
    [[ -s "$work/usr/$file" ]] || fail "missing after install: $file"
done
[[ -x "$work/usr/bin/stakor" ]] || fail "bin/stakor is not executable"

desktop="$work/usr/share/applications/stakor.desktop"
expect_line "$desktop" "Name=My Stakor"
expect_line "$desktop" "Exec=stakor"
expect_line "$desktop" "Icon=stakor"
grep -qE '^Categories=(.*;)?Game;' "$desktop" || fail "the menu entry is not in Game"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
fi
grep -q '<svg' "$work/usr/share/icons/hicolor/scalable/apps/stakor.svg" || fail "icon is no SVG"
echo "check-install: installed files are in place"

[[ "$with_deb" == --deb ]] || exit 0

if ! (cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
debs=("$work"/deb/stakor_*.deb)
[[ -f "${debs[0]}" ]] || fail "cpack made no stakor_*.deb"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb")
for file in "${files[@]}"; do
    grep -q " \./usr/$file\$" <<<"$contents" || fail "missing from the package: /usr/$file"
done

field() { dpkg-deb -f "$deb" "$1"; }
names() { tr ',' '\n' | sed -E 's/^ +//; s/[ (].*//'; } # a relation field's package names
[[ $(field Section) == games ]] || fail "Section is not games"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends | names)
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libstdc++6; do
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package"
done
recommends=$(field Recommends | names)
for package in fonts-wine fonts-comic-neue; do
    grep -qxF "$package" <<<"$recommends" || fail "Recommends lacks $package"
done
echo "check-install: $(basename "$deb") holds the game and declares its dependencies"
