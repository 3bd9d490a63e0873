#!/usr/bin/env bash
# How far apart a viewer sees and hears the demo: the demo plays under Xvfb with openbox, its
# sound goes into a PulseAudio null sink, and one ffmpeg process records the screen (x11grab)
# and the sink's monitor on one clock. The recording's pictures are matched to the capture's
# frames and its sound to the capture's WAV (bench/av_sync_match.py), and the offset printed for
# each picture event: when the sound of demo time T is heard minus when the picture of T is
# shown, positive when the sound is late. Then the same for mpv playing the capture's own video
# (audio as master, the sound server's delay accounted for), the reference the demo's figure is
# read against: the report ends with both, and the demo's offset less mpv's.
#   bench/av_sync.sh [OPTIONS] BUILD desktop [DEMO ARGS]
#   bench/av_sync.sh [OPTIONS] BUILD page|firefox URL
# BUILD holds zentrova and zentrova-capture (a Release build); run from the project root.
# --stall-sound pauses the sound server three times for 300 ms (15, 30 and 45 s in);
# --suspend-sink S suspends the null sink S seconds in, for good (the demo must still end);
# --sdl-audio plays the desktop demo through SDL_mixer on SDL's pulseaudio driver, not through
# the sound server itself; --load N keeps N busy processes beside it; --runs N plays it, and mpv,
# N times and prints the median of the runs' medians (runs of one build can differ by up to a
# frame, each steady in itself, and mpv's as much); --no-check skips mpv's reading; --keep DIR
# keeps the recordings and the WAV there. PulseAudio runs as this tool's own daemon, started and
# stopped here; nothing is left running. The scenes it matches and the screen's size are the
# demo's own, read from zentrova-capture --timeline.
set -Eeuo pipefail
stall=0 suspend="" sdl_audio=0 load=0 runs=1 check=1 keep=""
while [[ ${1:-} == --* ]]; do
    case $1 in
    --stall-sound) stall=1 ;;
    --suspend-sink)
        [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "av_sync.sh: --suspend-sink takes seconds" >&2; exit 2; }
        suspend=$2
        shift
        ;;
    --sdl-audio) sdl_audio=1 ;;
    --load) load=$2; shift ;;
    --runs)
        [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "av_sync.sh: --runs takes a count" >&2; exit 2; }
        runs=$2
        shift
        ;;
    --no-check) check=0 ;;
    --keep) keep=$(realpath "$2"); shift ;;
    *) echo "av_sync.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
(($# >= 2)) || { sed -n '2,/^set/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
build=$(realpath "$1")
mode=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}" ${wm_pid:-} ${xvfb_pid:-}; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [[ -n $keep ]]; then cp "$work"/*.mkv "$work"/*.wav "$keep"/ 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "av_sync.sh: $*" >&2; exit 1; }
trap 'fail "line $LINENO failed: $BASH_COMMAND"' ERR
source "$root/tests/support/x_server.sh"
source "$root/tests/support/sound_server.sh"

# The demo's screen and the scenes whose pictures follow the demo time alone, from the demo.
"$build/zentrova-capture" --timeline >"$work/timeline" || fail "zentrova-capture --timeline failed"
# The window of the layer named $1: its start and end.
window_of() {
    awk -v name="$1" '$1 == "layer" { n = $4; for (i = 5; i <= NF; i++) n = n " " $i
                                      if (n == name) { print $2, $3; found = 1 } }
                      END { exit !found }' "$work/timeline" || fail "no layer '$1' in the timeline"
}
read -r screen_width screen_height < <(awk '$1 == "screen" {print $2, $3}' "$work/timeline")

# Records the whole screen and the sink's monitor into $1, timestamps as grabbed. The recorder
# is the instrument: where it may, it runs before everything else (with --load, busy processes
# starved it and it missed most pictures), so what starves is only what is measured.
# It grabs 64 times a second, not 60: a browser shows its pictures on its own 60 Hz clock, and
# grabs at that rate would find every picture the same time after it appeared, a time that
# differs from run to run and can change within a run by up to a frame. At 64 the grabs sweep
# the whole of a frame four times a second, so that on average they come half a grab late.
start_recording() {
    local size priority=()
    size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
    if (($(nice -n -10 nice 2>/dev/null || echo 0) < $(nice))); then priority=(nice -n -10); fi
    recording=$1
    "${priority[@]}" ffmpeg -v error -nostdin -thread_queue_size 1024 -f x11grab -draw_mouse 0 -framerate 64 -video_size "$size" \
        -i "$DISPLAY" -thread_queue_size 1024 -f pulse -sample_rate 44100 -channels 2 -i sync.monitor -copyts \
        -c:v libx264 -preset ultrafast -qp 0 -c:a pcm_s16le -y "$1" 2>"$work/ffmpeg.log" &
    recorder_pid=$!
    pids+=("$recorder_pid")
    sleep 1
    kill -0 "$recorder_pid" 2>/dev/null || fail "the recorder did not start: $(tail -n3 "$work/ffmpeg.log")"
}
# ffmpeg ends with status 255 on the interrupt that stops it: its recording is what says it worked.
stop_recording() {
    kill -INT "$recorder_pid"
    wait "$recorder_pid" || true
    [[ -s $recording ]] || fail "the recorder made nothing: $(tail -n3 "$work/ffmpeg.log")"
}

