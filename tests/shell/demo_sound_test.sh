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
#                waits that long for the music's first sound)
#       stop     with the sink suspended under a running demo, Escape, the window's close
#                request, SIGINT, SIGTERM and SIGHUP each end it with status 0 within a second
#                (two, so a loaded machine does not fail it)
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
    wait_until 60 "the demo's sound stream" demo_stream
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
        ((length >= 69600 && length <= 69600 + 2500 + 100)) ||
            fail "the demo's last frame came $length ms after its clock base, not 69.6-72.2 s"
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
*)
    fail "unknown mode $mode"
    ;;
esac
