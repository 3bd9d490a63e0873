#!/usr/bin/env bash
# Runs the armel build under qemu-arm and checks it against the native build:
#   armel_check.sh MODE ARMEL_BUILD SYSROOT NATIVE_CAPTURE COMPARE_FRAMES WAV_EXTRA_JUMPS
# Modes: table, whole_capture, data_reproduced, music, release_run. Run from the project root.
set -euo pipefail
mode=$1 armel=$2 sysroot=$3 native_capture=$4 compare_frames=$5 wav_extra_jumps=$6
qemu=(qemu-arm -L "$sysroot")
source "$(dirname "$0")/../support/test_script.sh"

case $mode in
table)
    "${qemu[@]}" "$armel/zentrova-capture" --table >"$work/armel.txt"
    "$native_capture" --table >"$work/native.txt"
    cmp "$work/armel.txt" "$work/native.txt"
    echo "block table: the same on both"
    ;;
whole_capture)
    # The whole demo at 30 fps: every frame, with the static's noise, pixel for pixel.
    "${qemu[@]}" "$armel/zentrova-capture" --fps 30 --frames "$work/armel"
    "$native_capture" --fps 30 --frames "$work/native"
    "$compare_frames" "$work/native" "$work/armel"
    ;;
data_reproduced)
    mkdir "$work/pictures"
    "${qemu[@]}" "$armel/zentrova-picturegen" "$work/pictures"
    "${qemu[@]}" "$armel/zentrova-composer" "$work/zentrova.xm"
    count=0
    for file in data/*; do
        made="$work/pictures/$(basename "$file")"
        [[ "$file" == *.xm ]] && made="$work/zentrova.xm"
        cmp "$file" "$made"
        count=$((count + 1))
    done
    [[ $count -eq 9 ]] || { echo "expected 9 files in data/, found $count"; exit 1; }
    echo "data/: all $count files made byte for byte by the armel tools"
    ;;
music)
    # The 32-bit mixer must not click where the 64-bit one does not: no sample-to-sample jump
    # more than 64 (-54 dBFS) beyond the 64-bit render's at the same place.
    "${qemu[@]}" "$armel/zentrova-capture" --wav "$work/armel.wav"
    "$native_capture" --wav "$work/native.wav"
    "$wav_extra_jumps" "$work/armel.wav" "$work/native.wav" 64
    ;;
release_run)
    # Unpacked away from the source tree and run with nothing but the C library besides what
    # the archive brings, through the whole demo: it ends by itself and the hand-off to the
    # device's menu fails here, which leaves status 0.
    tar -xzf "$armel/zentrova-armel-linux.tar.gz" -C "$work"
    # SDL's disk audio driver records what the music played.
    status=0
    (cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
        ZENTROVA_EMULATOR="qemu-arm -L '${sysroot//\'/\'\\\'\'}-libc'" \
        "$work/zentrova-armel/zentrova.sh" >"$work/out.txt" 2>&1) || status=$?
    cat "$work/out.txt"
    [[ $status -eq 0 ]] || { echo "the demo ended with status $status"; exit 1; }
    if grep -q "zentrova:" "$work/out.txt"; then
        echo "the demo warned about something missing"
        exit 1
    fi
    sound_bytes=$(tr -d '\0' <"$work/sound.raw" | wc -c)
    [[ $sound_bytes -gt 0 ]] || { echo "the device heard only silence"; exit 1; }
    echo "release archive: the whole demo ran from $work with status 0, the music heard"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
