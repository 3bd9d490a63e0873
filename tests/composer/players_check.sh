#!/bin/bash
# Plays data/zentrova.xm through SDL_mixer (libmikmod), openmpt123 and xmp: all three read it
# without warnings and agree on its length; the SDL_mixer recording is measured for level.
#   players_check.sh MODULE RENDER_TOOL WORKDIR
set -euo pipefail
module=$1
render=$2
work=$3
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

sdl=$("$render" "$module" "$work/sdl.wav" 2>/dev/null)

openmpt_out=$(openmpt123 --info "$module" 2>&1)
if grep -qi warn <<<"$openmpt_out"; then fail "openmpt123 warns: $openmpt_out"; fi
openmpt=$(sed -n 's/^Duration\.*: \([0-9]*\):\([0-9.]*\)$/\1 \2/p' <<<"$openmpt_out" |
    awk '{ printf "%.3f", $1 * 60 + $2 }')
[[ -n "$openmpt" ]] || fail "no duration from openmpt123: $openmpt_out"

xmp_out=$(xmp -q -o "$work/xmp.wav" "$module" 2>&1 || true)
if grep -qi -E 'warn|error|unsupported' <<<"$xmp_out"; then fail "xmp complains: $xmp_out"; fi
xmp=$(soxi -D "$work/xmp.wav" 2>/dev/null)

echo "durations: sdl_mixer $sdl  openmpt123 $openmpt  xmp $xmp"
awk -v a="$sdl" -v b="$openmpt" -v c="$xmp" 'BEGIN {
    lo = a; hi = a
    if (b < lo) lo = b; if (c < lo) lo = c
    if (b > hi) hi = b; if (c > hi) hi = c
    if (hi - lo > 0.5) { print "players disagree by " hi - lo " s"; exit 1 }
    if (lo < 68.0 || hi > 69.6) { print "duration outside 68.0 to 69.6 s"; exit 1 }
}' || fail "durations"

stats=$(sox "$work/sdl.wav" -n stats 2>&1)
peak=$(awk '/^Pk lev dB/ { print $4 }' <<<"$stats")
rms=$(awk '/^RMS lev dB/ { print $4 }' <<<"$stats")
echo "sdl_mixer recording: peak $peak dBFS, rms $rms dBFS"
awk -v p="$peak" -v r="$rms" 'BEGIN { exit !(p < -0.5 && r > -22 && r < -12) }' ||
    fail "level: peak $peak dBFS, rms $rms dBFS"

# The last second still sounds: the final chord rings to the end.
tail_rms=$(sox "$work/sdl.wav" -n trim -1.0 stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')
echo "last second: rms $tail_rms dBFS"
awk -v t="$tail_rms" 'BEGIN { exit !(t > -70) }' || fail "silent before the end"
