#!/usr/bin/env bash
# Makes the sysroot that a cross-build compiles, links and runs against: Debian 12's packages of
# the C and C++ libraries and of every library the project links, for one architecture of
# scripts/architectures.txt, in build/ARCH-sysroot; beside it build/ARCH-sysroot-libc, the C
# library alone, to run the release archive as on a machine that has nothing else.
#   scripts/sysroot.sh ARCH
# A finished sysroot is reused as it is: the second run does nothing.
#
# mmdebstrap's extract variant has apt resolve the packages' dependencies in a root of their
# own (nothing installed on this machine, no foreign architecture added to its apt) and unpacks
# them without running any maintainer script, so no emulation is needed. Absolute symlinks are
# made relative afterwards so that they point inside the sysroot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: sysroot.sh ARCH" >&2; exit 2; }
arch=$1
eval "$("$root/scripts/arch_info.sh" "$arch")"
sysroot="$root/build/$arch-sysroot"
libc_only="$sysroot-libc"

# What the project links: the C and C++ libraries, and every library package of the native
# build's lists (SDL 1.2 through sdl12-compat, SDL_mixer 1.2, libmikmod, libpng, ...). The shim
# stands in for classic SDL 1.2 wherever a package asks for it: classic SDL's libSDL would
# hide sdl12-compat's.
mapfile -t listed < <("$root/scripts/build_packages.sh" | grep -E '^lib[^ ]*-dev$')
wanted=(libc6-dev libstdc++-12-dev libsdl1.2-compat-shim "${listed[@]}")

stamp="$sysroot/.zentrova-sysroot"
if [[ -f "$stamp" && "$(cat "$stamp")" == "${wanted[*]}" && -d "$libc_only/lib" &&
    -s "$sysroot/.zentrova-files" && -s "$sysroot/.zentrova-packages" ]]; then
    exit 0
fi

partial="$sysroot.partial"
rm -rf "$partial" "$libc_only.partial"
mkdir -p "$libc_only.partial"
trap 'rm -rf "$partial" "$libc_only.partial"' EXIT
# The hooks run once the packages are unpacked, before mmdebstrap clears apt's cache: the C
# library's own package, unpacked alone, is the second root; and what each package brought, with
# its version (scripts/root_records.sh), for the archives' copyright files and the release's record.
echo "Making the $arch sysroot from Debian's archive" >&2
ZENTROVA_LIBC_ROOT="$libc_only.partial" ZENTROVA_SCRIPTS="$root/scripts" mmdebstrap --quiet \
    --variant=extract --architectures="$arch" --include="$(IFS=,; echo "${wanted[*]}")" \
    --extract-hook='dpkg -x "$1"/var/cache/apt/archives/libc6_*.deb "$ZENTROVA_LIBC_ROOT"' \
    --extract-hook='"$ZENTROVA_SCRIPTS"/root_records.sh "$1"' \
    bookworm "$partial"

# /lib/ld-linux.so.3 -> /lib/arm-linux-gnueabi/ld-linux.so.3 becomes arm-linux-gnueabi/...
relative_links() {
    find "$1" -type l -lname '/*' | while read -r link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$1$target")" "$link"
    done
}
relative_links "$partial"
relative_links "$libc_only.partial"
echo "${wanted[*]}" >"$partial/.zentrova-sysroot"
rm -rf "$sysroot" "$libc_only"
mv "$libc_only.partial" "$libc_only"
mv "$partial" "$sysroot"
echo "$arch sysroot ready: $sysroot ($(du -sh "$sysroot" | cut -f1)), C library alone: $libc_only" >&2
