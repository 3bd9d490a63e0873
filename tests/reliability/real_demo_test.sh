#!/usr/bin/env bash
# Runs the real demo under a private X server, from a data folder made for the run, with its
# clock, its audio device or its data spoiled, or beside the capture tool.
# MODE: sanitizers  a few seconds with every file in place, ended with Escape: no report from
#                   AddressSanitizer or UBSan
#       valgrind    the whole demo, 500 ms of demo time a frame, under memcheck: no invalid
#                   access, no uninitialised value used, no leak of the demo's own
#       wrap        the tick counter wraps 5 s into the demo: it still ends at its end
#       stalls      2.3 s between frames: the last frame is the first at the end or later
#       no_audio    an audio driver that cannot open: one warning, silent, timing unchanged
#       music       the module spoiled as SPOIL says (or intact): a warning exactly when silent
#       audio       the audio format opened, as CASE says: desktop (44100 Hz, 1024 samples),
#                   fallback (the desktop's refused: the handheld's), handheld (its build: 11025
#                   Hz, 4096 samples)
#       same_as_capture  the screen the demo shows in the static and in the dissolve, while its
#                   music plays, is the capture tool's frame at the same demo time, noise included
#   real_demo_test.sh MODE DEMO CAPTURE FIXTURES TICKS_SHIM AUDIO_SHIM [SPOIL | CASE]
#   real_demo_test.sh same_as_capture DEMO CAPTURE FIXTURES TICKS_SHIM AUDIO_SHIM SCREEN_SHIM
#                     COMPARE
# The demo's end is the capture tool's (zentrova-capture --timeline).
# Every run logs its clock base and each frame it shows through the ticks shim, so the script
# waits on the demo's own frames rather than on the wall clock.
set -uo pipefail
mode=$1
demo=$(realpath "$2")
capture=$(realpath "$3")
fixtures=$(realpath "$4")
spoil=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/test_script.sh"
shim=$(preloadable "$5")
audio_shim=$(preloadable "$6")
demo_end=$(timeline_value "$capture" demo_end) || fail "zentrova-capture --timeline gave no demo_end"
export SDL_AUDIODRIVER=dummy
# The real demo's leaks are the valgrind run's to find. LeakSanitizer's exit-time scan of this
# many-threaded, library-laden process crashes now and then on a loaded machine ("Tracer caught
# signal 11", a fault of the scanner, not of the demo), so it stays off in the sanitized runs.
export ASAN_OPTIONS=detect_leaks=0
libasan=$(sanitizer_runtime "$demo")

fail() {
    echo "FAIL: $*" >&2
    [[ -s "$work/stderr" ]] && sed 's/^/  demo: /' "$work/stderr" >&2
    for log in "$work"/valgrind.*; do
        [[ -f "$log" ]] && sed 's/^/  valgrind: /' "$log" >&2
    done
    exit 1
}
make_data() {
    "$fixtures" "$work/run" "$root/data" "$@" || fail "cannot make the data folder"
}

source "$root/tests/support/x_server.sh"
source "$root/tests/support/demo_process.sh"

# The clock the demo sees, as the shim describes it: its start, and either its speed against
# real time or its advance at each reading.
use_clock() {
    export TICKS_SHIM_FROM=$1
    case $2 in
    speed=*) export TICKS_SHIM_SPEED=${2#speed=} ;;
    advance=*) export TICKS_SHIM_ADVANCE=${2#advance=} ;;
    esac
}
# The real clock unless use_clock says otherwise; the audio shim logs what reaches the device.
# A sanitized program needs its runtime loaded before the shims.
export TICKS_SHIM_LOG="$work/ticks" AUDIO_SHIM_LOG="$work/audio"
more_preload=""
preloads() { echo "${libasan:+$libasan }$shim $audio_shim${more_preload:+ $more_preload}"; }

# The demo time of the latest frame.
latest_demo_time() {
    mapfile -t ticks <"$work/ticks"
    echo $(((ticks[-1] - ticks[0] + 400) & 0xFFFFFFFF))
}

# Waits until the demo's own clock has reached $1 ms of demo time.
demo_time_reached() { (($(latest_demo_time) >= $1)); }
wait_for_demo_time() {
    wait_until 300 "demo time $1" demo_time_reached "$1"
}

# Escape, then the demo must stop drawing well before its end and exit; a loaded machine may take
# its time over the shutdown and the sanitizers' checks at exit.
end_with_escape() {
    xdotool key Escape
    wait_exit 120 || fail "the demo still runs two minutes after its last frame, after Escape"
    (($(latest_demo_time) < demo_end)) || fail "Escape did not end the demo before its end"
}

expect_clean_exit() {
    [[ $status -eq 0 ]] || fail "status $status"
    if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then
        fail "a sanitizer report"
    fi
}

