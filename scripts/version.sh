#!/usr/bin/env bash
# Prints the project's version: the one written in project() in CMakeLists.txt, which CMake gives
# the programs, the web page and the installed files, and the release scripts read from here.
set -euo pipefail
lists="$(cd "$(dirname "$0")/.." && pwd)/CMakeLists.txt"
version=$(sed -n 's/^project(zentrova VERSION \([0-9.]*\) .*/\1/p' "$lists")
[[ -n "$version" ]] || { echo "version.sh: $lists has no project(zentrova VERSION ...)" >&2; exit 1; }
echo "$version"
