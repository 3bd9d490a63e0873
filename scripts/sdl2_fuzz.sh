#!/usr/bin/env bash
# Builds SDL 2 from Debian's source package, unchanged, for the fuzz targets (scripts/fuzz_build.sh)
# with their instrumentation (libFuzzer's coverage and AddressSanitizer), once: the result is kept
# in build/fuzz-sdl2/install and reused until this script changes. Prints the install prefix.
# It decodes the pictures: the demo's SDL 1.2 calls go to sdl12-compat, which opens SDL 2 by its
# soname at run time and hands SDL_LoadBMP_RW and the copies between surfaces to it. The picture
# target's run path names this build, so sdl12-compat opens it (the system's sdl12-compat is
# kept: it only passes the calls, the stream and the surfaces across).
# Shared, as sdl12-compat needs it; no video, audio or input backend beyond the dummy ones.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
root=$PWD/build/fuzz-sdl2
prefix=$root/install
library=$prefix/lib/libSDL2-2.0.so.0
mkdir -p "$root"

stamp=$(sha256sum <"$script" | cut -d" " -f1)
if [[ ! -f "$library" || $(cat "$root/stamp" 2>/dev/null) != "$stamp" ]]; then
    echo "Building SDL 2 for the fuzz targets (once)" >&2
    rm -rf "$root/build" "$prefix"
    scripts/debian_source.sh libsdl2 "$root"
    options=(-S "$root/source" -B "$root/build" -DCMAKE_BUILD_TYPE=None
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
        -DSDL_RPATH=OFF -DSDL_WERROR=OFF
        # The library's AddressSanitizer calls are the program's: it is linked without them.
        -DHAVE_NO_UNDEFINED=OFF)
    for option in ALSA JACK ESD PIPEWIRE PULSEAUDIO ARTS NAS SNDIO OSS FUSIONSOUND DISKAUDIO \
        LIBSAMPLERATE X11 WAYLAND KMSDRM RPI VIVANTE DIRECTFB OFFSCREEN OPENGL OPENGLES VULKAN \
        DBUS IBUS HIDAPI JOYSTICK HAPTIC SENSOR; do
        options+=("-DSDL_$option=OFF")
    done
    # UBSan stays out of the library, as out of libmikmod: the project's own code is under it.
    CC=clang CFLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link" \
        cmake "${options[@]}" >&2
    cmake --build "$root/build" -j"$(nproc)" >&2
    cmake --install "$root/build" >&2
    [[ -f "$library" ]] || { echo "sdl2_fuzz.sh: no $library after the build" >&2; exit 1; }
    echo "$stamp" >"$root/stamp"
fi
echo "$prefix"