# The sound server paused three times for 300 ms, as a starved sound server would be.
stall_sound() {
    sleep 15
    for _ in 1 2 3; do
        kill -STOP "$pulse_pid"
        sleep 0.3
        kill -CONT "$pulse_pid"
        sleep 14.7
    done
}

# The null sink suspended for good $1 seconds after the player started, as when another program
# takes the card; taken back when the player has ended.
suspend_sink_after() {
    sleep "$1"
    pactl suspend-sink sync 1
}

# Plays what is to be measured, under the recorder, until it ends; the command follows. Prints
# how long the player ran.
record() {
    local out=$1 started
    shift
    start_recording "$out"
    started=$EPOCHREALTIME
    "$@" &
    player_pid=$!
    pids+=("$player_pid")
    if ((stall)); then stall_sound & pids+=($!); fi
    if [[ -n $suspend ]]; then suspend_sink_after "$suspend" & pids+=($!); fi
    wait "$player_pid" || fail "the player failed: $*"
    played=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
    sleep 1
    # A suspended sink's monitor gives the recorder nothing, and it would wait for it for ever.
    pactl suspend-sink sync 0
    stop_recording
}

# A browser's stream plays in the sound server (its sound comes from a process of its own).
playing() {
    local inputs
    inputs=$(pactl list sink-inputs)
    grep -q 'application.process.binary = "\(chromium\|firefox\|firefox-esr\)"' <<<"$inputs"
}

page_command() {
    local browser=$1 url=$2 class window x y width height
    if [[ $browser == chromium ]]; then
        chromium --no-sandbox --no-first-run --disable-gpu --kiosk --window-position=0,0 \
            --window-size="$((screen_width * 3)),$((screen_height * 3))" \
            --autoplay-policy=no-user-gesture-required \
            --user-data-dir="$work/profile" "$url" >/dev/null 2>&1 &
        class=chromium
    else
        firefox --kiosk --profile "$work/profile" --no-remote "$url" >/dev/null 2>&1 &
        class=firefox
    fi
    local pid=$!
    pids+=("$pid")
    mkdir -p "$work/profile"
    # The page waits at its prompt, as for a visitor: a click in the middle of the browser's
    # window (where the prompt is) starts it once it has loaded; a key would need the window's
    # focus, which a kiosk window is not always given. Clicked until the page's sound plays,
    # each click given three seconds to start it (a second click would end the demo).
    # Searched again until found: a search that meets a window the browser is just closing (its
    # first, before the kiosk window) fails with BadWindow.
    window=""
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --class "$class" 2>/dev/null | head -n1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "no $browser window within a minute"
    for ((tries = 0; tries < 20; tries++)); do
        eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
        x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
        xdotool mousemove "$x" "$y" click 1 mousemove 0 0
        for _ in $(seq 30); do
            playing && break 2
            sleep 0.1
        done
    done
    playing || fail "the page did not start after $tries clicks at the middle of its window"
    # The page plays until its sound ends with the demo (80 s at most), then the browser is shut.
    for _ in $(seq 800); do
        playing || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
}

# The demo's full screen fills a screen three times its size: whole screen pixels are what the
# matcher looks for.
start_x "$((screen_width * 3))x$((screen_height * 3))"
start_window_manager
start_sound_server
pids+=("$pulse_pid")
if ((sdl_audio)); then export SDL_AUDIODRIVER=pulseaudio; else unset SDL_AUDIODRIVER; fi
for ((i = 0; i < load; i++)); do
    (while :; do :; done) &
    pids+=($!)
done

echo "making the capture's frames and sound..." >&2
# Every 4 ms through the scenes whose pictures follow the demo time alone: the tile swap, the
# frame lines with the credits, and the frame's collapse, the sweeps and the slide-in to the
# moment the end picture lands.
read -r swap_from swap_to < <(window_of "tile swap")
read -r lines_from lines_to < <(window_of "frame lines")
read -r collapse_from _ < <(window_of "frame collapse")
read -r _ lands < <(window_of "end slide-in")
times=$( { seq "$swap_from" 4 $((swap_to - 1)); seq "$lines_from" 4 $((lines_to - 1))
           seq "$collapse_from" 4 "$lands"; } | paste -sd,)
