#!/usr/bin/env bash
# The project copied into a folder whose name holds spaces, a quote and non-ASCII letters,
# built there and its quick tests run; and the demo built for ARM there against a sysroot
# reached through that folder, when one has been made, the same program as built elsewhere.
#   spaced_path_test.sh PROJECT SCRATCH_PARENT [ARMEL_SYSROOT]
# The scratch folder is made inside SCRATCH_PARENT (the build tree), so a compiler cache that
# covers the tree covers the copy too.
set -euo pipefail
project=$(realpath "$1")
parent=$(realpath "$2")
sysroot=${3:-}
scratch=$(mktemp -d "$parent/spaced.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy="$scratch/it's a spaced folder, été/zentrova"
mkdir -p "$copy"
tar -C "$project" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
cd "$copy"

cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DZENTROVA_WERROR=ON >/dev/null
cmake --build build/native -j"$(nproc)" >/dev/null
(cd build/native && ctest -L unit -LE slow -j"$(nproc)" --output-on-failure)
echo "native: built and the quick tests passed in $copy"

if [[ -z "$sysroot" || ! -f "$sysroot/usr/include/stdio.h" ]]; then
    echo "no armel sysroot at '$sysroot': the ARM configure step was not tried"
    exit 0
fi
mkdir -p build
ln -s "$(realpath "$sysroot")" build/armel-sysroot
eval "$(scripts/arch_info.sh armel)"
cmake -S . -B build/armel -DCMAKE_TOOLCHAIN_FILE=cmake/cross-toolchain.cmake \
    -DZENTROVA_ARCH=armel -DZENTROVA_PLATFORM="$arch_platform" -DZENTROVA_WERROR=ON >/dev/null
# The demo itself for ARM: SDL's and SDL_mixer's include folders and libraries found inside a
# sysroot reached through this folder.
cmake --build build/armel -j"$(nproc)" --target zentrova >/dev/null
file build/armel/zentrova | grep -q 'ARM' || { echo "FAIL: not an ARM program"; exit 1; }
# Built in this folder it is the program built anywhere else: no run path into the sysroot's
# library folders, which CMake adds where it failed to read them as the compiler's own.
if readelf -d build/armel/zentrova | grep -E 'RPATH|RUNPATH'; then
    echo "FAIL: the ARM program carries a run path"
    exit 1
fi
echo "armel: the demo built against the sysroot at $copy/build/armel-sysroot"
