#!/usr/bin/env bash
# The real demo playing into a sound server of the test's own (PulseAudio with a null sink, as
# bench/av_sync.sh runs one) that stops taking its sound, as when the output is suspended or
# another program takes the card through device reservation.
#   demo_sound_test.sh DEMO MODE WAY TICKS_SHIM
# WAY:  server   the desktop's own way, through the sound server
#       mixer    through SDL_mixer on SDL's pulseaudio driver (SDL_AUDIODRIVER=pulseaudio), whose
#                audio thread then blocks in the server
# MODE: midway   the sink suspended 10 s into the demo, for good: the demo ends by itself with
#                status 0, at most a second later than the music's 69.6 s after its first sound
#                was heard (and its exit) (the sink's monitor is recorded to find it: an idle null sink has
#                rendered up to two seconds of silence ahead, which the music waits behind), and
#                a quarter of a second more through SDL_mixer, whose audio thread is given that
#                long to close
#       at_start the sink suspended before the demo starts: it ends by itself, status 0, the
#                demo time's 69.6 s from its clock base taking at most 2.5 s more (the picture
#                waits that long for the music's first sound) and the time the sound took to be
#                set up beside the first frames (seen as the demo's stream comes into the server)
#       stop     with the sink suspended under a running demo, Escape, the window's close
#                request, SIGINT, SIGTERM and SIGHUP each end it with status 0 within a second
#                (two, so a loaded machine does not fail it)
#       unanswering  a server that takes the demo's connection and never answers (a hung one,
#                tests/support/stuck_sound_server.py) instead: the first frame comes while the
#                demo still waits on it; Escape, the window's close request and SIGTERM given
#                then each end it with status 0 within five seconds; left alone, it plays its
#                69.6 s by the wall clock and ends, with one line saying it runs silent
#       restart  the server ended under the playing demo and started again two seconds later:
#                the frames go on meanwhile, and the music comes back into the new server
#       absent   no server at all where the environment names one: whatever comes of the sound,
#                the demo says at most one line, its own, and none of ALSA's (which probes its
#                pulse plugin and its cards)
set -uo pipefail
demo=$(realpath "$1")
mode=$2
way=$3
source "$(dirname "$0")/../support/test_script.sh"
shim=$(preloadable "$4")
# Leaks inside the system's X, SDL and PulseAudio libraries are not the demo's.
export ASAN_OPTIONS=detect_leaks=0
libasan=$(sanitizer_runtime "$demo")
# The ticks shim logs every frame's clock reading on the real clock, the mixer's reports kept.
# Preloaded into the demo alone: the sound server and its tools hang under the sanitizer's
# runtime.
preload="LD_PRELOAD=${libasan:+$libasan }$shim"
export TICKS_SHIM_LOG="$work/ticks" TICKS_SHIM_SOUND=1
case "$way" in
server) unset SDL_AUDIODRIVER ;;
mixer) export SDL_AUDIODRIVER=pulseaudio ;;
*) fail "unknown way $way" ;;
esac

source "$root/tests/support/x_server.sh"
source "$root/tests/support/demo_process.sh"
source "$root/tests/support/sound_server.sh"

# The demo's stream in the server: a sink input of the demo's process.
demo_stream() {
    local inputs
    inputs=$(pactl list sink-inputs)
    grep -q "application.process.id = \"$demo_pid\"" <<<"$inputs"
}
suspend_sink() {
    pactl suspend-sink sync 1 || fail "cannot suspend the sink"
    sink_suspended || fail "the sink is not suspended"
}
# Milliseconds since the epoch.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

start_x
start_window_manager
start_sound_server

# The sink's monitor, recorded from now on as it plays; sound_heard is true once it holds sound.
record_sink() {
    parec -d sync.monitor --latency-msec=20 --format=s16le --rate=44100 --channels=2 \
        >"$work/heard.raw" 2>/dev/null &
    recorder_pid=$!
}
sound_heard() { [[ $(cmp "$work/heard.raw" /dev/zero 2>/dev/null) == *differ* ]]; }

