#!/usr/bin/env bash
# The project copied into a folder whose name holds spaces, a quote and non-ASCII letters,
# built there and its quick tests run; and the ARM build configured there against a sysroot
# reached through that folder, when one has been made.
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
cmake -S . -B build/armel -DCMAKE_TOOLCHAIN_FILE=cmake/armel-toolchain.cmake \
    -DZENTROVA_PLATFORM=handheld -DZENTROVA_WERROR=ON >/dev/null
# One small ARM program, linked with the sysroot's run-path-link folders (the programs that
# use SDL cannot be compiled from here yet: CMake splits the include folders pkg-config gives
# inside a sysroot whose path holds spaces or quotes).
cmake --build build/armel --target c-library-rand >/dev/null
file build/armel/tests/base/c-library-rand | grep -q 'ARM' || { echo "FAIL: not an ARM program"; exit 1; }
echo "armel: configured and linked against the sysroot at $copy/build/armel-sysroot"
