#!/usr/bin/env bash
# Builds libmikmod for the web page from Debian's source package, unchanged, once: the result is
# kept in build/wasm-mikmod/ and reused until this script changes. Prints the install prefix.
# Needs emscripten (scripts/setup.sh installs it).
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
root=$PWD/build/wasm-mikmod
prefix=$root/install
mkdir -p "$root"

stamp=$(sha256sum "$script" | cut -d" " -f1)
if [[ ! -f "$prefix/lib/libmikmod.a" || $(cat "$root/stamp" 2>/dev/null) != "$stamp" ]]; then
    echo "Building libmikmod for the page (once)" >&2
    rm -rf "$root/build"
    scripts/mikmod_source.sh "$root"
    export NODE_PATH=/usr/share/nodejs
    drivers_off=()
    for driver in ALSA OSS PULSE SNDIO ESD NAS AF STDOUT PIPE AIFF WAV RAW OPENAL SDL; do
        drivers_off+=(-DENABLE_"$driver"=0)
    done
    emcmake cmake -S "$root/source" -B "$root/build" -DCMAKE_BUILD_TYPE=Release \
        -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DENABLE_THREADS=0 -DENABLE_DL=0 -DENABLE_SIMD=0 \
        "${drivers_off[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" >&2
    cmake --build "$root/build" -j"$(nproc)" --target mikmod-static >&2
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$root/build/libmikmod.a" "$prefix/lib/"
    cp "$root/source/include/mikmod.h" "$prefix/include/"
    echo "$stamp" >"$root/stamp"
fi
echo "$prefix"
