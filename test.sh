#!/usr/bin/env bash
# Installs what the build needs, builds everything with AddressSanitizer and UBSan, and runs
# every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/asan -DZENTROVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/asan -j"$(nproc)"
cd build/asan
exec ctest --output-on-failure -j"$(nproc)" "$@"
