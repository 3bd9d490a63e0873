#!/usr/bin/env bash
# Installs what the build needs, builds the demo and runs it from the project root.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target zentrova
exec ./build/zentrova
