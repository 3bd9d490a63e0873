#!/usr/bin/env bash
# Unpacks Debian's source package of libmikmod, unchanged, into FOLDER/source (fetched into
# FOLDER once, with apt lists of its own so the machine's apt setup stays untouched). The page's,
# the console's and the fuzz build each build their own libmikmod from it.
set -euo pipefail
root=$(realpath -m "$1")
mkdir -p "$root"

# The machine's own Debian archive, as source entries.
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
if ! compgen -G "$root/libmikmod_*.dsc" >/dev/null; then
    mkdir -p "$root/lists/partial" "$root/cache/archives/partial"
    source_entries
    apt-get "${apt_options[@]}" update -q >&2
    (cd "$root" && apt-get "${apt_options[@]}" source --download-only libmikmod >&2)
fi
rm -rf "$root/source"
dpkg-source -x "$root"/libmikmod_*.dsc "$root/source" >&2
