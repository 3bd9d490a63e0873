#!/usr/bin/env bash
# Installs what the build needs, builds everything with AddressSanitizer and UBSan, and runs the
# tests through ctest. The other trees are built only when a selected test needs them: the
# 32-bit ARM (armel) cross-build for the tests labelled armel (they run the ARM programs under
# qemu-arm and compare them with the native ones), the web page for those labelled browser
# (headless Chromium), a plain demo for the valgrind run.
# Arguments go to ctest, e.g. -L unit.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)
cmake --preset sanitized >/dev/null
cmake --build --preset sanitized -j"$jobs"
# The tests ctest would run with these arguments, as JSON, to see what they need.
selected=$(ctest --preset sanitized --show-only=json-v1 "$@")
if grep -q '"armel"' <<<"$selected"; then
    ./scripts/armel_build.sh
fi
if grep -q '"browser"' <<<"$selected"; then
    ./scripts/web_build.sh
fi
if grep -q '"reliability_demo_valgrind"' <<<"$selected"; then
    cmake --preset plain >/dev/null
    cmake --build --preset plain -j"$jobs" --target zentrova
fi
exec ctest --preset sanitized -j"$jobs" "$@"
