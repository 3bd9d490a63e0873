#!/usr/bin/env bash
# Times the whole-demo captures and reports peak memory, with /usr/bin/time -v:
#   - zentrova-capture to PNG frames at 60 fps, and to MP4 (wall time, peak memory, output size);
#   - the demo itself under a private X server with the dummy audio driver, run for SECONDS
#     (default 25: through the static and the dissolve) and ended with Escape.
# Run after building the release tree:
#   bench/capture_and_memory.sh [BUILD_DIR] [SECONDS]   (default build dir: build/release)
# The MP4's peak memory is ffmpeg's (time reports the largest of the process and its children).
set -euo pipefail
source "$(dirname "$0")/../tests/support/test_script.sh"
build=$(realpath "${1:-$root/build/release}")
seconds=${2:-25}
demo="$build/zentrova"
for tool in "$demo" "$build/zentrova-capture"; do
    [[ -x "$tool" ]] || fail "build $(basename "$tool") first: cmake --build $build --target $(basename "$tool")"
done
for program in /usr/bin/time Xvfb xdotool; do
    command -v "$program" >/dev/null || fail "$program is missing (Debian packages time, xvfb, xdotool)"
done

# "wall s  peak MB" from a /usr/bin/time -v report (MB of 10^6 bytes, as the capture's summary).
time_figures() {
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = t[n] + (n > 1 ? 60 * t[n - 1] : 0) }
        /Maximum resident set size/ { kb = $2 }
        END { printf "%8.1f s %9.1f MB", s, kb * 1024 / 1e6 }' "$1"
}
megabytes() { awk '{ printf "%.1f", $1 / 1e6 }' <<<"$1"; }

printf '%-30s %10s %12s %12s\n' "run" "wall" "peak memory" "output"
cd "$root"
/usr/bin/time -v -o "$work/png.time" "$build/zentrova-capture" --fps 60 --frames "$work/frames" 2>/dev/null
printf '%-30s %s %9s MB\n' "capture, PNG frames at 60 fps" "$(time_figures "$work/png.time")" \
    "$(megabytes "$(du -sb "$work/frames" | cut -f1)")"
rm -rf "$work/frames"
/usr/bin/time -v -o "$work/mp4.time" "$build/zentrova-capture" --fps 60 --video "$work/demo.mp4" 2>/dev/null
printf '%-30s %s %9s MB\n' "capture, MP4 at 60 fps" "$(time_figures "$work/mp4.time")" \
    "$(megabytes "$(stat -c %s "$work/demo.mp4")")"

export SDL_AUDIODRIVER=dummy
source "$root/tests/support/x_server.sh"
start_x
/usr/bin/time -v -o "$work/demo.time" "$demo" 2>/dev/null &
demo_pid=$!
sleep "$seconds"
xdotool key Escape
wait "$demo_pid" || true
demo_pid=""
printf '%-30s %s\n' "demo, first $seconds s" "$(time_figures "$work/demo.time")"
