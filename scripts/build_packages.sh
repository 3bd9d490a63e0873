#!/usr/bin/env bash
# Prints the Debian packages that building and testing the project natively needs, one a line:
# the Build-Depends of debian/control (what the demo's own build needs, written there only), then
# scripts/packages.txt (what the tests, the tools and the scripts add).
#   scripts/build_packages.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# debhelper-compat is the package build's alone (scripts/packages-deb.txt brings debhelper).
awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
     on && /^[^ \t]/ { exit }
     on { print }' "$root/debian/control" |
    tr ',' '\n' | sed 's/([^)]*)//; s/\[[^]]*\]//; s/^[[:space:]]*//; s/[[:space:]]*$//' |
    grep -v -e '^$' -e '^debhelper-compat$'
grep -v -e '^#' -e '^$' "$root/scripts/packages.txt"
