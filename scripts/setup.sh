#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt with debian/control's Build-Depends
# (scripts/build_packages.sh), or in the list given, and any package named after the list, that
# are not installed yet. The web page's and the release's
# lists are installed without recommended packages (diffoscope's would bring in hundreds).
#   scripts/setup.sh [LIST [PACKAGE...]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
shift || true
options=()
[[ $(basename "$list") == packages-@(web|release).txt ]] && options=(--no-install-recommends)
missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < <(
    if [[ "$list" -ef "$here/packages.txt" ]]; then "$here/build_packages.sh"; else cat "$list"; fi
    printf '%s\n' "$@"
)
if ((${#missing[@]})); then
    echo "Installing Debian packages: ${missing[*]}" >&2
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${options[@]}" "${missing[@]}"
fi
