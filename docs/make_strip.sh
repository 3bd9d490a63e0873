#!/usr/bin/env bash
# Makes the README's picture, docs/strip.png: five moments of the demo side by side, each frame
# as zentrova-capture renders it (the whole demo at 25 frames a second, since a frame builds on
# those before it) at its own 320x240 pixels.
#   docs/make_strip.sh [CAPTURE]   (default build/release/zentrova-capture)
# The moments: the static with the first word, the title, the drops on the waterfall, the first
# credit, the end picture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
capture=$(realpath "${1:-$root/build/release/zentrova-capture}")
[[ -x "$capture" ]] || { echo "make_strip: no $capture: build it first" >&2; exit 1; }
# Each a frame time at 25 frames a second: 400 + a multiple of 40.
times=(10600 25000 34800 51000 68000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$root" && "$capture" --fps 25 --frames "$work/frames" >/dev/null)
inputs=()
for time in "${times[@]}"; do
    inputs+=(-i "$(printf '%s/frames/t%06d.png' "$work" "$time")")
done
# A palette of the frames' own colours keeps the file small; nothing is scaled or blurred.
ffmpeg -loglevel error -nostdin "${inputs[@]}" -filter_complex \
    "hstack=inputs=${#times[@]},split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=none" \
    -fflags +bitexact -frames:v 1 -y "$work/strip.png"
mv "$work/strip.png" "$root/docs/strip.png"
echo "wrote docs/strip.png ($(stat -c %s "$root/docs/strip.png") bytes)" >&2
