#!/usr/bin/env bash
# Makes the two roots of the PortMaster port for one architecture (arm64 or armhf), from Debian 11
# (bullseye, glibc 2.31, GCC 10), whose C library is older than every firmware PortMaster serves
# but ArkOS's 2.30, and whose programs built as cmake/portmaster-toolchain.cmake builds them need
# no symbol newer than 2.17 (arm64) or 2.28 (armhf):
#   build/portmaster-ARCH-sysroot  what the port is compiled and linked against: the C library,
#                                  GCC 10's C++ library (linked in statically), SDL 2 and its
#                                  headers
#   build/portmaster-ARCH-device   what a handheld's firmware gives a port: the C library and SDL 2
#                                  with the libraries it loads, to run the port in under qemu-user
#   scripts/portmaster_roots.sh ARCH
# Each is made once, by mmdebstrap's extract variant as scripts/sysroot.sh makes the Debian 12
# sysroots (no maintainer script runs, this machine's apt is left alone), and reused after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: portmaster_roots.sh arm64|armhf" >&2; exit 2; }
"$root/scripts/portmaster_arch.sh" "$1" >/dev/null
arch=$1
suite=bullseye
mkdir -p "$root/build"
# The machine's own Debian archive (its first entry), for Debian 11's main section alone: the
# security archive of Debian 11 is not reachable from here, and a device's firmware is no newer.
mirror=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
    sed -n 's/^URIs: *//p; s/^deb  *\(\[[^]]*\]  *\)\{0,1\}\([^ ]*\) .*/\2/p' | head -n1 || true)
[[ -n "$mirror" ]] || { echo "portmaster_roots: no Debian archive in this machine's apt sources" >&2; exit 1; }

# /lib/ld-linux-armhf.so.3 -> /lib/arm-linux-gnueabihf/... becomes a link inside the root.
relative_links() {
    find "$1" -type l -lname '/*' | while read -r link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$1$target")" "$link"
    done
}

# make_root NAME PACKAGE... [-- ALONE...]: build/portmaster-ARCH-NAME holding the packages and
# their needs, and the packages after -- unpacked alone, without theirs.
make_root() {
    local folder="$root/build/portmaster-$arch-$1"
    shift
    local packages=() alone=()
    while (($#)) && [[ $1 != -- ]]; do
        packages+=("$1")
        shift
    done
    (($#)) && shift
    alone=("$@")
    local stamp="$folder/.zentrova-root"
    if [[ -f "$stamp" && "$(cat "$stamp")" == "$suite ${packages[*]} -- ${alone[*]}" &&
        -s "$folder/.zentrova-packages" ]]; then
        return 0
    fi
    rm -rf "$folder.partial"
    echo "Making $folder from Debian's $suite" >&2
    # What each package brought, with its version (scripts/root_records.sh), for the release's
    # record of what the port was built from.
    ZENTROVA_ALONE="${alone[*]}" ZENTROVA_SCRIPTS="$root/scripts" mmdebstrap --quiet \
        --variant=extract --architectures="$arch" --include="$(IFS=,; echo "${packages[*]}")" \
        --extract-hook='cd "$1/var/cache/apt/archives" && for package in $ZENTROVA_ALONE; do
            APT_CONFIG="$MMDEBSTRAP_APT_CONFIG" apt-get download -q -o APT::Sandbox::User=root "$package" &&
                dpkg -x "$package"_*.deb "$1" || exit 1
        done' \
        --extract-hook='"$ZENTROVA_SCRIPTS"/root_records.sh "$1"' \
        "$suite" "$folder.partial" "deb $mirror $suite main"
    relative_links "$folder.partial"
    echo "$suite ${packages[*]} -- ${alone[*]}" >"$folder.partial/.zentrova-root"
    rm -rf "$folder"
    mv "$folder.partial" "$folder"
}

# SDL 2's headers come alone: the development packages it depends on (X11's, Wayland's, ALSA's
# ... headers, four times the rest) are not needed to build against it, only its library, whose
# package brings the libraries it needs in turn.
make_root sysroot libc6-dev linux-libc-dev libgcc-10-dev libstdc++-10-dev libsdl2-2.0-0 -- libsdl2-dev
# A device's firmware: its C library and SDL 2. SDL 2 loads its X11 driver's libraries (for the
# tests' Xvfb) itself; they come with its package.
make_root device libc6 libsdl2-2.0-0