case "$mode" in
midway | at_start)
    [[ $mode == at_start ]] && suspend_sink
    [[ $mode == midway ]] && record_sink
    started=$(now_ms)
    start_demo "$root" "$preload" -- --window
    first_frame=$(now_ms)
    wait_until 60 "the demo's sound stream" demo_stream
    set_up=$(($(now_ms) - first_frame))
    if [[ $mode == midway ]]; then
        wait_until 60 "the music heard in the sink" sound_heard
        heard_from=$(now_ms)
        sleep 10
        suspend_sink
        kill "$recorder_pid"
    fi
    # Ended by itself, or still running 80 s after it started (its end is due at 70 s).
    while kill -0 "$demo_pid" 2>/dev/null && (($(now_ms) - started < 80000)); do sleep 0.05; done
    kill -0 "$demo_pid" 2>/dev/null && fail "the demo still runs 80 s after it started, the sink suspended"
    wait "$demo_pid"
    status=$?
    demo_pid=""
    ended=$(now_ms)
    [[ $status -eq 0 ]] || fail "status $status: $(cat "$work/stderr")"
    mapfile -t ticks <"$work/ticks"
    length=$((ticks[-1] - ticks[0]))
    echo "$way, the sink suspended ${mode/_/ }: the demo ended by itself, status 0," \
        "$((ended - started)) ms after it started; its last frame $length ms after its clock base"
    if [[ $mode == midway ]]; then
        echo "the music first heard $((heard_from - started)) ms after the start, the end" \
            "$((ended - heard_from)) ms after that"
        # Its exit and the polls that see it, on a busy machine, given 700 ms.
        most=$((69600 + 1000 + 700))
        [[ $way == mixer ]] && most=$((most + 250))
        ((ended - heard_from >= 69600 && ended - heard_from <= most)) ||
            fail "the demo ended $((ended - heard_from)) ms after its music was first heard, not 69.6-$most ms"
    else
        # A frame's time, and the polls that saw the first frame and the stream.
        most=$((69600 + 2500 + set_up + 250))
        echo "the sound set up $set_up ms after the first frame was seen"
        ((length >= 69600 && length <= most)) ||
            fail "the demo's last frame came $length ms after its clock base, not 69.6-$most ms"
    fi
    ;;
stop)
    for request in Escape close INT TERM HUP; do
        pactl suspend-sink sync 0
        start_demo "$root" "$preload" -- --window
        wait_until 60 "the demo's sound stream" demo_stream
        wait_for_frames 20
        suspend_sink
        # Long enough for SDL's audio thread to block, and for the clock to wait for the sound.
        sleep 1.5
        asked=$(now_ms)
        case $request in
        Escape) xdotool key Escape ;;
        close) xdotool key alt+F4 ;;  # openbox's binding: the window manager's close request
        *) kill -"$request" "$demo_pid" ;;
        esac
        while kill -0 "$demo_pid" 2>/dev/null && (($(now_ms) - asked < 10000)); do sleep 0.02; done
        kill -0 "$demo_pid" 2>/dev/null && fail "$request, the sink suspended: the demo still runs 10 s later"
        wait "$demo_pid"
        status=$?
        demo_pid=""
        took=$(($(now_ms) - asked))
        [[ $status -eq 0 ]] || fail "$request, the sink suspended: status $status: $(cat "$work/stderr")"
        echo "$way, $request with the sink suspended: ended $took ms later, status 0"
        ((took <= 2000)) || fail "$request, the sink suspended: the demo took $took ms to end"
    done
    ;;
