#!/usr/bin/env bash
# Builds the demo as a web page in build/web/: index.html with its style and script, the demo's
# script (zentrova.js), its wasm and its data. Serve that folder over HTTP to watch it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh scripts/packages-web.txt
export NODE_PATH=/usr/share/nodejs  # where Debian keeps the Node modules emscripten needs
mikmod=$(./scripts/build-wasm-mikmod.sh)
emcmake cmake -S . -B build/web-build -DZENTROVA_PLATFORM=browser -DCMAKE_BUILD_TYPE=Release \
    -DZENTROVA_WERROR=ON -DZENTROVA_WASM_MIKMOD="$mikmod" >/dev/null
cmake --build build/web-build -j"$(nproc)" --target zentrova
mkdir -p build/web
cp platform/page/index.html platform/page/page.css platform/page/page.js build/web/
cp build/web-build/zentrova.js build/web-build/zentrova.wasm build/web-build/zentrova.data \
    build/web/
echo "build/web/ is ready: python3 -m http.server -d build/web 8000" >&2
