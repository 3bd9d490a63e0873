#!/usr/bin/env bash
# Runs the real demo binary as a user would, under a private X server.
#   demo_run_test.sh DEMO MODE TICKS_SHIM CAPTURE
# MODE: escape    Escape ends the demo at once (no more than two frames later), with status 0
#       signal    SIGINT, SIGTERM and SIGHUP each end it the same way, with status 0
#       options   --help prints the usage and --version the version (status 0), or says in
#                 one line that it cannot (status 1) where its output cannot be written; any
#                 argument it does not take, whatever comes with it, prints the usage on stderr
#                 with status 2, before any window opens
#       full      left alone it ends by itself at the demo's end (zentrova-capture --timeline)
#       handoff   (the handheld build) at the end the process becomes the menu program, run in
#                 its folder
#       nodisplay with no display and no video driver chosen it reports the video mode and exits
#                 with status 1, naming the display asked for if any; a driver that shows
#                 nothing, chosen on purpose, is used
#       display_lost  the X server ends under the demo, in a window and full screen, at several
#                 moments: status 1 and one line saying so, every time
set -uo pipefail
demo=$(realpath "$1")
mode=$2
source "$(dirname "$0")/../support/test_script.sh"
shim=$(preloadable "$3")
demo_end=$(timeline_value "$4" demo_end) || fail "zentrova-capture --timeline gave no demo_end"
# The dummy audio driver stands in for a sound card; its thread also shows when start-up is done.
export SDL_AUDIODRIVER=dummy
# Leaks inside the system's X and SDL libraries are not the demo's; memory checks run elsewhere.
export ASAN_OPTIONS=detect_leaks=0
# The ticks shim logs every frame's clock reading, so the tests follow the demo's progress. A
# sanitized program needs its runtime loaded before it.
libasan=$(sanitizer_runtime "$demo")
export LD_PRELOAD="${libasan:+$libasan }$shim" TICKS_SHIM_LOG="$work/ticks"

source "$root/tests/support/x_server.sh"
source "$root/tests/support/demo_process.sh"

# Does $1 (a command that asks the demo to stop), then expects it to draw at most two more
# frames (the one under way and the one that sees the request) and to end with status 0. The
# demo is paused while the request is made, so the count does not depend on how fast the
# request travels.
expect_prompt_stop() {
    local before after
    kill -STOP "$demo_pid"
    until [[ $(awk '{print $3}' /proc/"$demo_pid"/stat 2>/dev/null) == T ]]; do sleep 0.01; done
    before=$(frames_drawn)
    "$@"
    kill -CONT "$demo_pid"
    wait_exit 60 || fail "the demo still runs a minute after its last frame, following: $*"
    after=$(frames_drawn)
    [[ $status -eq 0 ]] || fail "status $status after: $*"
    ((after - before <= 2)) || fail "$((after - before)) frames drawn after: $*"
    echo "$*: ended $((after - before)) frames later, status 0"
}

case "$mode" in
escape)
    start_x
    start_demo "$root"
    expect_prompt_stop xdotool key Escape
    ;;
signal)
    start_x
    for signal in INT TERM HUP; do
        start_demo "$root"
        expect_prompt_stop kill -"$signal" "$demo_pid"
    done
    ;;
options)
    # No display is needed: the command line is read before SDL starts.
    unset DISPLAY
    # --help and --version with anything the demo takes, in any order.
    for line in "--help" "--window 2 --help" "--help --version" "--version --help"; do
        # shellcheck disable=SC2086 # each line is the argument list itself
        (cd "$root" && exec "$demo" $line) >"$work/stdout" 2>"$work/stderr"
        status=$?
        [[ $status -eq 0 ]] || fail "'$line': status $status"
        grep -q '^usage: zentrova \[--window \[SCALE\]\]' "$work/stdout" || fail "'$line': no usage"
        [[ ! -s "$work/stderr" ]] || fail "'$line' wrote to stderr: $(cat "$work/stderr")"
    done
    (cd "$root" && exec "$demo" --window --version) >"$work/stdout" 2>"$work/stderr" ||
        fail "--window --version: status $?"
    grep -q '^zentrova [0-9]' "$work/stdout" || fail "--window --version: no version"
    # Output that cannot be written: a full device, no standard output at all.
    for answer in help version; do
        for output in full closed; do
            if [[ $output == full ]]; then
                (cd "$root" && exec "$demo" --$answer) >/dev/full 2>"$work/stderr"
            else
                (cd "$root" && exec "$demo" --$answer) >&- 2>"$work/stderr"
            fi
            status=$?
            said=$(cat "$work/stderr")
            expected="zentrova: cannot write the $answer: "
            [[ $output == full ]] && expected+="No space left on device"
            [[ $status -eq 1 && $said == "$expected"* && $(wc -l <"$work/stderr") -eq 1 ]] ||
                fail "--$answer, its output $output: status $status, '$said'"
        done
    done
    # Anything it does not take is refused whatever comes with it, --help and --version too.
    bad_lines=("--bogus" "-h" "--window 0" "--window 9" "--window x" "--window 2.5"
        "--window 3 extra" "--window --window" "--help=1" "--version --bogus" "--bogus --version"
        "--help --bogus" "--help --window 0")
    for line in "${bad_lines[@]}"; do
        # shellcheck disable=SC2086 # each line is the argument list itself
        (cd "$root" && exec "$demo" $line) >"$work/stdout" 2>"$work/stderr"
        status=$?
        [[ $status -eq 2 ]] || fail "'$line': status $status, not 2"
        grep -q '^usage: zentrova' "$work/stderr" || fail "'$line': no usage on stderr"
        [[ ! -s "$work/stdout" ]] || fail "'$line' wrote to stdout"
        [[ ! -s "$work/ticks" ]] || fail "'$line': the demo started"
    done
    echo "--help, --version: status 0, 1 with one line where they cannot be written;" \
        "${#bad_lines[@]} bad command lines: usage on stderr, status 2"
    ;;
