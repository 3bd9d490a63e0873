# Sourced by the scripts that run the real demo: starting it, and waiting on it by its own
# progress, never by the wall clock alone, so a busy machine only makes a test slower. Expects
# $work, a fail function and demo (the demo's path); start_demo sets demo_pid.

# Starts the demo in folder $1 with its standard error in $work/stderr, and waits until it has
# drawn its first frame (it runs with the ticks shim logging to $work/ticks; an earlier run's log
# is removed first, so its frames are not taken for this run's). The words that follow, up to --,
# go before the demo's path: NAME=VALUE settings, then any wrapper such as valgrind; the words
# after -- are the demo's own arguments.
start_demo() {
    local folder=$1 before=()
    shift
    rm -f "$work/ticks"
    while (($#)) && [[ $1 != -- ]]; do
        before+=("$1")
        shift
    done
    (($#)) && shift
    (cd "$folder" && exec env ${before[@]+"${before[@]}"} "$demo" "$@") 2>"$work/stderr" &
    demo_pid=$!
    wait_for_frames 0
}

# Runs the command that follows every 0.05 s until it succeeds. Fails, naming $2 (what is
# awaited), when the demo exits first or after $1 seconds: only a demo that has stopped making
# progress takes that long.
wait_until() {
    local seconds=$1 awaited=$2
    shift 2
    for _ in $(seq $((seconds * 20))); do
        "$@" && return 0
        kill -0 "$demo_pid" 2>/dev/null || fail "the demo exited before $awaited"
        sleep 0.05
    done
    fail "no $awaited within $seconds seconds"
}

# The frames the demo has shown so far, when it runs with the ticks shim logging to $work/ticks:
# its first line is the clock base, every later one a frame (an SDL_Flip).
frames_drawn() {
    local lines
    lines=$({ wc -l <"$work/ticks"; } 2>/dev/null || echo 0)
    echo $((lines > 0 ? lines - 1 : 0))
}

# The demo has finished its start-up once SDL's audio thread runs: audio opens after the video
# mode (whose window SDL may create twice), as the music starts, right before the frames begin
# (on a desktop, as they begin). Returns 1 with status set if the demo exits first.
wait_until_running() {
    for _ in $(seq 2400); do
        grep -qs '^SDLAudio' /proc/"$demo_pid"/task/*/comm && return 0
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            wait "$demo_pid"
            status=$?
            demo_pid=""
            return 1
        fi
        sleep 0.05
    done
    fail "the demo did not finish its start-up within two minutes"
}

# Waits until the ticks log holds more than $1 frames. Five minutes for one: the first frame
# under valgrind comes after the whole start-up at a fraction of the normal speed.
more_frames_than() { (($(frames_drawn) > $1)); }
wait_for_frames() {
    wait_until 300 "frame $(($1 + 1))" more_frames_than "$1"
}

# Waits for the demo to exit and sets status. It may take as long as it keeps drawing frames
# (when the ticks log is there), plus $1 seconds with no new frame: long enough for a shutdown
# on a loaded machine, short enough to catch a hang. Returns 1 if it still runs then.
wait_exit() {
    local quiet_limit=$(($1 * 10)) quiet=0 seen seen_before=-1
    while kill -0 "$demo_pid" 2>/dev/null; do
        seen=$(frames_drawn)
        if ((seen != seen_before)); then
            seen_before=$seen
            quiet=0
        fi
        ((++quiet <= quiet_limit)) || return 1
        sleep 0.1
    done
    wait "$demo_pid"
    status=$?
    demo_pid=""
    return 0
}
