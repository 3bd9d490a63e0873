#!/usr/bin/env bash
# Builds the fuzz targets in build/fuzz (the fuzz preset): first libmikmod from Debian's source
# with the same instrumentation, once (scripts/mikmod.sh fuzz, in build/fuzz-mikmod/install,
# where the preset looks for it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh scripts/packages-fuzz.txt
scripts/mikmod.sh fuzz >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
