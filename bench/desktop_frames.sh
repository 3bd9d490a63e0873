#!/usr/bin/env bash
# Frame rate and CPU of the real demo on a desktop: under Xvfb at 1920x1080 with openbox, full
# screen, from demo time 4400 for ten seconds (the static pass and the words, the busiest
# frames). Frames are counted from the flips the ticks shim logs; CPU time comes from
# /proc/PID/stat, for the demo and for the X server.
#   bench/desktop_frames.sh DEMO TICKS_SHIM [DEMO ARGUMENTS...]
# Run from the project root, where data/ is. Any SDL12COMPAT_* setting in the environment
# reaches the demo.
set -uo pipefail
demo=$(realpath "$1")
shift 2
source "$(dirname "$0")/../tests/support/test_script.sh"
shim=$(preloadable "$2")
source "$root/tests/support/x_server.sh"
source "$root/tests/support/demo_process.sh"

demo_time() {
    mapfile -t ticks <"$work/ticks"
    echo $((ticks[-1] - ticks[0] + 400))
}
cpu_ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
time_reached() { [[ -s "$work/ticks" ]] && (($(demo_time) >= $1)); }
wait_for_time() {
    wait_until 300 "demo time $1" time_reached "$1"
}

start_x 1920x1080
start_window_manager
start_demo "$root" SDL_AUDIODRIVER=dummy LD_PRELOAD="$shim" TICKS_SHIM_LOG="$work/ticks" -- "$@"
wait_for_time 4400
first=$(wc -l <"$work/ticks")
demo_cpu=$(cpu_ticks "$demo_pid")
x_cpu=$(cpu_ticks "$xvfb_pid")
wait_for_time 14400
last=$(wc -l <"$work/ticks")
demo_cpu=$(($(cpu_ticks "$demo_pid") - demo_cpu))
x_cpu=$(($(cpu_ticks "$xvfb_pid") - x_cpu))
kill -KILL "$demo_pid"
wait "$demo_pid" 2>/dev/null
hz=$(getconf CLK_TCK)
frames=$((last - first))
echo "$frames frames in 10 s of demo time ($((frames / 10)) a second);" \
    "CPU: demo $((demo_cpu * 100 / hz / 10))% of a core ($((demo_cpu * 1000 / hz / frames)) ms a frame)," \
    "X server $((x_cpu * 100 / hz / 10))%"
