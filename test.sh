#!/usr/bin/env bash
# Installs what the build needs, cross-builds the 32-bit ARM (armel) tree, builds everything with
# AddressSanitizer and UBSan (and a plain demo for valgrind, and the web page for headless
# Chromium), and runs every test through ctest: the tests labelled armel run the ARM programs
# under qemu-arm and compare them with the native ones, those labelled browser run the page.
# Arguments go to ctest, e.g. -L unit.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)
./scripts/armel_build.sh build/armel
cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_WERROR=ON >/dev/null
cmake --build build/plain -j"$jobs" --target zentrova
cmake -S . -B build/asan -DZENTROVA_SANITIZE=ON -DZENTROVA_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_PLAIN_DEMO="$PWD/build/plain/zentrova" \
    -DZENTROVA_ARMEL_BUILD="$PWD/build/armel" -DZENTROVA_ARMEL_SYSROOT="$PWD/build/armel-sysroot" \
    >/dev/null
cmake --build build/asan -j"$jobs"
./scripts/build-web.sh
cd build/asan
exec ctest --output-on-failure -j"$jobs" "$@"
