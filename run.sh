#!/usr/bin/env bash
# Installs what the build needs, builds the demo and runs it from the project root.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target zentrova
exec ./build/release/zentrova
