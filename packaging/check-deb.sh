#!/usr/bin/env bash
# Builds the Debian package from a configured build tree and checks it: its files (through
# check-install.sh), its control fields and dependencies, and lintian.
#   packaging/check-deb.sh BUILD_DIR VERSION
# With --without-dpkg-dev, checks instead that cpack refuses to build the package when
# dpkg-shlibdeps cannot be found, and says which package to install.
#   packaging/check-deb.sh --without-dpkg-dev BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

if [[ "${1:-}" == --without-dpkg-dev ]]; then
    build=${2:?usage: check-deb.sh --without-dpkg-dev BUILD_DIR}
    cpack=$(command -v cpack)
    mkdir "$work/bin" # a PATH with no dpkg-shlibdeps on it
    if (cd "$build" && PATH=$work/bin "$cpack" -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1; then
        fail "cpack built a package without dpkg-shlibdeps"
    fi
    # CMake wraps the message's lines.
    tr -s '\n ' '  ' <"$work/cpack.log" | grep -q 'install the dpkg-dev package' || {
        cat "$work/cpack.log" >&2
        fail "cpack failed without saying to install dpkg-dev"
    }
    compgen -G "$work/deb/*.deb" >/dev/null && fail "cpack left a package behind"
    echo "check-deb: without dpkg-shlibdeps cpack refuses and names dpkg-dev"
    exit 0
fi

build=${1:?usage: check-deb.sh BUILD_DIR VERSION}
version=${2:?usage: check-deb.sh BUILD_DIR VERSION}
manifest() { cat "$build/install_manifest.txt" 2>/dev/null || echo "(none)"; }
manifest_before=$(manifest)
if ! (cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
# The README uninstalls a `cmake --install` with this list, so cpack must leave it alone.
[[ $(manifest) == "$manifest_before" ]] || fail "cpack rewrote install_manifest.txt"
deb=$work/deb/stakor_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || fail "cpack made no $(basename "$deb")"

dpkg-deb -x "$deb" "$work/root"
"$here/check-install.sh" check "$work/root/usr" "$version"

field() { dpkg-deb -f "$deb" "$1"; }
names() { tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*//'; } # a relation field's package names
expect_names() { # FIELD PACKAGE...
    local listed
    listed=$(field "$1" | names)
    for package in "${@:2}"; do
        grep -qxF "$package" <<<"$listed" || fail "$1 lacks $package"
    done
}
[[ $(field Section) == games ]] || fail "Section is not games"
[[ $(field Version) == "$version" ]] || fail "Version is $(field Version), not $version"
expect_names Depends libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins
expect_names Recommends fonts-wine fonts-comic-neue qt6-wayland

# Errors and warnings fail; so do the infos that show a binary built or stripped unlike Debian's.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian rejects the package"
}
if grep -E 'hardening-|binary-has-unneeded-section|unstripped' "$work/lintian.log" >&2; then
    fail "the binary is not hardened and stripped as Debian's are"
fi
echo "check-deb: $(basename "$deb") holds the game, declares its dependencies and passes lintian"
