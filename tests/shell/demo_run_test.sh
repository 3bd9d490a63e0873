#!/usr/bin/env bash
# Runs the real demo binary as a user would, under a private X server.
#   demo_run_test.sh DEMO MODE
# MODE: escape    Escape ends the demo within a second, with status 0
#       signal    an interrupt signal does not end it; Escape still does
#       full      left alone it ends by itself after 70 seconds
#       handoff   (the handheld build, with the ticks shim as a third argument) at the end the
#                 process becomes the menu program, run in its folder
#       nodisplay without a display it reports the video mode and exits with status 1
set -uo pipefail
demo=$(realpath "$1")
mode=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" "${demo_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
# The dummy audio driver stands in for a sound card; its thread also shows when start-up is done.
export SDL_AUDIODRIVER=dummy
# Leaks inside the system's X and SDL libraries are not the demo's; memory checks run elsewhere.
export ASAN_OPTIONS=detect_leaks=0

fail() { echo "FAIL: $*" >&2; exit 1; }
now_ms() { date +%s%3N; }

source "$root/tests/support/x_server.sh"

# The demo has finished its start-up once SDL's audio thread runs: audio opens after the video
# mode (whose window SDL may create twice) and right before the music starts and the frames begin.
wait_until_running() {
    for _ in $(seq 400); do
        grep -qs '^SDLAudio' /proc/"$demo_pid"/task/*/comm && return 0
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            wait "$demo_pid"
            # 99: the hand-off test's own set-up could not be made here.
            [[ $? -eq 99 ]] && { echo "SKIPPED: an overlay cannot be mounted on /usr here"; exit 0; }
            fail "the demo exited during start-up: $(cat "$work/stderr")"
        fi
        sleep 0.05
    done
    fail "the demo did not finish its start-up within 20 seconds"
}

# Starts the demo from the project root, where data/ is, and waits until its frames run.
start_demo() {
    (cd "$root" && exec "$demo") 2>"$work/stderr" &
    demo_pid=$!
    wait_until_running
}

# Waits up to $1 ms for the demo to exit; sets status, or returns 1 if it still runs.
wait_exit() {
    local timeout_ms=$1
    # The watchdog writes nothing to the test's output, and its sleep is ended with it, so ctest
    # does not wait for it.
    (sleep "$((timeout_ms / 1000)).$(printf %03d $((timeout_ms % 1000)))" && touch "$work/timed-out" &&
        kill -KILL "$demo_pid") >/dev/null 2>&1 &
    local watchdog=$!
    wait "$demo_pid"
    status=$?
    pkill -P "$watchdog" 2>/dev/null
    kill "$watchdog" 2>/dev/null
    wait "$watchdog" 2>/dev/null
    demo_pid=""
    [[ ! -e "$work/timed-out" ]]
}

press_escape_and_time() {
    local pressed=$(now_ms)
    xdotool key Escape
    wait_exit 1000 || fail "the demo still runs one second after Escape"
    echo "ended $(($(now_ms) - pressed)) ms after Escape, status $status"
}

case "$mode" in
escape)
    start_x
    start_demo
    press_escape_and_time
    [[ $status -eq 0 ]] || fail "status $status after Escape"
    ;;
signal)
    start_x
    start_demo
    kill -INT "$demo_pid"
    kill -TERM "$demo_pid"
    sleep 0.5
    kill -0 "$demo_pid" 2>/dev/null || fail "an interrupt or termination signal ended the demo"
    press_escape_and_time
    [[ $status -eq 0 ]] || fail "status $status after Escape"
    ;;
full)
    start_x
    started=$(now_ms)
    start_demo
    wait_exit 90000 || fail "the demo still runs after 90 seconds"
    took=$(($(now_ms) - started))
    echo "ended by itself after $took ms, status $status"
    ((took >= 69000)) || fail "ended after $took ms, before the 70 seconds"
    [[ $status -eq 0 ]] || fail "status $status"
    ;;
handoff)
    # A private mount namespace with an overlay on /usr holds a stand-in menu program at the
    # handheld's menu path, without touching the machine's own /usr.
    if [[ $(id -u) -ne 0 ]] || ! unshare --mount true 2>/dev/null; then
        echo "SKIPPED: a private mount namespace cannot be made here (needs root and unshare)"
        exit 0
    fi
    mkdir -p "$work/upper/gp2x" "$work/overlay-work"
    cat >"$work/upper/gp2x/gp2xmenu" <<MENU
#!/bin/sh
{ pwd; echo "\$#"; echo "\$0"; } >"$work/menu-ran"
exit 7
MENU
    chmod +x "$work/upper/gp2x/gp2xmenu"
    start_x
    # The handheld has no keys to press: its clock runs ten times faster, so it ends by itself
    # within seconds. A sanitized program needs its runtime loaded before the clock.
    shim=$(realpath "$3")
    libasan=$(ldd "$demo" | awk '/libasan/ {print $3}')
    cat >"$work/inside.sh" <<INSIDE
mount -t overlay overlay -o lowerdir=/usr,upperdir=$work/upper,workdir=$work/overlay-work /usr || exit 99
cd "$root" && TICKS_SHIM_SPEED=10 LD_PRELOAD="${libasan:+$libasan }$shim" exec "$demo"
INSIDE
    unshare --mount --propagation private bash "$work/inside.sh" 2>"$work/stderr" &
    demo_pid=$!
    wait_until_running
    wait_exit 120000 || fail "the demo did not end by itself"
    [[ -f "$work/menu-ran" ]] || fail "the menu program was not run (status $status): $(cat "$work/stderr")"
    mapfile -t seen <"$work/menu-ran"
    [[ "${seen[0]}" == /usr/gp2x ]] || fail "the menu ran in ${seen[0]}, not /usr/gp2x"
    [[ "${seen[1]}" == 0 && "${seen[2]}" == /usr/gp2x/gp2xmenu ]] ||
        fail "the menu got arguments '${seen[*]:1}', not only its path"
    [[ $status -eq 7 ]] || fail "the process ended with $status, not the menu's own status"
    echo "the menu program ran in /usr/gp2x with its path as its only argument"
    ;;
nodisplay)
    unset DISPLAY WAYLAND_DISPLAY
    (cd "$root" && SDL_VIDEODRIVER=x11 exec "$demo") 2>"$work/stderr"
    status=$?
    grep -q '^zentrova: cannot set the 320x240 16-bit video mode: ' "$work/stderr" ||
        fail "no video mode error line: $(cat "$work/stderr")"
    [[ $status -eq 1 ]] || fail "status $status without a display"
    echo "without a display: '$(grep 'video mode' "$work/stderr")', status 1"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
