# Sourced by the scripts that run the real demo. Starts a private X server and points DISPLAY
# at it; expects $work (a scratch folder) and a fail function, and sets xvfb_pid for cleanup.
start_x() {
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.05
    done
    [[ -s "$work/display" ]] || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}
