#!/usr/bin/env bash
# Looks at what the real demo shows, under a private X server with a window manager, and
# compares every pixel with the capture tool's frame of the same demo time.
#   demo_screen_test.sh DEMO MODE TICKS_SHIM CAPTURE SCREEN_CHECK
# MODE: fullscreen  full screen on a 1366x768 display: the picture letterboxed at 3.2 times,
#                   sharp; and the loop paced by the display rather than running flat out
#       fullscreen_bare  the same on an X server with no window manager at all (a kiosk, a
#                   machine started straight into the demo)
#       window      --window (three times, 960x720) and --window 2 (640x480), captioned
#                   "Zentrova"
# The demo's clock is held at one demo time, so it draws the same frame over and over. The
# times have no noise in them: the first credit over the frame lines, and the end picture.
set -uo pipefail
demo=$(realpath "$1")
mode=$2
capture=$(realpath "$4")
screen_check=$(realpath "$5")
source "$(dirname "$0")/../support/test_script.sh"
shim=$(preloadable "$3")
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0
libasan=$(sanitizer_runtime "$demo")
times=(52000 68000)

source "$root/tests/support/x_server.sh"
source "$root/tests/support/demo_process.sh"

# The demo's window, found by its caption; empty until it is mapped.
demo_window() { xdotool search --onlyvisible --name '^Zentrova$' 2>/dev/null | head -n1; }

# Starts the demo with the given arguments and clock settings (NAME=VALUE words), waits until its
# window has the size WIDTHxHEIGHT (the window manager may resize it after it maps) and the demo
# has drawn two more frames since. Sets window.
start_demo_sized() {
    local size=$1
    shift
    start_demo "$root" LD_PRELOAD="${libasan:+$libasan }$shim" TICKS_SHIM_LOG="$work/ticks" "$@" \
        -- ${demo_args[@]+"${demo_args[@]}"}
    wait_until 120 "a window captioned Zentrova of $size" window_sized "$size"
    wait_for_frames $(($(frames_drawn) + 1))
}
# Whether the demo's window has the size $1; sets window.
window_sized() {
    window=$(demo_window)
    [[ -n $window ]] &&
        [[ $(xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}') == "$1" ]]
}

stop_demo() {
    kill -TERM "$demo_pid"
    wait_exit 60 || fail "the demo still runs a minute after SIGTERM"
    [[ $status -eq 0 ]] || fail "status $status after SIGTERM"
}

# Holds the demo at each of the times, takes the screenshot with the command that follows
# (given the window as its last argument), and compares it with the capture.
compare_at_times() {
    local size=$1 time shot
    shift
    for time in "${times[@]}"; do
        start_demo_sized "$size" TICKS_SHIM_HOLD=$((time - 400))
        shot="$work/shot-$time.png"
        "$@" "$window" "$shot" || fail "no screenshot"
        stop_demo
        echo -n "${demo_args[*]:-full screen} at $time: "
        "$screen_check" "$shot" "$work/frames/t$(printf %06d "$time").png" ||
            fail "the screen differs from the capture at $time"
    done
}

shoot_screen() { import -window root "$2"; }
shoot_window() { import -window "$1" "$2"; }

(cd "$root" && "$capture" --times "$(IFS=,; echo "${times[*]}")" --frames "$work/frames") \
    >/dev/null 2>&1 || fail "the capture tool failed"

case "$mode" in
fullscreen | fullscreen_bare)
    start_x 1366x768
    [[ $mode == fullscreen_bare ]] || start_window_manager
    demo_args=()
    compare_at_times 1366x768 shoot_screen
    # Paced by the display: over its first seconds, no more frames than a 60 Hz display shows
    # (with room to spare). A slow machine only draws fewer.
    start_demo_sized 1366x768
    mapfile -t ticks <"$work/ticks"
    while ((ticks[-1] - ticks[0] < 3000)); do
        kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended early"
        sleep 0.2
        mapfile -t ticks <"$work/ticks"
    done
    stop_demo
    span=$((ticks[-1] - ticks[1]))
    frames=$((${#ticks[@]} - 2))
    echo "paced: $frames frames in $span ms of demo time"
    ((frames * 1000 <= span * 75)) || fail "$frames frames in $span ms: the loop is not paced"
    ;;
window)
    start_x 1280x1024
    start_window_manager
    demo_args=(--window)
    compare_at_times 960x720 shoot_window
    demo_args=(--window 2)
    compare_at_times 640x480 shoot_window
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
