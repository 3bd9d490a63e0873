#!/usr/bin/env bash
# Packs the release archive of one architecture of scripts/architectures.txt, building what it
# needs first (scripts/arch_build.sh):
#   scripts/bundle.sh ARCH DIST_DIR
# (a machine on a bare runtime, the GP2X, has an archive of its own: this hands over to
# scripts/bundle_console.sh) writes DIST_DIR/zentrova-VERSION-linux-NAME.tar.gz (VERSION is
# scripts/version.sh's, NAME the list's), one folder of the same name holding the demo,
# zentrova-capture, data/, lib/ (every shared library they need that the C library does not
# give, found through their $ORIGIN run path, and in lib/copyright/ their packages' copyright
# files), zentrova.sh (the launcher), LICENSE and README.txt.
#
# The same commit packs to the same bytes in any folder, at any time, under any umask: every
# time in the archive is scripts/source_date_epoch.sh's (the last commit's date unless
# SOURCE_DATE_EPOCH is set), names are sorted, owners and modes fixed, gzip keeps no name or
# time, and the programs are built with no folder of this machine in them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { echo "usage: bundle.sh ARCH DIST_DIR" >&2; exit 2; }
arch=$1
dist=$(realpath -m "$2")
eval "$("$root/scripts/arch_info.sh" "$arch")"
((arch_released)) ||
    { echo "bundle: $arch is built for its tests, not released: it has no archive name in scripts/architectures.txt" >&2; exit 1; }
if ((arch_bare)); then
    # A console's own archive, a zip of one folder to copy to its SD card.
    exec "$root/scripts/bundle_console.sh" "$arch" "$dist"
fi
export LC_ALL=C
SOURCE_DATE_EPOCH=$("$root/scripts/source_date_epoch.sh")
export SOURCE_DATE_EPOCH
version=$("$root/scripts/version.sh")

"$root/scripts/arch_build.sh" "$arch" zentrova zentrova-capture
tree="$root/build/$arch"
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

# The archive's README.txt: scripts/bundle_readme/README.txt with the paragraph of this
# architecture's platform on how it plays (playing.txt in the platform's folder), and the
# version, the archive's name and the demo's length (CMake's, from the timeline) filled in.
demo_seconds=$(sed -n 's/^ZENTROVA_DEMO_SECONDS:INTERNAL=//p' "$tree/CMakeCache.txt")
playing_text="$root/platform/$arch_platform/playing.txt"
[[ -n "$demo_seconds" && -f "$playing_text" ]] ||
    { echo "bundle: no $playing_text, or no demo length in $tree" >&2; exit 1; }
readme() {
    local fill="$root/scripts/fill_template.sh" playing
    local values=(VERSION="$version" ARCHIVE_NAME="$arch_archive_name" DEMO_SECONDS="$demo_seconds")
    playing=$("$fill" "$playing_text" "${values[@]}")
    "$fill" "$root/scripts/bundle_readme/README.txt" "${values[@]}" PLAYING="$playing"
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
