#!/usr/bin/env bash
# Packs the release archive of a console of scripts/architectures.txt (one on a bare runtime:
# the GP2X), building what it needs first (scripts/arch_build.sh):
#   scripts/bundle_console.sh ARCH DIST_DIR
# (scripts/bundle.sh ARCH DIST_DIR hands such a machine over to it) writes
# DIST_DIR/zentrova-VERSION-NAME.zip (VERSION is scripts/version.sh's, NAME the list's), one
# folder `zentrova` to copy to the console's SD card: zentrova.gpe (the demo, static and
# stripped), zentrova.png (the menu's icon, drawn by the picture generator), data/, README.txt,
# LICENSE, and in copyright/ the copyright files of the libraries linked into the demo
# (libmikmod, newlib, libstdc++).
# The same commit packs to the same bytes anywhere and at any time (scripts/source_date_epoch.sh:
# the last commit's date unless SOURCE_DATE_EPOCH is set; scripts/folder_zip.py fixes names,
# order, times and modes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { echo "usage: bundle_console.sh ARCH DIST_DIR" >&2; exit 2; }
arch=$1
dist=$(realpath -m "$2")
eval "$("$root/scripts/arch_info.sh" "$arch")"
((arch_bare)) || { echo "bundle_console: $arch is not a console: scripts/bundle.sh packs it" >&2; exit 2; }
export LC_ALL=C
SOURCE_DATE_EPOCH=$("$root/scripts/source_date_epoch.sh")
export SOURCE_DATE_EPOCH
version=$("$root/scripts/version.sh")

"$root/scripts/arch_build.sh" "$arch" zentrova-gpe
tree="$root/build/$arch"
# The icon is drawn by this machine's picture generator, from the release tree.
(cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j"$(nproc)" --target zentrova-picturegen >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/zentrova"
mkdir -p "$stage/copyright"
cp "$tree/zentrova.gpe" "$stage/zentrova.gpe"
# The menu shows a game's icon in a 20x15 box: the smallest icon the generator draws.
"$root/build/release/zentrova-picturegen" --icon 16 "$stage/zentrova.png"
cp -r "$root/data" "$stage/data"
cp "$root/LICENSE" "$stage/LICENSE"
cp "$root/build/$arch-mikmod/source/debian/copyright" "$stage/copyright/libmikmod"
for package in libnewlib-$arch_gnu_type libstdc++-$arch_gnu_type-newlib; do
    cp "/usr/share/doc/$package/copyright" "$stage/copyright/$package"
done
# Its README.txt: scripts/bundle_readme/console.txt, with the version and the demo's length
# (CMake's, from the timeline) filled in.
demo_seconds=$(sed -n 's/^ZENTROVA_DEMO_SECONDS:INTERNAL=//p' "$tree/CMakeCache.txt")
[[ -n "$demo_seconds" ]] || { echo "bundle: no demo length in $tree/CMakeCache.txt" >&2; exit 1; }
"$root/scripts/fill_template.sh" "$root/scripts/bundle_readme/console.txt" VERSION="$version" \
    DEMO_SECONDS="$demo_seconds" >"$stage/README.txt"
mkdir -p "$dist"
archive="$dist/zentrova-$version-$arch_archive_name.zip"
python3 "$root/scripts/folder_zip.py" "$stage" "$archive" zentrova
echo "wrote $archive ($(du -h "$archive" | cut -f1))" >&2
