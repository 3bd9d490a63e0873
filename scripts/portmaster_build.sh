#!/usr/bin/env bash
# Builds the PortMaster port's demo for one of its architectures (scripts/portmaster_arch.sh:
# arm64, armhf) into build/portmaster-ARCH: Debian 11's roots (made on first use), libmikmod for
# it, and an optimised build with the portmaster platform, free of the folders it was built in.
#   scripts/portmaster_build.sh ARCH [TARGET...]     (zentrova unless told)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: portmaster_build.sh ARCH [TARGET...]" >&2; exit 2; }
arch=$1
shift
"$root/scripts/portmaster_arch.sh" "$arch" >/dev/null
"$root/scripts/setup.sh" "$root/scripts/packages-portmaster.txt"
"$root/scripts/portmaster_roots.sh" "$arch"
mikmod=$("$root/scripts/mikmod.sh" "portmaster-$arch")
tree="$root/build/portmaster-$arch"
toolchain="$root/cmake/portmaster-toolchain.cmake"
cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DZENTROVA_WERROR=ON \
    -DZENTROVA_REPRODUCIBLE=ON -DZENTROVA_PLATFORM=portmaster \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZENTROVA_ARCH="$arch" -DZENTROVA_MIKMOD="$mikmod" >/dev/null
targets=("$@")
((${#targets[@]})) || targets=(zentrova)
cmake --build "$tree" -j"$(nproc)" --target "${targets[@]}"
