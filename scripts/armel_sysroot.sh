#!/usr/bin/env bash
# Makes a sysroot of Debian's armel (32-bit ARM, EABI, soft float) libraries the project builds
# and runs against, from the archive's .deb files:
#   scripts/armel_sysroot.sh [DIR]        (default: build/armel-sysroot)
# A finished sysroot is reused as it is: the second run does nothing. Beside it, DIR-libc holds
# the C library alone, for running the release archive as on a bare device.
#
# Installing the :armel packages by multiarch does not work on Debian 12 (the security archive no
# longer carries armel, so packages such as linux-libc-dev differ in version between the two
# architectures). Instead apt resolves the dependency closure as if nothing were installed, every
# package is downloaded and unpacked with dpkg -x, and absolute symlinks are made relative so
# they point inside the sysroot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sysroot=$(realpath -m "${1:-$root/build/armel-sysroot}")
libc_only="$sysroot-libc"

# What the project links: the C and C++ libraries, and every library package of the native
# build's list (SDL 1.2 through sdl12-compat, SDL_mixer 1.2, libmikmod, libpng, ...).
mapfile -t listed < <(grep -E '^lib[^ ]*-dev$' "$root/scripts/packages.txt")
wanted=(libc6-dev libstdc++-12-dev "${listed[@]}")
# Classic SDL 1.2: its libSDL.so would hide sdl12-compat's.
left_out='^(libsdl1\.2debian|libsdl1\.2-dev)='

stamp="$sysroot/.zentrova-sysroot"
if [[ -f "$stamp" && "$(cat "$stamp")" == "${wanted[*]}" && -d "$libc_only" ]]; then
    exit 0
fi

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx armel; then
    echo "Adding the armel architecture to apt" >&2
    $sudo dpkg --add-architecture armel
fi
if [[ -z "$(apt-cache policy libc6:armel | awk '/Candidate:/ {print $2}' | grep -v none)" ]]; then
    $sudo apt-get update -q
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty-status"
armel_apt=(-o Dir::State::status="$work/empty-status" -o APT::Architecture=armel
    -o APT::Architectures::=armel)
# "Inst NAME (VERSION ...)" for every package of the closure.
apt-get install --simulate --no-install-recommends "${armel_apt[@]}" "${wanted[@]}" \
    | awk '$1 == "Inst" {gsub(/\(/, "", $3); print $2 "=" $3}' >"$work/closure"
grep -Ev "$left_out" "$work/closure" >"$work/packages" || true
[[ -s "$work/packages" ]] || { echo "armel_sysroot: apt found no packages to download" >&2; exit 1; }

mkdir -p "$work/debs"
# apt downloads as its own unprivileged user when it can.
chmod a+x "$work" && chmod a+rwx "$work/debs"
echo "Downloading $(wc -l <"$work/packages") armel packages" >&2
(cd "$work/debs" && xargs apt-get download -q "${armel_apt[@]}" <"$work/packages" >/dev/null)

# Absolute symlinks point into the sysroot instead of the host:
# /lib/ld-linux.so.3 -> /lib/arm-linux-gnueabi/ld-linux.so.3 becomes arm-linux-gnueabi/...
relative_links() {
    find "$1" -type l -lname '/*' | while read -r link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$1$target")" "$link"
    done
}

partial="$sysroot.partial"
rm -rf "$partial" "$libc_only.partial"
mkdir -p "$partial" "$libc_only.partial"
for deb in "$work"/debs/*.deb; do
    dpkg -x "$deb" "$partial"
done
# A second root with nothing but the C library, as on a device that has only that.
dpkg -x "$work"/debs/libc6_*.deb "$libc_only.partial"
relative_links "$partial"
relative_links "$libc_only.partial"
echo "${wanted[*]}" >"$partial/.zentrova-sysroot"
rm -rf "$sysroot" "$libc_only"
mv "$libc_only.partial" "$libc_only"
mv "$partial" "$sysroot"
echo "armel sysroot ready: $sysroot ($(du -sh "$sysroot" | cut -f1)), C library alone: $libc_only" >&2
