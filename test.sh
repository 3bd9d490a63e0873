#!/usr/bin/env bash
# Installs what the build needs, cross-builds the 32-bit ARM (armel) tree, builds everything with
# AddressSanitizer and UBSan, and runs every test through ctest: the tests labelled armel run the
# ARM programs under qemu-arm and compare them with the native ones.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/armel_build.sh build/armel
cmake -S . -B build/asan -DZENTROVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTROVA_ARMEL_BUILD="$PWD/build/armel" -DZENTROVA_ARMEL_SYSROOT="$PWD/build/armel-sysroot" \
    >/dev/null
cmake --build build/asan -j"$(nproc)"
cd build/asan
exec ctest --output-on-failure -j"$(nproc)" "$@"
