#!/usr/bin/env bash
# Proves that the README's commands work as the first command on a bare Debian 12, 13 or
# unstable: builds a root with mmdebstrap --variant=important (no compiler, no make), copies in a
# clean clone of this checkout's HEAD, runs ./run.sh until the game's main window is mapped on a
# virtual X server of this script's and checks that the game it built is hardened as Debian's
# packages are. Then it builds the Debian package, with the tests of its build, from another clone
# with nothing installed but what Build-Depends names, and runs the package's autopkgtest, which
# installs what debian/tests/control names; what that test installed is removed again. Then it
# runs ./test.sh to its end, and ./run.sh again, which must find nothing to build. From Debian 13
# on it also builds everything against Qt with what that Qt deprecates switched off. Reports each
# command's time and exit status.
#
#   scripts/fresh-root.sh [12|13|unstable] [--keep-logs DIR]      # Debian 12 unless told
#
# Runs as root (through sudo otherwise) and needs Debian's mirrors; BENCHMARKS.md keeps how long
# it took. Everything it starts ends by process id, and the root is removed.
set -euo pipefail
# Read whole before it runs, so that the checkout may change while it does.
{

readonly run_limit=$((45 * 60)) test_limit=$((3 * 60 * 60))
readonly title='My Stakor' # the main window's title
readonly root_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
readonly usage="usage: $0 [12|13|unstable] [--keep-logs DIR]"

if [[ $(id -u) -ne 0 ]]; then
    exec sudo -- "$0" "$@"
fi

release=12
if [[ "${1:-}" =~ ^(12|13|unstable)$ ]]; then
    release=$1
    shift
fi
declare -A suites=([12]=bookworm [13]=trixie [unstable]=sid)
suite=${suites[$release]}
keep_logs=
if [[ "${1:-}" == --keep-logs ]]; then
    keep_logs=${2:?$usage}
    mkdir -p "$keep_logs"
    keep_logs=$(cd "$keep_logs" && pwd)
elif [[ $# -gt 0 ]]; then
    echo "$usage" >&2
    exit 2
fi

source=$(cd "$(dirname "$0")/.." && pwd)
"$source/scripts/ensure-packages.sh" checks

work=$(mktemp -d "${TMPDIR:-/tmp}/stakor-fresh-root.XXXXXX")
root=$work/root
logs=${keep_logs:-$work/logs}
mkdir -p "$logs"
xvfb_pid=
group= # the process group of the command running in the root

# Ends what is still running, each by its id, then removes the root; the mounts went with their
# namespace, and a mount still found under the root stops the removal rather than reach through.
finish() {
    local status=$?
    if [[ -n "$group" ]]; then
        kill -TERM -- "-$group" 2>/dev/null && sleep 5
        kill -KILL -- "-$group" 2>/dev/null || true
    fi
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if findmnt -rn -o TARGET | grep -q "^$root"; then
        echo "fresh-root: something is still mounted under $root; not removing $work" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

elapsed() { # SINCE
    echo "$((SECONDS - $1)) s"
}

bootstrap() { # [APT-OPTION]
    rm -rf --one-file-system "$root"
    mmdebstrap --variant=important --mode=root ${1:+--aptopt="$1"} "$suite" "$root" \
        >"$logs/mmdebstrap.log" 2>&1
}

# Unstable's Release file is valid for a week, so a mirror that keeps one day's unstable serves it
# past its date; that is accepted for unstable alone. A stable release's past its date is a stale
# mirror.
unstable_expired() {
    [[ $release == unstable ]] && grep -qE 'Release file for .* is expired' "$logs/mmdebstrap.log"
}

echo "fresh-root: Debian $release ($suite)"
started=$SECONDS
if ! bootstrap && ! { unstable_expired &&
    echo "fresh-root: the mirror's Release file for unstable is past its Valid-Until date;" \
        "accepted for unstable, in the root's apt configuration too" &&
    bootstrap 'Acquire::Check-Valid-Until "false"'; }; then
    tail -n 20 "$logs/mmdebstrap.log"
    echo "fresh-root: mmdebstrap failed"
    exit 1
fi
count=$(chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii')
absent=()
for tool in make g++ cc sudo git; do
    chroot "$root" /usr/bin/env PATH="$root_path" sh -c "command -v $tool" >/dev/null ||
        absent+=("$tool")
done
echo "fresh-root: bare $suite root in $(elapsed "$started"): $count packages; no ${absent[*]}"

# The checkout's HEAD as it is once the root is ready.
commit=$(git -C "$source" rev-parse HEAD)
echo "fresh-root: commit $commit"
[[ -z $(git -C "$source" status --porcelain) ]] ||
    echo "fresh-root: the checkout has uncommitted changes; the root gets HEAD without them"
for clone in stakor package/stakor; do
    git clone --quiet --no-hardlinks "$source" "$root/root/$clone"
    git -C "$root/root/$clone" checkout --quiet --detach "$commit"
done

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$logs/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in {1..100}; do
    grep -q '^[0-9]' "$work/display" && break
    sleep 0.1
done
display=$(head -n 1 "$work/display")
[[ -n "$display" ]] || { echo "fresh-root: Xvfb did not start"; exit 1; }
# The root's own X servers must not take this display's number.
echo "$xvfb_pid" >"$root/tmp/.X$display-lock"

# Runs PROGRAM in a process group of its own; stops it after LIMIT seconds, or as soon as WATCH
# (a function, if given) succeeds. It runs in a mount namespace of its own, in which the root has
# what a system's commands expect and this script's X server, so what is mounted into the root
# goes away with it.
run_with_root() { # NAME LIMIT WATCH PROGRAM [ARGUMENT...]
    local name=$1 limit=$2 watch=$3 start=$SECONDS status=0 watched=
    shift 3
    setsid unshare --mount --propagation private -- sh -c '
        set -e
        root=$1 display=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
        mkdir -p "$root/tmp/.X11-unix"
        touch "$root/tmp/.X11-unix/X$display"
        mount --bind "/tmp/.X11-unix/X$display" "$root/tmp/.X11-unix/X$display"
        exec "$@"
    ' - "$root" "$display" "$@" >"$logs/$name.log" 2>&1 &
    group=$!
    while kill -0 "$group" 2>/dev/null; do
        if [[ -n "$watch" ]] && $watch; then
            watched=yes
            break
        fi
        ((SECONDS - start < limit)) || break
        sleep 2
    done
    if kill -0 "$group" 2>/dev/null; then
        kill -TERM -- "-$group" 2>/dev/null || true
    fi
    wait "$group" || status=$?
    group=
    echo "fresh-root: $name: $(elapsed "$start"), exit status $status${watched:+ (ended here)}"
    [[ -n "$watched" ]] && return 0
    return "$status"
}

# Runs COMMAND in the root's clone, with the environment of a root login, as run_with_root does.
run_in_root() { # NAME LIMIT WATCH COMMAND
    run_with_root "$1" "$2" "$3" chroot "$root" /usr/bin/env -i HOME=/root PATH="$root_path" \
        TERM=dumb bash -c "cd /root/stakor && $4"
}

window_mapped() {
    DISPLAY=:$display xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1
}

# A Release build hardened as debhelper builds a package: every symbol bound at start-up, and
# the C library's checked calls where the compiler could fortify one.
hardened() { # PROGRAM
    local problems=()
    # grep reads all: with -q it would stop early, and readelf's broken pipe fail the test.
    readelf -d "$1" | grep -E '\(FLAGS(_1)?\).*\bNOW\b' >/dev/null || problems+=("no BIND_NOW")
    readelf --dyn-syms -W "$1" | grep -E ' __[a-z0-9_]+_chk(@|$)' >/dev/null ||
        problems+=("no fortified call")
    [[ ${#problems[@]} -eq 0 ]] && return 0
    echo "fresh-root: $1: ${problems[*]}"
    return 1
}

outcome=0
if run_in_root run.sh "$run_limit" window_mapped "DISPLAY=:$display exec ./run.sh"; then
    echo "fresh-root: ./run.sh opened the main window"
    hardened "$root/root/stakor/build-release/stakor" || outcome=1
else
    outcome=1
    tail -n 30 "$logs/run.sh.log"
    echo "fresh-root: ./run.sh did not open the main window"
fi

# The package as a Debian build daemon builds it, with no more than Build-Depends installed (and
# what run.sh installed, all of it named there or among the game's Recommends).
if run_in_root package "$test_limit" "" "cd ../package/stakor && scripts/ensure-packages.sh package &&
    DEB_BUILD_OPTIONS=parallel=\$(nproc) dpkg-buildpackage -us -uc -b"; then
    echo "fresh-root: the package builds and passes its tests with its Build-Depends"
else
    outcome=1
    tail -n 40 "$logs/package.log"
    echo "fresh-root: the package's build failed"
fi

# Its autopkgtest, run from here into the root, installs what its tests depend on; that is taken
# out again, so that ./test.sh must install it for itself.
packages_in_root() {
    chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' |
        awk '$1 == "ii" { print $2 }' | sort
}
deb=$(find "$root/root/package" -maxdepth 1 -name 'stakor_*.deb' | head -n 1)
if [[ -n "$deb" ]]; then
    packages_in_root >"$work/before-autopkgtest"
    if ! run_with_root autopkgtest "$test_limit" "" env -i HOME=/root PATH="$root_path" \
        autopkgtest "$deb" "$root/root/package/stakor" -- chroot "$root"; then
        outcome=1
        tail -n 30 "$logs/autopkgtest.log"
        echo "fresh-root: the package's autopkgtest failed"
    fi
    installed=$(packages_in_root | comm -13 "$work/before-autopkgtest" - | paste -sd ' ')
    [[ -z "$installed" ]] || run_in_root autopkgtest-purge 600 "" \
        "DEBIAN_FRONTEND=noninteractive apt-get purge -y $installed" || outcome=1
fi

if run_in_root test.sh "$test_limit" "" "exec ./test.sh"; then
    grep -E 'tests passed|All tests passed' "$logs/test.sh.log" || true
else
    outcome=1
    tail -n 40 "$logs/test.sh.log"
    echo "fresh-root: ./test.sh failed"
fi

# What test.sh installed must not change the game that run.sh built.
if run_in_root run.sh-again "$run_limit" window_mapped "DISPLAY=:$display exec ./run.sh"; then
    if grep -E '^\[[0-9]+/[0-9]+\] ' "$logs/run.sh-again.log"; then
        outcome=1
        echo "fresh-root: ./run.sh built again after ./test.sh"
    else
        echo "fresh-root: ./run.sh after ./test.sh opened the window without building"
    fi
else
    outcome=1
    tail -n 30 "$logs/run.sh-again.log"
    echo "fresh-root: ./run.sh after ./test.sh did not open the main window"
fi

# The release's Qt without what it deprecates: the next Qt should be a rebuild, not a port. Debian
# 12's Qt 6.4 predates the switch.
if [[ $release != 12 ]]; then
    qt=$(chroot "$root" dpkg-query -W -f='${Version}' qt6-base-dev) # 6.8.2+dfsg-9
    IFS=. read -r major minor _ <<<"$qt"
    printf -v up_to '0x%02x%02x00' "$major" "$minor"
    without_deprecated="cmake --preset dev -B build-no-deprecated -DBUILD_TESTING=ON \
        -DCMAKE_CXX_FLAGS=-DQT_DISABLE_DEPRECATED_UP_TO=$up_to --log-level=WARNING &&
        cmake --build build-no-deprecated -j \$(nproc)"
    if run_in_root no-deprecated "$test_limit" "" "$without_deprecated"; then
        echo "fresh-root: everything builds against Qt $major.$minor with what it deprecates" \
            "up to $major.$minor switched off ($up_to)"
    else
        outcome=1
        tail -n 40 "$logs/no-deprecated.log"
        echo "fresh-root: the build against Qt without its deprecated API failed"
    fi
fi

[[ -z "$keep_logs" ]] || echo "fresh-root: logs in $keep_logs"
if ((outcome == 0)); then
    echo "fresh-root: every check passed on a bare Debian $release root in $(elapsed 0)"
fi
exit "$outcome"
}
