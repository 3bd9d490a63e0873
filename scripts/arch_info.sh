#!/usr/bin/env bash
# What the build scripts and the tests know of the architectures of scripts/architectures.txt:
#   scripts/arch_info.sh            every architecture, one a line
#   scripts/arch_info.sh --cross    those other than this machine's own (the cross-built ones)
#   scripts/arch_info.sh --debian   the cross-built ones that are Debian's architectures (built
#                                   against a sysroot of Debian's libraries, not on a bare runtime)
#   scripts/arch_info.sh --released those whose builds are released, the ones with an archive name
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
--debian)
    awk '!/^#/ && NF == 3 {print $1}' "$list" | grep -vx "$(dpkg --print-architecture)" || true
    ;;
--released)
    awk '!/^#/ && NF && $3 != "-" {print $1}' "$list"
    ;;
-*)
    echo "usage: arch_info.sh [--cross | --debian | --released | ARCH]" >&2
    exit 2
    ;;
*)
    arch=$1
    read -r platform archive_name bare_type bare_cpu < <(awk -v a="$arch" '!/^#/ && $1 == a {print $2, $3, $4, $5}' "$list") ||
        { echo "arch_info: $arch is not in $list" >&2; exit 1; }
    # A build that is tested and not released has no archive and so no archive name.
    released=1
    [[ $archive_name != - ]] || archive_name="" released=0
    if [[ -n "$bare_type" ]]; then
        # A machine Debian has no architecture for: a bare-metal compiler with newlib, no sysroot.
        # arch_qemu is a command line, quoted for eval.
        cat <<INFO
arch_platform=$platform
arch_archive_name=$archive_name
arch_released=$released
arch_gnu_type=$bare_type
arch_multiarch=
arch_qemu='qemu-${bare_type%%-*} -cpu $bare_cpu'
arch_compiler_package='gcc-$bare_type libnewlib-$bare_type libstdc++-$bare_type-newlib'
arch_native=0
arch_bare=1
arch_toolchain=$arch-toolchain.cmake
INFO
        exit 0
    fi
    # dpkg-architecture warns that the host's compiler is not the architecture's: not asked.
    facts=$(dpkg-architecture -a "$arch" 2>/dev/null)
    fact() { sed -n "s/^$1=//p" <<<"$facts"; }
    gnu_type=$(fact DEB_HOST_GNU_TYPE)
    native=0
    [[ $arch == "$(dpkg --print-architecture)" ]] && native=1
    cat <<INFO
arch_platform=$platform
arch_archive_name=$archive_name
arch_released=$released
arch_gnu_type=$gnu_type
arch_multiarch=$(fact DEB_HOST_MULTIARCH)
arch_qemu=qemu-$(fact DEB_HOST_GNU_CPU)
arch_compiler_package=g++-${gnu_type//_/-}
arch_native=$native
arch_bare=0
arch_toolchain=cross-toolchain.cmake
INFO
    ;;
esac