unanswering)
    python3 "$root/tests/support/stuck_sound_server.py" silent "$work/stuck" >>"$work/stuck.log" &
    stuck_pid=$!
    for _ in $(seq 200); do [[ -S $work/stuck ]] && break; sleep 0.05; done
    [[ -S $work/stuck ]] || fail "the unanswering server did not start"
    # Its last "open N" line: how many connections it holds.
    held() { tail -n1 "$work/stuck.log"; }
    for request in Escape close TERM none; do
        : >"$work/stuck.log"
        started=$(now_ms)
        start_demo "$root" "$preload" "PULSE_SERVER=unix:$work/stuck" -- --window
        first=$(($(now_ms) - started))
        wait_until 10 "the demo's connection to the server" test -s "$work/stuck.log"
        [[ $(held) != "open 0" ]] ||
            fail "$request: the first frame came $first ms after the start, once the demo had given up on the server"
        asked=$(now_ms)
        case $request in
        Escape) xdotool key Escape ;;
        close) xdotool key alt+F4 ;;
        TERM) kill -TERM "$demo_pid" ;;
        none) wait_exit 60 || fail "left alone: the demo stopped drawing but did not end" ;;
        esac
        while kill -0 "$demo_pid" 2>/dev/null && (($(now_ms) - asked < 10000)); do sleep 0.02; done
        kill -0 "$demo_pid" 2>/dev/null && fail "$request, the server not answering: the demo still runs 10 s later"
        [[ -n $demo_pid ]] && { wait "$demo_pid"; status=$?; demo_pid=""; }
        took=$(($(now_ms) - asked))
        [[ $status -eq 0 ]] || fail "$request, the server not answering: status $status: $(cat "$work/stderr")"
        if [[ $request != none ]]; then
            echo "$way, the server not answering: first frame $first ms after the start; $request then ended it $took ms later, status 0"
            ((took <= 5000)) || fail "$request, the server not answering: the demo took $took ms to end"
            continue
        fi
        mapfile -t ticks <"$work/ticks"
        length=$((ticks[-1] - ticks[0]))
        echo "$way, the server not answering, left alone: first frame $first ms after the start," \
            "the last $length ms after its clock base, ended $(($(now_ms) - started)) ms after the start"
        ((length >= 69600 && length <= 69600 + 200)) ||
            fail "the demo's last frame came $length ms after its clock base, not 69.6 s"
        [[ $(wc -l <"$work/stderr") -eq 1 && $(cat "$work/stderr") == "zentrova: "*"running silent"* ]] ||
            fail "not one line saying it runs silent: $(cat "$work/stderr")"
        echo "it said: $(cat "$work/stderr")"
    done
    kill "$stuck_pid"
    ;;
restart)
    record_sink
    start_demo "$root" "$preload" -- --window
    wait_until 60 "the demo's sound stream" demo_stream
    wait_until 60 "the music heard in the sink" sound_heard
    kill "$pulse_pid"
    wait "$pulse_pid"
    drawn=$(frames_drawn)
    sleep 2
    (($(frames_drawn) > drawn)) || fail "no frame drawn while the server was away"
    start_sound_server
    record_sink
    wait_until 30 "the demo's stream in the restarted server" demo_stream
    wait_until 30 "the music heard in the restarted server" sound_heard
    kill "$recorder_pid"
    xdotool key Escape
    wait_exit 60 || fail "Escape: the demo stopped drawing but did not end"
    [[ $status -eq 0 ]] || fail "status $status: $(cat "$work/stderr")"
    echo "$way, the server restarted: the frames went on, the music came back; status 0"
    ;;
absent)
    start_demo "$root" "$preload" "PULSE_SERVER=unix:$work/nothing" -- --window
    # The sound is set up beside the frames: done once SDL's audio thread runs or the demo said
    # it runs silent.
    set_up() {
        grep -qs '^SDLAudio' /proc/"$demo_pid"/task/*/comm || grep -q 'running silent' "$work/stderr"
    }
    wait_until 60 "the sound set up" set_up
    xdotool key Escape
    wait_exit 60 || fail "Escape: the demo stopped drawing but did not end"
    [[ $status -eq 0 ]] || fail "status $status: $(cat "$work/stderr")"
    [[ $(wc -l <"$work/stderr") -le 1 && $(head -c 10 "$work/stderr") == @(zentrova: |) ]] ||
        fail "more than its own line: $(cat "$work/stderr")"
    echo "$way, no sound server: it said '$(cat "$work/stderr")'"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
