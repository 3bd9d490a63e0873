#!/usr/bin/env bash
# Builds libmikmod from Debian's source package, unchanged, for a build the system's library
# does not serve, once: the result is kept and reused until this script (or the machine's
# toolchain file) changes. Prints the install prefix.
#   scripts/mikmod.sh web     for the web page, with emscripten (scripts/setup.sh installs it),
#                             in build/web-mikmod/install
#   scripts/mikmod.sh gp2x    for the GP2X console, with cmake/gp2x-toolchain.cmake (newlib),
#                             in build/gp2x-mikmod/install
#   scripts/mikmod.sh portmaster-ARCH   for the PortMaster port on ARCH (arm64, armhf), with
#                             cmake/portmaster-toolchain.cmake (clang against Debian 11), in
#                             build/portmaster-ARCH-mikmod/install
#   scripts/mikmod.sh fuzz    for the fuzz targets (scripts/fuzz_build.sh), with clang and their
#                             instrumentation (libFuzzer's coverage and AddressSanitizer), in
#                             build/fuzz-mikmod/install
# All are built the same way: static, no threads, no dynamic loading, no SIMD, no output driver
# (the demo takes the samples from the player itself).
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
target=${1:-}
case $target in
web) root=$PWD/build/web-mikmod ;;
gp2x) root=$PWD/build/gp2x-mikmod toolchain=$PWD/cmake/gp2x-toolchain.cmake ;;
fuzz) root=$PWD/build/fuzz-mikmod ;;
portmaster-arm64 | portmaster-armhf)
    root=$PWD/build/$target-mikmod toolchain=$PWD/cmake/portmaster-toolchain.cmake
    ;;
*)
    echo "usage: mikmod.sh web|gp2x|portmaster-arm64|portmaster-armhf|fuzz" >&2
    exit 2
    ;;
esac
prefix=$root/install
mkdir -p "$root"

stamp=$(cat "$script" ${toolchain:+"$toolchain"} | sha256sum | cut -d" " -f1)
if [[ ! -f "$prefix/lib/libmikmod.a" || $(cat "$root/stamp" 2>/dev/null) != "$stamp" ]]; then
    echo "Building libmikmod for $target (once)" >&2
    rm -rf "$root/build"
    scripts/debian_source.sh libmikmod "$root"
    options=(-S "$root/source" -B "$root/build"
        -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DENABLE_THREADS=0 -DENABLE_DL=0 -DENABLE_SIMD=0
        -DCMAKE_INSTALL_PREFIX="$prefix")
    for driver in ALSA OSS PULSE SNDIO ESD NAS AF STDOUT PIPE AIFF WAV RAW OPENAL SDL; do
        options+=(-DENABLE_"$driver"=0)
    done
    case $target in
    web)
        export NODE_PATH=/usr/share/nodejs
        emcmake cmake "${options[@]}" -DCMAKE_BUILD_TYPE=Release >&2
        ;;
    gp2x)
        cmake "${options[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" >&2
        ;;
    portmaster-*)
        cmake "${options[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DZENTROVA_ARCH="${target#portmaster-}" >&2
        ;;
    fuzz)
        # UBSan stays out of the library: it widens 8-bit samples and scales envelope points by
        # shifting negative values left, by design, and every module with such a sample would
        # stop the run there. The project's own code is under UBSan.
        CC=clang CFLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link" \
            cmake "${options[@]}" -DCMAKE_BUILD_TYPE=None >&2
        ;;
    esac
    cmake --build "$root/build" -j"$(nproc)" --target mikmod-static >&2
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$root/build/libmikmod.a" "$prefix/lib/"
    cp "$root/source/include/mikmod.h" "$prefix/include/"
    echo "$stamp" >"$root/stamp"
fi
echo "$prefix"
