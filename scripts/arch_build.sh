#!/usr/bin/env bash
# Builds the project for one architecture of scripts/architectures.txt into build/ARCH: this
# machine's own natively, any other with Debian's cross compilers against build/ARCH-sysroot
# (made on first use). An optimised build with the architecture's platform, its files free of
# the folders it was built in.
#   scripts/arch_build.sh ARCH [TARGET...]
# Without targets it builds what the tests run of a cross-built architecture: the programs and
# the unit tests listed in tests/cross/unit_tests.txt (for a machine on a bare runtime, such as
# the GP2X, the whole tree: its demo and its picture harness). Installs the Debian packages it
# needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: arch_build.sh ARCH [TARGET...]" >&2; exit 2; }
arch=$1
shift
eval "$("$root/scripts/arch_info.sh" "$arch")"
tree="$root/build/$arch"

configure=(-S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DZENTROVA_WERROR=ON
    -DZENTROVA_REPRODUCIBLE=ON -DZENTROVA_PLATFORM="$arch_platform")
toolchain=""
if ((arch_native)); then
    "$root/scripts/setup.sh"
elif ((arch_bare)); then
    # A machine Debian has no architecture for: its bare-metal compiler and newlib, what its
    # tests need besides (scripts/packages-ARCH.txt), and libmikmod built for it.
    extra=()
    if [[ -f "$root/scripts/packages-$arch.txt" ]]; then
        mapfile -t extra < <(grep -v '^#' "$root/scripts/packages-$arch.txt")
    fi
    # shellcheck disable=SC2086 # the compiler's packages are words
    "$root/scripts/setup.sh" "$root/scripts/packages.txt" $arch_compiler_package "${extra[@]}"
    mikmod=$("$root/scripts/mikmod.sh" "$arch")
    toolchain="$root/cmake/$arch_toolchain"
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZENTROVA_ARCH="$arch"
        -DZENTROVA_MIKMOD="$mikmod")
else
    "$root/scripts/setup.sh" "$root/scripts/packages.txt" "$arch_compiler_package"
    "$root/scripts/sysroot.sh" "$arch"
    toolchain="$root/cmake/cross-toolchain.cmake"
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZENTROVA_ARCH="$arch")
fi
# CMake keeps the toolchain a tree was first configured with: a tree made another way (natively,
# or with a former toolchain file) is made afresh.
cache="$tree/CMakeCache.txt"
if [[ -f "$cache" && "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$cache")" != "$toolchain" ]]; then
    rm -rf "$tree"
fi
cmake "${configure[@]}" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0 && arch_bare)); then
    # Only the demo is built for such a machine: the tree is that (and the tests' harness).
    targets=(all)
elif ((${#targets[@]} == 0)); then
    targets=(zentrova zentrova-capture zentrova-picturegen zentrova-composer zentrova-count-run)
    while read -r unit; do
        [[ -z "$unit" || "$unit" == \#* ]] || targets+=("$(basename "$unit")")
    done <"$root/tests/cross/unit_tests.txt"
fi
cmake --build "$tree" -j"$(nproc)" --target "${targets[@]}"
