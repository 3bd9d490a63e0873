#!/usr/bin/env bash
# Builds the fuzz targets in build/fuzz (the fuzz preset): first libmikmod from Debian's source
# with the same instrumentation (libFuzzer's coverage and AddressSanitizer), once, kept in
# build/fuzz-mikmod/ and reused until this script changes.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
scripts/setup.sh scripts/packages-fuzz.txt
root=$PWD/build/fuzz-mikmod
prefix=$root/install
stamp=$(sha256sum "$script" | cut -d" " -f1)
if [[ ! -f "$prefix/lib/libmikmod.a" || $(cat "$root/stamp" 2>/dev/null) != "$stamp" ]]; then
    echo "Building libmikmod for the fuzz targets (once)" >&2
    rm -rf "$root/build"
    scripts/mikmod_source.sh "$root"
    drivers_off=()
    for driver in ALSA OSS PULSE SNDIO ESD NAS AF STDOUT PIPE AIFF WAV RAW OPENAL SDL; do
        drivers_off+=(-DENABLE_"$driver"=0)
    done
    # UBSan stays out of the library: it widens 8-bit samples and scales envelope points by
    # shifting negative values left, by design, and every module with such a sample would stop
    # the run there. The project's own code is under UBSan.
    flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link"
    CC=clang CFLAGS="$flags" cmake -S "$root/source" -B "$root/build" -DCMAKE_BUILD_TYPE=None \
        -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DENABLE_THREADS=0 -DENABLE_DL=0 -DENABLE_SIMD=0 \
        "${drivers_off[@]}" >&2
    cmake --build "$root/build" -j"$(nproc)" --target mikmod-static >&2
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$root/build/libmikmod.a" "$prefix/lib/"
    cp "$root/source/include/mikmod.h" "$prefix/include/"
    echo "$stamp" >"$root/stamp"
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
