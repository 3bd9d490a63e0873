#!/usr/bin/env bash
# Runs a cross-built tree under qemu-user and checks it against the native build:
#   cross_check.sh MODE TREE EMULATOR SYSROOT ARCHIVE NATIVE_CAPTURE COMPARE_FRAMES WAV_EXTRA_JUMPS
# EMULATOR is the qemu-user program (qemu-arm, qemu-aarch64), ARCHIVE the tree's release
# archive (- for a build that is not released). Modes: table, whole_capture, data_reproduced,
# music, release_run, demo_run. Run from the project root.
set -euo pipefail
mode=$1 tree=$2 emulator=$3 sysroot=$4 archive=$5 native_capture=$6 compare_frames=$7
wav_extra_jumps=$8
qemu=("$emulator" -L "$sysroot")
source "$(dirname "$0")/../support/test_script.sh"

case $mode in
table)
    "${qemu[@]}" "$tree/zentrova-capture" --table >"$work/cross.txt"
    "$native_capture" --table >"$work/native.txt"
    cmp "$work/cross.txt" "$work/native.txt"
    echo "block table: the same on both"
    ;;
whole_capture)
    # The whole demo at 30 fps: every frame, with the static's noise, pixel for pixel.
    "${qemu[@]}" "$tree/zentrova-capture" --fps 30 --frames "$work/cross"
    "$native_capture" --fps 30 --frames "$work/native"
    "$compare_frames" "$work/native" "$work/cross"
    ;;
data_reproduced)
    # Every file of data/ made byte for byte, and nothing made that data/ lacks.
    mkdir "$work/made"
    "${qemu[@]}" "$tree/zentrova-picturegen" "$work/made"
    modules=(data/*.xm)
    "${qemu[@]}" "$tree/zentrova-composer" "$work/made/$(basename "${modules[0]}")"
    diff -r data "$work/made"
    echo "data/: all $(find data -type f | wc -l) files made byte for byte by the cross-built tools"
    ;;
music)
    # The cross-built mixer (32-bit on armel) must not click where the native one does not: no
    # sample-to-sample jump more than 64 (-54 dBFS) beyond the native render's at the same place.
    "${qemu[@]}" "$tree/zentrova-capture" --wav "$work/cross.wav"
    "$native_capture" --wav "$work/native.wav"
    "$wav_extra_jumps" "$work/cross.wav" "$work/native.wav" 64
    ;;
release_run | demo_run)
    if [[ $mode == release_run ]]; then
        # Unpacked away from the source tree and run with nothing but the C library besides
        # what the archive brings.
        mkdir "$work/unpacked"
        tar -xzf "$archive" -C "$work/unpacked"
        folders=("$work"/unpacked/*)
        [[ ${#folders[@]} -eq 1 ]] ||
            { echo "the archive holds ${#folders[@]} entries at its top, not one folder"; exit 1; }
        where=/
        run=(env ZENTROVA_EMULATOR="$emulator -L '${sysroot//\'/\'\\\'\'}-libc'"
            "${folders[0]}/zentrova.sh")
    else
        # A build that is not released, the console's SDL port: its demo from the tree, on the
        # sysroot's libraries, from the project root, whose data/ it reads as the console's
        # launcher has it.
        where=$PWD
        run=("${qemu[@]}" "$tree/zentrova")
    fi
    # Through the whole demo: it ends by itself, and where it then hands off to the device's
    # menu that fails here (this machine has none), which leaves status 0. SDL's disk audio
    # driver records what the music played.
    status=0
    (cd "$where" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
        "${run[@]}" >"$work/out.txt" 2>&1) || status=$?
    cat "$work/out.txt"
    [[ $status -eq 0 ]] || { echo "the demo ended with status $status"; exit 1; }
    if grep -q "zentrova:" "$work/out.txt"; then
        echo "the demo warned about something missing"
        exit 1
    fi
    sound_bytes=$(tr -d '\0' <"$work/sound.raw" | wc -c)
    [[ $sound_bytes -gt 0 ]] || { echo "the device heard only silence"; exit 1; }
    echo "$mode: the whole demo ran with status 0, the music heard"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