# The demo's own warning lines.
warnings() { grep '^zentrova: ' "$work/stderr"; }

# Reads the ticks the shim handed to the demo: the first is the clock base's reading (demo time
# 400), every later one that of a frame shown. Checks that the demo times run on from 400 without going
# back and that the last frame is the first at the demo's end or later. Sets wraps to the number of
# times the raw counter went round.
check_demo_times() {
    mapfile -t ticks <"$work/ticks"
    ((${#ticks[@]} >= 3)) || fail "only ${#ticks[@]} clock readings"
    local base=$(((ticks[0] - 400) & 0xFFFFFFFF)) previous=400 time i last=$((${#ticks[@]} - 1))
    wraps=0
    for ((i = 1; i <= last; i++)); do
        time=$(((ticks[i] - base) & 0xFFFFFFFF))
        ((time < 0x80000000)) || time=$((time - 0x100000000))
        ((time >= previous)) || fail "demo time went back from $previous to $time at frame $i"
        ((i == last || time < demo_end)) || fail "frame $i at demo time $time, yet the demo went on"
        ((ticks[i] >= ticks[i - 1])) || wraps=$((wraps + 1))
        previous=$time
    done
    ((previous >= demo_end)) || fail "the last frame was at demo time $previous"
    last_time=$previous
    echo "$last frames, demo time 400 to $previous, the tick counter wrapped $wraps times"
}

# Runs the whole demo on the given clock (start, then speed=N or advance=MS), under any
# wrapper that follows, and expects it to end by itself.
run_whole_demo() {
    use_clock "$1" "$2"
    shift 2
    start_demo "$work/run" LD_PRELOAD="$(preloads)" "$@"
    wait_exit 120 || fail "the demo stopped drawing for two minutes but did not end"
    expect_clean_exit
    check_demo_times
}

case "$mode" in
sanitizers)
    [[ -n "$libasan" ]] || { echo "SKIPPED: the demo is not built with sanitizers"; exit 0; }
    make_data
    start_x
    start_demo "$work/run" LD_PRELOAD="$(preloads)"
    # Into the static pass, the first layer that draws.
    wait_for_demo_time 4400
    end_with_escape
    expect_clean_exit
    [[ -z "$(warnings)" ]] || fail "warnings with every file in place"
    echo "four seconds of demo time, ended with Escape: no sanitizer report"
    ;;
valgrind)
    [[ -z "$libasan" ]] || { echo "SKIPPED: valgrind needs the plain demo (ZENTROVA_PLAIN_DEMO), not a sanitized one"; exit 0; }
    command -v valgrind >/dev/null || fail "valgrind is not installed"
    make_data
    start_x
    run_whole_demo 1000 advance=500 valgrind --tool=memcheck --error-exitcode=99 \
        --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --track-origins=yes --num-callers=40 \
        --suppressions="$root/tests/valgrind.supp" --log-file="$work/valgrind.%p"
    compgen -G "$work/valgrind.*" >/dev/null || fail "valgrind wrote no log"
    for log in "$work"/valgrind.*; do
        grep -q 'ERROR SUMMARY: 0 errors' "$log" || fail "valgrind errors"
    done
    grep -h -E 'definitely lost|ERROR SUMMARY' "$work"/valgrind.*
    ;;
wrap)
    make_data
    start_x
    run_whole_demo $((0xFFFFFFFF - 5000)) speed=10
    ((wraps == 1)) || fail "the tick counter wrapped $wraps times, not once"
    ;;
stalls)
    make_data
    start_x
    # 2300 ms between frames: whole windows (the words' pieces, the edge flash) fall between
    # two frames, and the end comes at 71700, not at the demo's end itself.
    run_whole_demo 1000 advance=2300
    [[ $last_time -eq 71700 ]] || fail "the last frame was at $last_time, not 71700"
    ;;
no_audio)
    # The handheld's audio goes through OSS; here there is no /dev/dsp to open.
    export SDL_AUDIODRIVER=dsp
    make_data
    start_x
    run_whole_demo 1000 speed=10
    [[ "$(warnings)" == "zentrova: cannot open audio, running silent: "* ]] ||
        fail "the warnings were: $(warnings)"
    ((${#ticks[@]} > 100)) || fail "too few frames"
    ;;
music)
    # SDL's disk driver writes what the mixer plays to a file, so silence can be heard.
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
    if [[ $spoil == intact ]]; then make_data; else make_data zentrova.xm "$spoil"; fi
    start_x
    start_demo "$work/run" LD_PRELOAD="$(preloads)"
    # The module may open quietly: listen to its first four seconds as the device receives them.
    heard=silence
    listened=0
    for _ in $(seq 2400); do
        rate=$(awk '/^opened/ {print $2}' "$work/audio")
        listened=$(stat -c %s "$work/sound.raw" 2>/dev/null || echo 0)
        if [[ -n $rate ]] && ((listened >= rate * 4 * 4)); then
            break
        fi
        kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended while it was listened to"
        sleep 0.05
    done
    [[ -n $rate ]] && ((listened >= rate * 4 * 4)) || fail "the device received under four seconds in two minutes"
    (($(head -c $((rate * 4 * 4)) "$work/sound.raw" | tr -d '\0' | wc -c) > 0)) && heard=sound
    end_with_escape
    expect_clean_exit
    [[ -s "$work/sound.raw" ]] || fail "the audio device received nothing"
    lines=$(warnings)
    echo "module $spoil: $heard; warnings: ${lines:-none}"
    case "$spoil" in
    intact)
        [[ $heard == sound && -z "$lines" ]] || fail "the intact module must play without a warning"
        ;;
    missing | empty | random | other | fifo | cut-in-sample | note-and-kick-? | swollen)
        [[ $heard == silence ]] || fail "an unreadable or unsafe module made sound"
        [[ "$lines" == "zentrova: cannot load data/zentrova.xm, running silent: "* &&
            $(wc -l <<<"$lines") -eq 1 ]] || fail "not one warning naming the module"
        ;;
    *)
        # A module cut short may still load as far as it goes: a warning exactly when silent.
        [[ ($heard == silence && "$lines" == *"data/zentrova.xm"*) ||
            ($heard == sound && -z "$lines") ]] || fail "$heard with warnings '$lines'"
        ;;
    esac
    ;;
