#!/usr/bin/env bash
# Cross-builds the project for 32-bit ARM Linux (Debian's armel: ARMv5TE, EABI, soft float) and
# packs the release archive:
#   scripts/armel_build.sh [BUILD_DIR]      (default build/armel)
# Installs the Debian packages it needs, makes the sysroot build/armel-sysroot on first use, and
# builds the programs and the unit tests that the native tree's armel tests run under qemu-arm.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/armel}")
sysroot="$root/build/armel-sysroot"
"$root/scripts/setup.sh"
"$root/scripts/armel_sysroot.sh" "$sysroot"
(cd "$root" && ZENTROVA_ARMEL_SYSROOT="$sysroot" cmake --preset armel -B "$build" >/dev/null)
# The programs the armel tests run, and the unit tests that run as ARM programs.
targets=(zentrova zentrova-capture zentrova-picturegen zentrova-composer zentrova-count-run)
while read -r unit; do
    [[ -z "$unit" || "$unit" == \#* ]] || targets+=("$(basename "$unit")")
done <"$root/tests/armel/unit_tests.txt"
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
"$root/scripts/armel_release.sh" "$build" "$sysroot"
