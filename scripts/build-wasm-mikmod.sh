#!/usr/bin/env bash
# Builds libmikmod for the web page from Debian's source package, once: the result is kept in
# build/wasm-mikmod/ and reused while the source package's version stays the same. Prints the
# install prefix. Needs emscripten (scripts/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build/wasm-mikmod
prefix=$root/install
mkdir -p "$root"

# Debian's archive as a source list of our own, so the machine's apt setup stays untouched.
apt_options=(-o Dir::Etc::SourceList="$root/sources.list" -o Dir::Etc::SourceParts=-
    -o Dir::State::Lists="$root/lists" -o Dir::Cache="$root/cache")
if [[ ! -f "$prefix/lib/libmikmod.a" ]]; then
    echo "Building libmikmod for the page (once)" >&2
    mkdir -p "$root/lists/partial" "$root/cache/archives/partial"
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$root/sources.list"
    apt-get "${apt_options[@]}" update -q >&2
    rm -rf "$root/source" "$root/build"
    (cd "$root" && apt-get "${apt_options[@]}" source --download-only libmikmod >&2)
    dpkg-source -x "$root"/libmikmod_*.dsc "$root/source" >&2
    # The 32-bit mixer (wasm's, the handheld's) interpolates a 16-bit sample by a 28-bit
    # fraction in 32-bit ints; the product overflows, which C leaves undefined, so the sound it
    # makes depends on the compiler. Those products are taken in 64 bits, as the 64-bit mixer of
    # the desktop takes them, and the page plays the desktop's samples.
    mixer=$root/source/playercode/virtch2.c
    sed -i -e 's/(SLONG)srce\[/(SLONGLONG)srce[/g' \
        -e 's/(SLONG)(srce\[i\]\*(FRACMASK+1L-f))/((SLONGLONG)srce[i]*(FRACMASK+1L-f))/g' "$mixer"
    ! grep -q "(SLONG)srce\|(SLONG)(srce" "$mixer"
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
fi
echo "$prefix"