(cd "$root" && "$build/zentrova-capture" --times "$times" --frames "$work/frames" \
    --wav "$work/music.wav" >/dev/null) || fail "the capture failed"

# Matches recording $1 and prints its events' summary; its median goes into $2's name.
match() {
    /usr/bin/python3 "$root/bench/av_sync_match.py" --timeline "$work/timeline" "$1" \
        "$work/frames" "$work/music.wav" >"$1.events" || fail "the matcher failed on $1"
    grep -v '^event demo' "$1.events"
    [[ -n $keep ]] && cp "$1.events" "$keep/$(basename "$1").events.txt"
    printf -v "$2" '%s' "$(sed -n 's/^events [0-9]*: median \([^ ]*\) ms.*/\1/p' "$1.events")"
}

medians=()
for ((run = 1; run <= runs; run++)); do
    case $mode in
    desktop)
        record "$work/run$run.mkv" bash -c "cd '$root' && exec '$build/zentrova' $*"
        ;;
    page)
        record "$work/run$run.mkv" page_command chromium "$1"
        ;;
    firefox)
        command -v firefox >/dev/null || fail "firefox is not installed (Debian's firefox-esr)"
        record "$work/run$run.mkv" page_command firefox "$1"
        ;;
    *) fail "unknown mode $mode" ;;
    esac
    echo "== $mode $* (stall-sound $stall, suspend-sink ${suspend:-no}, sdl-audio $sdl_audio," \
        "load $load), run $run of $runs: played ${played} s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
    if [[ -n $suspend ]]; then
        # The sound stops for good: there is no offset past that, only the end's time.
        continue
    fi
    match "$work/run$run.mkv" median
    [[ -n $median ]] && medians+=("$median")
done
# The median of the numbers given, signed, to a tenth of a millisecond.
median_of() {
    printf '%s\n' "$@" | sort -g | awk '{ m[NR] = $1 }
        END { printf "%+.1f", NR % 2 ? m[(NR + 1) / 2] : (m[NR / 2] + m[NR / 2 + 1]) / 2 }'
}
demo_median=${medians[0]:-}
if ((runs > 1 && ${#medians[@]} > 0)); then
    demo_median=$(median_of "${medians[@]}")
    echo "over ${#medians[@]} of $runs runs: medians ${medians[*]} ms; their median $demo_median ms"
fi

if ((check)) && [[ -z $suspend ]]; then
    # At twice the screen's size in a window of its own size: the matcher finds the demo's picture
    # as a whole multiple of its pixels, which a full-screen player's scaling would not keep. As
    # H.264 (the MP4), whose chroma blocks are the picture's pixels at this size: mpv decoding the
    # lossless FFV1 of the MKV on a busy machine fell behind, by up to 0.9 s through the tile
    # swap at a load average of 5 to 7.
    (cd "$root" && "$build/zentrova-capture" --fps 60 --scale 2 --video "$work/capture.mp4" \
        >/dev/null) || fail "the capture's video failed"
    # mpv's own reading moves between runs as much as the demo's (by up to 30 ms on this project's
    # machine), so it is played as many times as the demo and its median read the same way.
    mpv_medians=()
    for ((run = 1; run <= runs; run++)); do
        record "$work/check$run.mkv" mpv --no-config --really-quiet --vo=x11 --hwdec=no \
            --ao=pulse --video-sync=audio --no-border --geometry=+80+60 --osd-level=0 --osc=no \
            --cursor-autohide=always --no-input-default-bindings --keep-open=no "$work/capture.mp4"
        echo "== check: mpv playing the capture's video (stall-sound $stall, load $load), run $run" \
            "of $runs: played ${played} s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
        match "$work/check$run.mkv" median
        if [[ -n $median ]]; then mpv_medians+=("$median"); fi
    done
    mpv_median=${mpv_medians[0]:-}
    if ((runs > 1 && ${#mpv_medians[@]} > 0)); then
        mpv_median=$(median_of "${mpv_medians[@]}")
        echo "mpv over ${#mpv_medians[@]} of $runs runs: medians ${mpv_medians[*]} ms; their" \
            "median $mpv_median ms"
    fi
    if [[ -n $demo_median && -n $mpv_median ]]; then
        echo "the demo $demo_median ms, mpv $mpv_median ms on the same setup:" \
            "the demo's offset less mpv's $(awk -v a="$demo_median" -v b="$mpv_median" 'BEGIN {printf "%+.1f", a - b}') ms"
    fi
fi
