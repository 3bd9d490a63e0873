# Sourced by the scripts that run the real demo: waiting on a running demo by its own progress,
# never by the wall clock alone, so a busy machine only makes a test slower. Expects $work, a
# fail function and demo_pid (the demo's process id, set by the caller when it starts it).

# The frames the demo has drawn so far, when it runs with the ticks shim logging to
# $work/ticks: the first reading is its clock base, every later one a frame.
frames_drawn() {
    local readings
    readings=$({ wc -l <"$work/ticks"; } 2>/dev/null || echo 0)
    echo $((readings > 0 ? readings - 1 : 0))
}

# The demo has finished its start-up once SDL's audio thread runs: audio opens after the video
# mode (whose window SDL may create twice) and right before the music starts and the frames begin.
# Returns 1 with status set if the demo exits first.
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

# Waits until the ticks log holds more than $1 frames.
wait_for_frames() {
    for _ in $(seq 2400); do
        (($(frames_drawn) > $1)) && return 0
        kill -0 "$demo_pid" 2>/dev/null || fail "the demo exited while frames were awaited"
        sleep 0.05
    done
    fail "the demo drew no frame for two minutes"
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
