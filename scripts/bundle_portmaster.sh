#!/usr/bin/env bash
# Packs the PortMaster port, building what it needs first (scripts/portmaster_build.sh for each
# architecture of scripts/portmaster_arch.sh):
#   scripts/bundle_portmaster.sh DIST_DIR [PORTS_DIR]
# writes DIST_DIR/zentrova-VERSION-portmaster.zip, as PortMaster installs it: Zentrova.sh (the
# launcher) and zentrova/ with the demo for each architecture (zentrova.aarch64, zentrova.armhf:
# the launcher picks by the firmware's DEVICE_ARCH), data/, port.json, gameinfo.xml, README.md,
# screenshot.png (the capture's frame at 52 s, twice its size, nearest), zentrova.gptk and
# licenses/ (the demo's, and those of libmikmod and GCC's C++ and runtime libraries, linked in).
# With PORTS_DIR it also lays the port out as PortMaster's ports repository holds it, in
# PORTS_DIR/ports/zentrova/: the launcher and the folder, with port.json, README.md,
# screenshot.png and gameinfo.xml beside them rather than inside (PortMaster's own release tool
# puts them into the folder of the zip it makes).
# The files come from platform/portmaster/port/, the templates filled by
# scripts/fill_template.sh. The same commit packs to the same bytes anywhere, at any time
# (scripts/source_date_epoch.sh; scripts/folder_zip.py). The screenshot is drawn by the release
# tree's capture tool, or by ZENTROVA_CAPTURE when it names one (the tests' own tree).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: bundle_portmaster.sh DIST_DIR [PORTS_DIR]" >&2; exit 2; }
dist=$(realpath -m "$1")
ports=${2:+$(realpath -m "$2")}
export LC_ALL=C
SOURCE_DATE_EPOCH=$("$root/scripts/source_date_epoch.sh")
export SOURCE_DATE_EPOCH
version=$("$root/scripts/version.sh")
port="$root/platform/portmaster/port"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
folder="$stage/zentrova"
mkdir -p "$folder/licenses"
programs=("$stage/Zentrova.sh")
for arch in $("$root/scripts/portmaster_arch.sh"); do
    eval "$("$root/scripts/portmaster_arch.sh" "$arch")"
    "$root/scripts/portmaster_build.sh" "$arch" zentrova
    llvm-strip-14 -o "$folder/zentrova.$pm_device_arch" "$root/build/portmaster-$arch/zentrova"
    programs+=("$folder/zentrova.$pm_device_arch")
done
# What is linked into the programs, the same for both: libmikmod from Debian's source, GCC 10's
# C++ library and its runtime from Debian 11.
cp "$root/LICENSE" "$folder/licenses/zentrova"
cp "$root/build/portmaster-$arch-mikmod/source/debian/copyright" "$folder/licenses/libmikmod"
cp -L "$root/build/portmaster-$arch-sysroot/usr/share/doc/libstdc++-10-dev/copyright" \
    "$folder/licenses/libstdc++-and-libgcc"
cp -r "$root/data" "$folder/data"

# The screenshot: the capture's frame, each pixel made four.
capture=${ZENTROVA_CAPTURE:-}
if [[ -z "$capture" ]]; then
    (cd "$root" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j"$(nproc)" --target zentrova-capture >/dev/null)
    capture="$root/build/release/zentrova-capture"
fi
(cd "$root" && "$capture" --times 52000 --frames "$work/frame" >/dev/null)
convert "$work/frame/t052000.png" -filter point -resize 200% -strip \
    -define png:exclude-chunks=date,time "PNG24:$folder/screenshot.png"

# The files for people, filled: the version, the demo's length (CMake's, from the timeline), the
# release's date (the newest entry of debian/changelog) and the paragraph on how it plays.
demo_seconds=$(sed -n 's/^ZENTROVA_DEMO_SECONDS:INTERNAL=//p' "$root/build/portmaster-$arch/CMakeCache.txt")
[[ -n "$demo_seconds" ]] || { echo "bundle_portmaster: no demo length in build/portmaster-$arch" >&2; exit 1; }
released=$(date -u -d "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Date)" +%Y%m%dT000000)
fill() {
    local values=(VERSION="$version" DEMO_SECONDS="$demo_seconds" RELEASE_DATE="$released")
    "$root/scripts/fill_template.sh" "$1" "${values[@]}" \
        PLAYING="$("$root/scripts/fill_template.sh" "$root/platform/portmaster/playing.txt" "${values[@]}")"
}
for file in README.md port.json gameinfo.xml; do
    fill "$port/$file" >"$folder/$file"
done
cp "$port/zentrova.gptk" "$folder/"
cp "$port/Zentrova.sh" "$stage/"

find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "${programs[@]}"
mkdir -p "$dist"
archive="$dist/zentrova-$version-portmaster.zip"
python3 "$root/scripts/folder_zip.py" --programs "$stage" "$archive" .
echo "wrote $archive ($(du -h "$archive" | cut -f1))" >&2

if [[ -n "$ports" ]]; then
    rm -rf "$ports/ports/zentrova"
    mkdir -p "$ports/ports"
    cp -a "$stage" "$ports/ports/zentrova"
    for file in port.json README.md screenshot.png gameinfo.xml; do
        mv "$ports/ports/zentrova/zentrova/$file" "$ports/ports/zentrova/"
    done
    echo "laid out $ports/ports/zentrova" >&2
fi