full)
    start_x
    start_demo "$root"
    # It ends when its own clock says so: as long as it draws, it is given time.
    wait_exit 60 || fail "the demo stopped drawing but did not exit"
    [[ $status -eq 0 ]] || fail "status $status"
    mapfile -t ticks <"$work/ticks"
    last_time=$((ticks[-1] - ticks[0] + 400))
    previous_time=$((ticks[-2] - ticks[0] + 400))
    ((last_time >= demo_end && previous_time < demo_end)) ||
        fail "the last two frames were at $previous_time and $last_time"
    echo "ended by itself after $((${#ticks[@]} - 1)) frames, the last at demo time $last_time, status 0"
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
    # within seconds.
    cat >"$work/inside.sh" <<INSIDE
mount -t overlay overlay -o lowerdir=/usr,upperdir=$work/upper,workdir=$work/overlay-work /usr || exit 99
cd "$root" && TICKS_SHIM_SPEED=10 LD_PRELOAD="$LD_PRELOAD" exec "$demo"
INSIDE
    env -u LD_PRELOAD unshare --mount --propagation private bash "$work/inside.sh" 2>"$work/stderr" &
    demo_pid=$!
    if ! wait_until_running; then
        # 99: the overlay cannot be mounted here.
        [[ $status -eq 99 ]] && { echo "SKIPPED: an overlay cannot be mounted on /usr here"; exit 0; }
        fail "the demo exited during start-up: $(cat "$work/stderr")"
    fi
    wait_exit 60 || fail "the demo stopped drawing but did not end"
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
    # No driver chosen: SDL falls back to one that shows nothing. A driver that needs the
    # missing display: it fails to set the mode.
    for driver in "" x11; do
        (cd "$root" && exec env ${driver:+SDL_VIDEODRIVER=$driver} "$demo") 2>"$work/stderr"
        status=$?
        line=$(grep '^zentrova: cannot set the 320x240 16-bit video mode: ' "$work/stderr") ||
            fail "driver '${driver:-none chosen}': no video mode error line: $(cat "$work/stderr")"
        [[ $status -eq 1 ]] || fail "driver '${driver:-none chosen}': status $status"
        echo "driver ${driver:-none chosen}: '$line', status 1"
    done
    # A display that is asked for but is not there is named.
    display=99
    while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
    (cd "$root" && DISPLAY=:$display exec "$demo") 2>"$work/stderr"
    status=$?
    line=$(grep '^zentrova: ' "$work/stderr")
    [[ $status -eq 1 && $line == "zentrova: cannot set the 320x240 16-bit video mode: cannot open the X display :$display" ]] ||
        fail "DISPLAY=:$display: status $status, '$line'"
    echo "DISPLAY=:$display with no server there: '$line', status 1"
    # Chosen on purpose, the offscreen driver is what the user asked for: the demo plays to the
    # end (its clock twenty times faster) without the error.
    (cd "$root" && SDL_VIDEODRIVER=offscreen TICKS_SHIM_SPEED=20 exec "$demo") 2>"$work/stderr" &
    demo_pid=$!
    wait_exit 60 || fail "offscreen on purpose: the demo stopped drawing but did not exit"
    [[ $status -eq 0 ]] || fail "offscreen on purpose: status $status: $(cat "$work/stderr")"
    ! grep -q 'video mode' "$work/stderr" || fail "offscreen on purpose: $(cat "$work/stderr")"
    echo "driver offscreen on purpose: $(frames_drawn) frames, status 0"
    ;;
display_lost)
    # The server is killed after the first frame and after 5, 30, 120 and 250 frames, in a
    # window and full screen, twice each: 20 runs.
    runs=0
    for round in 1 2; do
        for frames in 1 5 30 120 250; do
            for window in --window ""; do
                start_x
                start_demo "$root" -- $window
                wait_for_frames $((frames - 1))
                kill "$xvfb_pid"
                wait "$xvfb_pid" 2>/dev/null
                xvfb_pid=""
                wait_exit 60 || fail "the demo still runs a minute after its display closed"
                what="${window:-full screen}, after $frames frames (round $round)"
                lines=$(grep 'zentrova:' "$work/stderr")
                [[ $status -eq 1 ]] || fail "$what: status $status: $(cat "$work/stderr")"
                [[ $lines == "zentrova: the display closed: "* && $(wc -l <<<"$lines") -eq 1 ]] ||
                    fail "$what: not one line saying the display closed: $(cat "$work/stderr")"
                ! grep -qE 'Sanitizer|runtime error:' "$work/stderr" || fail "$what: a sanitizer report"
                runs=$((runs + 1))
            done
        done
    done
    echo "$runs runs: status 1 and '$lines' each time"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
