#!/usr/bin/env bash
# Packs the armel demo for a 32-bit ARM Linux device that has only a C library:
#   scripts/armel_release.sh [ARMEL_BUILD_DIR] [SYSROOT]   (default build/armel, build/armel-sysroot)
# Writes ARMEL_BUILD_DIR/zentrova-armel-linux.tar.gz, holding zentrova-armel/ with the demo, data/,
# lib/ (every shared library it needs outside the C library, found through the demo's $ORIGIN
# run path) and zentrova.sh, the launcher.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/armel}")
sysroot=$(realpath "${2:-$root/build/armel-sysroot}")
libc_only="$sysroot-libc"
demo="$build/zentrova"
[[ -x "$demo" ]] || { echo "build the armel demo first: scripts/armel_build.sh" >&2; exit 1; }
[[ -d "$libc_only" ]] || { echo "no $libc_only: run scripts/armel_sysroot.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/zentrova-armel"
mkdir -p "$stage/lib"
cp "$demo" "$stage/zentrova"
cp -r "$root/data" "$stage/data"

lib_dirs=("$sysroot/lib/arm-linux-gnueabi" "$sysroot/usr/lib/arm-linux-gnueabi"
    "$sysroot/usr/lib/arm-linux-gnueabi/pulseaudio")
needed() { arm-linux-gnueabi-readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
# Copies a library and, in turn, what it needs, unless the C library provides it.
bundle() {
    local name=$1 dir
    [[ -e "$stage/lib/$name" || -e "$libc_only/lib/arm-linux-gnueabi/$name" ]] && return 0
    for dir in "${lib_dirs[@]}"; do
        if [[ -e "$dir/$name" ]]; then
            cp -L "$dir/$name" "$stage/lib/$name"
            # A library's own run path into the system (PulseAudio's) would hide lib/.
            if [[ -n "$(patchelf --print-rpath "$stage/lib/$name")" ]]; then
                patchelf --set-rpath '$ORIGIN' "$stage/lib/$name"
            fi
            local dep
            for dep in $(needed "$stage/lib/$name"); do
                bundle "$dep"
            done
            return 0
        fi
    done
    echo "armel_release: $name is not in the sysroot" >&2
    exit 1
}
for dep in $(needed "$demo"); do
    bundle "$dep"
done
# sdl12-compat opens SDL 2 itself at start-up, by name.
bundle libSDL2-2.0.so.0
# DT_RPATH rather than DT_RUNPATH: it also covers the libraries' own loads, SDL 2's included.
patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$stage/zentrova"

cp "$root/scripts/release_launcher.sh" "$stage/zentrova.sh"
chmod +x "$stage/zentrova.sh"

archive="$build/zentrova-armel-linux.tar.gz"
tar -czf "$archive.partial" -C "$work" zentrova-armel
mv "$archive.partial" "$archive"
echo "wrote $archive ($(du -h "$archive" | cut -f1), $(ls "$stage/lib" | wc -l) libraries)" >&2
