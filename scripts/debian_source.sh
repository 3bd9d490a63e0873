#!/usr/bin/env bash
# Unpacks Debian's source package PACKAGE, unchanged, into FOLDER/source (fetched into FOLDER
# once, with apt lists of its own so the machine's apt setup stays untouched: the machine's own
# Debian archive, as source entries).
#   scripts/debian_source.sh PACKAGE FOLDER
set -euo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: debian_source.sh PACKAGE FOLDER" >&2
    exit 2
fi
package=$1
root=$(realpath -m "$2")
mkdir -p "$root"

apt_options=(-o Dir::Etc::SourceList="$root/sources.list" -o Dir::Etc::SourceParts="$root/parts"
    -o Dir::State::Lists="$root/lists" -o Dir::Cache="$root/cache")
source_entries() {
    rm -rf "$root/parts" && mkdir -p "$root/parts"
    : >"$root/sources.list"
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$root/sources.list"
    fi
    local list
    for list in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        if [[ ! -f "$list" ]]; then
            continue
        elif [[ "$list" == *.list ]]; then
            sed -n 's/^deb /deb-src /p' "$list" >"$root/parts/${list##*/}"
        else
            sed 's/^Types:.*/Types: deb-src/' "$list" >"$root/parts/${list##*/}"
        fi
    done
}
if ! compgen -G "$root/${package}_*.dsc" >/dev/null; then
    mkdir -p "$root/lists/partial" "$root/cache/archives/partial"
    source_entries
    apt-get "${apt_options[@]}" update -q >&2
    (cd "$root" && apt-get "${apt_options[@]}" source --download-only "$package" >&2)
fi
rm -rf "$root/source"
dpkg-source -x "$root/${package}"_*.dsc "$root/source" >&2