audio)
    make_data
    start_x
    case "$spoil" in
    desktop) expected="opened 44100 1024" ;;
    fallback)
        export AUDIO_SHIM_REFUSE_RATE=44100
        expected=$'refused 44100\nopened 11025 4096'
        ;;
    handheld)
        # The handheld build ends by itself; its clock runs twenty times faster.
        expected="opened 11025 4096"
        run_whole_demo 1000 speed=20
        ;;
    esac
    if [[ $spoil != handheld ]]; then
        start_demo "$work/run" LD_PRELOAD="$(preloads)"
        # The music is heard: the mixer fills a buffer that is not silence.
        until grep -q '^sound' "$work/audio"; do
            (($(latest_demo_time) < 30000)) || fail "no sound in the first 30 seconds of the demo"
            kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before a sound"
            sleep 0.05
        done
        end_with_escape
        expect_clean_exit
    fi
    [[ "$(grep -E '^(opened|refused)' "$work/audio")" == "$expected" ]] ||
        fail "audio opened as '$(grep -E '^(opened|refused)' "$work/audio")', not '$expected'"
    [[ -z "$(warnings)" ]] || fail "warnings: $(warnings)"
    echo "$spoil: ${expected//$'\n'/, }, no warning"
    ;;
same_as_capture)
    screen_shim=$(preloadable "$7") compare=$(realpath "$8")
    # 37 ms of demo time a frame: flip 300 is at 11537, inside the static while the second word
    # forms, and flip 450 at 17087, early in the dissolve. Each frame's noise depends on every
    # frame before it, and the music plays all along on its own thread.
    saved_flips=(300 450)
    export SCREEN_DUMP_DIR="$work/shown" SCREEN_DUMP_FLIPS="${saved_flips[*]}"
    SCREEN_DUMP_FLIPS=${SCREEN_DUMP_FLIPS// /,}
    mkdir -p "$work/shown" "$work/expected"
    more_preload=$screen_shim
    make_data
    start_x
    run_whole_demo 1000 advance=37
    ! compgen -G "$work/shown/*.error" >/dev/null || fail "screen not saved: $(cat "$work"/shown/*.error)"
    # The demo time of every frame up to the last saved one, from the clock readings (the first
    # reading is the clock base's, at demo time 400).
    base=$(((ticks[0] - 400) & 0xFFFFFFFF))
    times=()
    for ((i = 1; i <= ${saved_flips[-1]} + 1; i++)); do
        times+=($(((ticks[i] - base) & 0xFFFFFFFF)))
    done
    list=${times[*]}
    (cd "$work/run" && "$capture" --times "${list// /,}" --frames "$work/captured" >/dev/null) ||
        fail "the capture failed"
    for flip in "${saved_flips[@]}"; do
        [[ -f "$work/shown/flip$flip.png" ]] || fail "flip $flip was not saved"
        name=$(printf 't%06d.png' "${times[flip]}")
        mv "$work/shown/flip$flip.png" "$work/shown/$name"
        cp "$work/captured/$name" "$work/expected/$name" || fail "the capture has no $name"
    done
    "$compare" "$work/expected" "$work/shown" || fail "the demo's screen is not the capture's frame"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
