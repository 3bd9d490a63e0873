#!/usr/bin/env bash
# What the build scripts and the tests know of the architectures of scripts/architectures.txt:
#   scripts/arch_info.sh            every architecture, one a line
#   scripts/arch_info.sh --cross    those other than this machine's own (the cross-built ones)
#   scripts/arch_info.sh ARCH       its facts as shell assignments (arch_platform=desktop ...),
#                                   for `eval` in a script and a regular expression in CMake
# The GNU triplet, the multiarch folder and the emulator follow from the Debian name through
# dpkg-architecture, so the list holds only what Debian cannot tell.
set -euo pipefail
list="$(dirname "$0")/architectures.txt"
listed() { awk '!/^#/ && NF {print $1}' "$list"; }

case ${1:-} in
"")
    listed
    ;;
--cross)
    listed | grep -vx "$(dpkg --print-architecture)" || true
    ;;
-*)
    echo "usage: arch_info.sh [--cross | ARCH]" >&2
    exit 2
    ;;
*)
    arch=$1
    read -r platform archive_name < <(awk -v a="$arch" '!/^#/ && $1 == a {print $2, $3}' "$list") ||
        { echo "arch_info: $arch is not in $list" >&2; exit 1; }
    # dpkg-architecture warns that the host's compiler is not the architecture's: not asked.
    facts=$(dpkg-architecture -a "$arch" 2>/dev/null)
    fact() { sed -n "s/^$1=//p" <<<"$facts"; }
    gnu_type=$(fact DEB_HOST_GNU_TYPE)
    native=0
    [[ $arch == "$(dpkg --print-architecture)" ]] && native=1
    cat <<INFO
arch_platform=$platform
arch_archive_name=$archive_name
arch_gnu_type=$gnu_type
arch_multiarch=$(fact DEB_HOST_MULTIARCH)
arch_qemu=qemu-$(fact DEB_HOST_GNU_CPU)
arch_compiler_package=g++-${gnu_type//_/-}
arch_native=$native
INFO
    ;;
esac
