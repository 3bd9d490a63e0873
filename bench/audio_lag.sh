#!/usr/bin/env bash
# How late the music reaches the audio device after the demo's clock has started: from the
# return of Mix_PlayMusic (the clock base is taken right after) to the first buffer the mixer
# fills with sound, as the audio shim on SDL's audio callback logs them. SDL's dummy driver
# stands in for a sound card: it asks for a buffer whenever a real one would, but adds no
# buffering of its own.
#   bench/audio_lag.sh DEMO AUDIO_SHIM [RUNS]
# Run from the project root, where data/ is.
set -uo pipefail
demo=$(realpath "$1")
runs=${3:-10}
source "$(dirname "$0")/../tests/support/test_script.sh"
audio_shim=$(preloadable "$2")
source "$root/tests/support/x_server.sh"

start_x
lags=()
for ((run = 0; run < runs; run++)); do
    (cd "$root" && SDL_AUDIODRIVER=dummy LD_PRELOAD="$audio_shim" AUDIO_SHIM_LOG="$work/audio" \
        exec "$demo") 2>/dev/null &
    demo_pid=$!
    until grep -qs '^sound' "$work/audio"; do sleep 0.05; done
    kill -KILL "$demo_pid"
    wait "$demo_pid" 2>/dev/null
    format=$(awk '/^opened/ {print $2 " Hz, " $3 " samples"}' "$work/audio")
    lags+=($(awk '/^music/ {m = $2} /^sound/ {s = $2} END {printf "%d", (s - m) / 1000}' "$work/audio"))
    rm -f "$work/audio"
done
sorted=$(printf '%s\n' "${lags[@]}" | sort -n | tr '\n' ' ')
mean=$(printf '%s\n' "${lags[@]}" | awk '{t += $1} END {printf "%d", t / NR}')
echo "$format: music to first sound $sorted ms (mean $mean ms over $runs runs)"
