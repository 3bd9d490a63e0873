# Sourced by the scripts that run the real demo. Starts a private X server and points DISPLAY
# at it; expects $work (a scratch folder) and a fail function, and sets xvfb_pid for cleanup.
#   start_x [WIDTHxHEIGHT]     (640x480 unless given)
# Each waits on the server's own signs of readiness, with bounds a loaded machine meets easily.
start_x() {
    Xvfb -displayfd 3 -screen 0 "${1:-640x480}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 1200); do
        [[ -s "$work/display" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited at start"
        sleep 0.05
    done
    [[ -s "$work/display" ]] || fail "Xvfb did not start within a minute"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# Starts openbox on that server, as a desktop user has a window manager, and waits until it
# manages the screen. Sets wm_pid for cleanup.
start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 1200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || fail "openbox exited at start"
        sleep 0.05
    done
    fail "openbox did not take the screen within a minute"
}
