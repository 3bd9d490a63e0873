#!/usr/bin/env bash
# Packs the release archive of one architecture of scripts/architectures.txt, building what it
# needs first (scripts/arch_build.sh):
#   scripts/bundle.sh ARCH DIST_DIR
# (a machine on a bare runtime, the GP2X, has its own: scripts/bundle_console.sh)
# writes DIST_DIR/zentrova-VERSION-linux-NAME.tar.gz (VERSION is CMake's, NAME the list's), one
# folder of the same name holding the demo, zentrova-capture, data/, lib/ (every shared library
# they need that the C library does not give, found through their $ORIGIN run path, and in
# lib/copyright/ their packages' copyright files),
# zentrova.sh (the launcher), LICENSE and README.txt.
#
# The same commit packs to the same bytes in any folder, at any time, under any umask: every
# time in the archive is SOURCE_DATE_EPOCH (the last commit's date unless set), names are
# sorted, owners and modes fixed, gzip keeps no name or time, and the programs are built with
# no folder of this machine in them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { echo "usage: bundle.sh ARCH DIST_DIR" >&2; exit 2; }
arch=$1
dist=$(realpath -m "$2")
eval "$("$root/scripts/arch_info.sh" "$arch")"
export LC_ALL=C
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) ||
        { echo "bundle: $root is not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

if ((arch_bare)); then
    # A console's own archive, a zip of one folder to copy to its SD card.
    exec "$root/scripts/bundle_console.sh" "$arch" "$dist"
fi

"$root/scripts/arch_build.sh" "$arch" zentrova zentrova-capture
tree="$root/build/$arch"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
# "PACKAGE: PATH" lines in, the package of the first path in this architecture's library
# folders out (a cross compiler's package has a libstdc++.so.6 of its own elsewhere).
first_package() {
    awk -F': ' -v folder="/$arch_multiarch/" 'index($2, folder) { sub(/[:,].*/, "", $1); print $1; exit }'
}
if ((arch_native)); then
    sysroot=/
    # The C library's own files, as this machine's package lists them.
    libc_files() { dpkg -L "libc6:$arch"; }
    # The package that brought a library of this name.
    package_of() { dpkg-query --search "*/$1" 2>/dev/null | first_package; }
else
    sysroot="$root/build/$arch-sysroot"
    libc_files() { find "$sysroot-libc"; }
    package_of() {
        awk -F': ' -v name="/$1" 'substr($2, length($2) - length(name) + 1) == name' \
            "$sysroot/.zentrova-files" | first_package
    }
fi

# How to run it, as the archive's README.txt says it.
readme() {
    echo "Zentrova $version for Linux on $arch_archive_name: a self-running 70-second"
    echo "audio-visual demo by Molquist."
    echo
    echo "Run ./zentrova.sh, from any folder or through a link to it of any name. Everything it"
    echo "needs besides the C library (glibc 2.36 or newer, as in Debian 12) is in this folder;"
    echo "nothing is installed."
    echo
    if [[ $arch_platform == handheld ]]; then
        echo "This is the handheld's build: its Start button (joystick 0, button 8) ends the demo,"
        echo "which otherwise ends by itself after 70 seconds and returns to the device's menu."
    else
        echo "It plays full screen; Escape, Return or closing the window end it, and it ends by"
        echo "itself after 70 seconds. ./zentrova.sh --window [SCALE] plays it in a window SCALE"
        echo "times the 320x240 screen; --help lists the options."
    fi
    echo
    echo "./zentrova-capture renders the demo to PNG frames, the music to a WAV file, or both to"
    echo "a video through ffmpeg, exact to the pixel and the sample: ./zentrova-capture --help."
    echo
    echo "Zentrova is under the licence in LICENSE; the libraries in lib/ are Debian 12's, each"
    echo "under its own: lib/copyright/ holds the copyright file of each library's package."
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="zentrova-$version-linux-$arch_archive_name"
stage="$work/$folder"
mkdir -p "$stage/lib/copyright"
programs=(zentrova zentrova-capture)
staged=()
for program in "${programs[@]}"; do
    "$arch_gnu_type-strip" -o "$stage/$program" "$tree/$program"
    staged+=("$stage/$program")
done
cp -r "$root/data" "$stage/data"
cp "$root/scripts/release_launcher.sh" "$stage/zentrova.sh"
cp "$root/LICENSE" "$stage/LICENSE"
readme >"$stage/README.txt"

# lddtree follows the programs' needs, and sdl12-compat's SDL 2 (which it opens by name at
# start-up), through the libraries' own run paths and the sysroot's loader configuration.
libc_names=$(libc_files | sed -n 's|.*/||; /\.so/p' | sort -u)
sdl2="$sysroot/usr/lib/$arch_multiarch/libSDL2-2.0.so.0"
/usr/bin/python3 "$(command -v lddtree)" --root "$sysroot" --no-auto-root --list "${staged[@]}" "$sdl2" |
    while read -r library; do
    name=${library##*/}
    [[ "$library" == "$stage"/* || -e "$stage/lib/$name" ]] && continue
    grep -qxF "$name" <<<"$libc_names" && continue
    cp -L "$library" "$stage/lib/$name"
    # Its licence goes with it (several are the LGPL's, which asks for that).
    package=$(package_of "$name")
    [[ -n "$package" ]] || { echo "bundle: no $arch package brought $name" >&2; exit 1; }
    cp -L "$sysroot/usr/share/doc/$package/copyright" "$stage/lib/copyright/$package"
    # A library's own run path into the system (PulseAudio's) would pass lib/ by.
    if [[ -n "$(patchelf --print-rpath "$stage/lib/$name")" ]]; then
        patchelf --set-rpath '$ORIGIN' "$stage/lib/$name"
    fi
done
# DT_RPATH rather than DT_RUNPATH: it also covers the libraries' own loads, SDL 2's included.
patchelf --force-rpath --set-rpath '$ORIGIN/lib' "${staged[@]}"

find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "${staged[@]}" "$stage/zentrova.sh"
mkdir -p "$dist"
archive="$dist/$folder.tar.gz"
tar --create --directory="$work" --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" \
    --owner=0 --group=0 --numeric-owner "$folder" | gzip -9 -n >"$work/archive"
mv "$work/archive" "$archive"
echo "wrote $archive ($(du -h "$archive" | cut -f1), $(ls "$stage/lib" | wc -l) libraries)" >&2
