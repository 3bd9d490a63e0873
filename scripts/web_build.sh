#!/usr/bin/env bash
# Builds the demo as a web page in build/web/: index.html with its style and script, the demo's
# script (zentrova.js) and its wasm (with the data inside). Serve that folder over HTTP to watch
# it. The same page as one file, to open from a disk, is build/web-build/zentrova-<version>.html.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh scripts/packages-web.txt
# libmikmod for the page: its script says where it put it.
mikmod=$(./scripts/mikmod.sh web)
cmake --preset web -DZENTROVA_MIKMOD="$mikmod" >/dev/null
cmake --build --preset web -j"$(nproc)"
echo "build/web/ is ready: python3 -m http.server -d build/web 8000" >&2
