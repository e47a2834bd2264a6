#!/usr/bin/env bash
# Runs a command on a display server of its own, started here and ended by its process id:
#
#   run-on-display.sh xvfb|openbox|weston COMMAND [ARGUMENT...]
#
# xvfb is a bare X server, openbox the same with a window manager, weston a Wayland compositor
# with a runtime folder of its own, in a window of such an X server. The command runs with
# DISPLAY or WAYLAND_DISPLAY set to that server, for at most RUN_ON_DISPLAY_TIMEOUT seconds (300
# unless set); its exit status is the script's. The X server's screen is RUN_ON_DISPLAY_SCREEN
# (1280x1024 unless set); RUN_ON_DISPLAY_MONITORS splits it into monitors, as NAME=GEOMETRY
# entries in xrandr's terms ("LEFT=1280/339x1024/271+0+0 RIGHT=1280/339x1024/271+1280+0"), one
# monitor unless set. RUN_ON_DISPLAY_X names the X server under weston too, where a test sends
# the keys and clicks that the compositor hands on. STAKOR_TEST_PATIENCE, the factor of every
# test's limits (tests/support/Patience.h), stretches the wait for each server's start too.
set -euo pipefail

if [[ $# -lt 2 || ! $1 =~ ^(xvfb|openbox|weston)$ ]]; then
    echo "usage: $0 xvfb|openbox|weston COMMAND [ARGUMENT...]" >&2
    exit 2
fi
server=$1
shift

ready_seconds=$(awk -v factor="${STAKOR_TEST_PATIENCE:-1}" \
    'BEGIN { f = factor + 0; if (!(f > 0) || f + 1 == f) f = 1; print int(10 * f + 0.5) }')
readonly ready_seconds
folder=$(mktemp -d)
pids=()

# Servers end in the reverse order of their start, each given a few seconds before it is killed.
stop_servers() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in {1..50}; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$folder"
}
trap stop_servers EXIT

# Waits until the test command succeeds; fails when the server ends first or takes too long.
wait_until() {
    local what=$1 pid=$2
    shift 2
    local deadline=$((SECONDS + ready_seconds))
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            echo "$0: $what did not start; its output:" >&2
            cat "$folder"/*.log >&2 2>/dev/null || true
            exit 1
        fi
        sleep 0.05
    done
}

start_x_server() {
    # -displayfd picks a display no other server holds and writes its number once it is ready. A
    # server that starts afresh when its last client leaves would forget its monitors.
    Xvfb -displayfd 3 -screen 0 "${RUN_ON_DISPLAY_SCREEN:-1280x1024}x24" -nolisten tcp \
        ${RUN_ON_DISPLAY_MONITORS:+-noreset} 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until Xvfb "$!" grep -q '^[0-9]' "$folder/display"
    DISPLAY=:$(head -n 1 "$folder/display")
    export DISPLAY RUN_ON_DISPLAY_X=$DISPLAY
    unset WAYLAND_DISPLAY
    set_monitors
}

# The first monitor takes the server's one output, "screen", and with it the place of the monitor
# that spans the whole screen.
set_monitors() {
    local output=screen entry
    for entry in ${RUN_ON_DISPLAY_MONITORS:-}; do
        xrandr --setmonitor "${entry%%=*}" "${entry#*=}" "$output" >>"$folder/xrandr.log"
        output=none
    done
}

start_window_manager() {
    # Its own empty configuration folder, so that only the system's defaults apply.
    XDG_CONFIG_HOME=$folder openbox --sm-disable --startup "touch '$folder/openbox-ready'" \
        >"$folder/openbox.log" 2>&1 &
    pids+=($!)
    wait_until openbox "$!" test -e "$folder/openbox-ready"
}

# Weston's X11 backend, unlike its headless one, has a seat with a keyboard: the compositor gives
# a window the keyboard as on a desktop.
start_compositor() {
    export XDG_RUNTIME_DIR=$folder/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    local size=${RUN_ON_DISPLAY_SCREEN:-1280x1024}
    weston --backend=x11-backend.so --use-pixman --width="${size%x*}" \
        --height="${size#*x}" --no-config --idle-time=0 --socket=wayland-test \
        >"$folder/weston.log" 2>&1 &
    pids+=($!)
    wait_until weston "$!" test -S "$XDG_RUNTIME_DIR/wayland-test"
    export WAYLAND_DISPLAY=wayland-test
    unset DISPLAY
}

case $server in
xvfb) start_x_server ;;
openbox) start_x_server && start_window_manager ;;
weston) start_x_server && start_compositor ;;
esac

status=0
timeout --kill-after=10 "${RUN_ON_DISPLAY_TIMEOUT:-300}" "$@" || status=$?
# What the servers said goes with a failure: it is the only record of the server's side.
if ((status != 0)); then
    for log in "$folder"/*.log; do
        [[ -s $log ]] || continue
        echo "$0: ${log##*/}:" >&2
        tail -n 50 "$log" >&2
    done
fi
exit "$status"
