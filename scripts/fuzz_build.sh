#!/usr/bin/env bash
# Builds the fuzz targets in build/fuzz (the fuzz preset): first libmikmod and SDL 2 from Debian's
# source with the same instrumentation, once each (scripts/mikmod.sh fuzz and scripts/sdl2_fuzz.sh,
# in build/fuzz-mikmod/install and build/fuzz-sdl2/install, where the preset looks for them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh scripts/packages-fuzz.txt
scripts/mikmod.sh fuzz >/dev/null
scripts/sdl2_fuzz.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
