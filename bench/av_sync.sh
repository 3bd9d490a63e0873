#!/usr/bin/env bash
# How far apart a viewer sees and hears the demo: the demo plays under Xvfb with openbox, its
# sound goes into a PulseAudio null sink, and one ffmpeg process records the screen (x11grab)
# and the sink's monitor on one clock. The recording's pictures are matched to the capture's
# frames and its sound to the capture's WAV (bench/av_sync_match.py), and the offset printed for
# each picture event: when the sound of demo time T is heard minus when the picture of T is
# shown, positive when the sound is late. Then the same for ffplay playing the capture's own
# video, which checks the method (its offset should be near 0).
#   bench/av_sync.sh [OPTIONS] BUILD desktop [DEMO ARGS]
#   bench/av_sync.sh [OPTIONS] BUILD page|firefox URL
# BUILD holds zentrova and zentrova-capture (a Release build); run from the project root.
# --stall-sound pauses the sound server three times for 300 ms (15, 30 and 45 s in);
# --load N keeps N busy processes beside it; --runs N plays it N times and prints the median of
# the runs' medians (runs of one build can differ by up to a frame, each steady in itself);
# --no-check skips the check of the method; --keep DIR keeps the recordings and the WAV there.
# PulseAudio runs as this tool's own daemon, started and stopped here; nothing is left running.
set -uo pipefail
stall=0 load=0 runs=1 check=1 keep=""
while [[ ${1:-} == --* ]]; do
    case $1 in
    --stall-sound) stall=1 ;;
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
    for pid in "${pids[@]}" ${demo_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
        kill -CONT "$pid" 2>/dev/null
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    [[ -n $keep ]] && cp "$work"/*.mkv "$work"/*.wav "$keep"/ 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "av_sync.sh: $*" >&2; exit 1; }
source "$root/tests/support/x_server.sh"

# PulseAudio as a user daemon of this run only, with a null sink as the default output.
start_sound_server() {
    export PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse" HOME="$work"
    export PULSE_SERVER="unix:$work/pulse/native"
    mkdir -p "$work/pulse"
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
        --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
        --load="module-null-sink sink_name=sync rate=44100" \
        --load="module-always-sink" 2>"$work/pulse.log" &
    pulse_pid=$!
    pids+=("$pulse_pid")
    for _ in $(seq 200); do
        pactl info >/dev/null 2>&1 && break
        kill -0 "$pulse_pid" 2>/dev/null || fail "PulseAudio did not start: $(tail -n3 "$work/pulse.log")"
        sleep 0.05
    done
    pactl set-default-sink sync || fail "no null sink"
    export SDL_AUDIODRIVER=pulseaudio
}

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
    (($(nice -n -10 nice 2>/dev/null) < $(nice))) && priority=(nice -n -10)
    "${priority[@]}" ffmpeg -v error -nostdin -thread_queue_size 1024 -f x11grab -draw_mouse 0 -framerate 64 -video_size "$size" \
        -i "$DISPLAY" -thread_queue_size 1024 -f pulse -sample_rate 44100 -channels 2 -i sync.monitor -copyts \
        -c:v libx264 -preset ultrafast -qp 0 -c:a pcm_s16le -y "$1" 2>"$work/ffmpeg.log" &
    recorder_pid=$!
    pids+=("$recorder_pid")
    sleep 1
}
stop_recording() {
    kill -INT "$recorder_pid"
    wait "$recorder_pid"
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

# Plays what is to be measured, under the recorder, until it ends; the command follows.
record() {
    local out=$1
    shift
    start_recording "$out"
    "$@" &
    player_pid=$!
    pids+=("$player_pid")
    ((stall)) && { stall_sound & pids+=($!); }
    wait "$player_pid"
    sleep 1
    stop_recording
}

page_command() {
    local browser=$1 url=$2
    if [[ $browser == chromium ]]; then
        chromium --no-sandbox --no-first-run --disable-gpu --kiosk --window-position=0,0 \
            --window-size=960,720 --autoplay-policy=no-user-gesture-required \
            --user-data-dir="$work/profile" "$url" >/dev/null 2>&1 &
    else
        firefox --kiosk --profile "$work/profile" --no-remote "$url" >/dev/null 2>&1 &
    fi
    local pid=$!
    pids+=("$pid")
    mkdir -p "$work/profile"
    # The page waits at its prompt, as for a visitor: a click on it starts it once it has loaded
    # (a key would need the window's focus, which a kiosk window is not always given).
    sleep 10
    xdotool mousemove 480 340 click 1 mousemove 0 0
    sleep 75
    kill "$pid" 2>/dev/null
}

# The demo's full screen fills a 960x720 screen at three times its size: whole screen pixels are
# what the matcher looks for.
start_x 960x720
start_window_manager
start_sound_server
for ((i = 0; i < load; i++)); do
    (while :; do :; done) &
    pids+=($!)
done

echo "making the capture's frames and sound..." >&2
# Every 4 ms through the scenes whose pictures follow the demo time alone: the tile swap, the
# frame lines with the credits, the collapse, the sweeps and the slide-in.
times=$( { seq 30600 4 34396; seq 45900 4 60756; seq 60760 4 65832; } | paste -sd,)
(cd "$root" && "$build/zentrova-capture" --times "$times" --frames "$work/frames" \
    --wav "$work/music.wav" >/dev/null) || fail "the capture failed"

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
    echo "== $mode $* (stall-sound $stall, load $load), run $run of $runs:" \
        "load average $(cut -d' ' -f1-3 /proc/loadavg)"
    /usr/bin/python3 "$root/bench/av_sync_match.py" "$work/run$run.mkv" "$work/frames" \
        "$work/music.wav" | tee "$work/events$run" | grep -v '^event demo'
    [[ -n $keep ]] && cp "$work/events$run" "$keep/events$run.txt"
    median=$(sed -n 's/^events [0-9]*: median \([^ ]*\) ms.*/\1/p' "$work/events$run")
    [[ -n $median ]] && medians+=("$median")
done
if ((runs > 1 && ${#medians[@]} > 0)); then
    printf '%s\n' "${medians[@]}" | sort -g | awk -v runs="$runs" '
        { m[NR] = $1; all = all " " $1 }
        END { mid = NR % 2 ? m[(NR + 1) / 2] : (m[NR / 2] + m[NR / 2 + 1]) / 2
              printf "over %d of %d runs: medians%s ms; their median %+.1f ms\n", NR, runs, all, mid }'
fi

if ((check)); then
    # At twice the screen's size in a window of its own size: the matcher finds the demo's picture
    # as a whole multiple of its pixels, which a full-screen player's scaling would not keep.
    (cd "$root" && "$build/zentrova-capture" --fps 60 --scale 2 --video "$work/capture.mkv" \
        >/dev/null) ||
        fail "the capture's video failed"
    record "$work/check.mkv" ffplay -v error -autoexit -noborder -left 80 -top 60 "$work/capture.mkv"
    echo "== check: ffplay playing the capture's video: load average $(cut -d' ' -f1-3 /proc/loadavg)"
    /usr/bin/python3 "$root/bench/av_sync_match.py" "$work/check.mkv" "$work/frames" "$work/music.wav" |
        grep -v '^event demo'
fi
