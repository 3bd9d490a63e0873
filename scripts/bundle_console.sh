#!/usr/bin/env bash
# Packs the release archive of a console of scripts/architectures.txt (one on a bare runtime:
# the GP2X), building what it needs first (scripts/arch_build.sh):
#   scripts/bundle_console.sh ARCH DIST_DIR
# writes DIST_DIR/zentrova-VERSION-NAME.zip, one folder `zentrova` to copy to the console's SD
# card: zentrova.gpe (the demo, static and stripped), zentrova.png (the menu's icon, drawn by the
# picture generator), data/, README.txt, LICENSE, and in copyright/ the copyright files of the
# libraries linked into the demo (libmikmod, newlib, libstdc++).
# The same commit packs to the same bytes anywhere and at any time (SOURCE_DATE_EPOCH, the last
# commit's date unless set; scripts/folder_zip.py fixes names, order, times and modes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { echo "usage: bundle_console.sh ARCH DIST_DIR" >&2; exit 2; }
arch=$1
dist=$(realpath -m "$2")
eval "$("$root/scripts/arch_info.sh" "$arch")"
export LC_ALL=C
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) ||
        { echo "bundle_console: $root is not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

"$root/scripts/arch_build.sh" "$arch" zentrova-gpe
tree="$root/build/$arch"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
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
cat >"$stage/README.txt" <<README
Zentrova $version for the GP2X (F100 and F200): a self-running 70-second audio-visual demo by
Molquist.

Copy this folder, zentrova, to the console's SD card as it is, and start Zentrova from the
menu's Game list. The Start button ends the demo, which otherwise ends by itself after 70
seconds; either way the console returns to its menu.

zentrova.gpe is the demo, built for the console's own system; data/ holds its pictures and its
music and must stay beside it. Zentrova is under the licence in LICENSE; it is linked with
libmikmod, newlib and libstdc++, each under its own licence (copyright/).
README
mkdir -p "$dist"
archive="$dist/zentrova-$version-$arch_archive_name.zip"
python3 "$root/scripts/folder_zip.py" "$stage" "$archive" zentrova
echo "wrote $archive ($(du -h "$archive" | cut -f1))" >&2
