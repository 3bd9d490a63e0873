#!/usr/bin/env bash
# Writes what a root made by mmdebstrap's extract variant holds, which keeps no dpkg database,
# from the packages still in its apt cache (run as an --extract-hook, before the cache is
# cleared): ROOT/.zentrova-files, which package brought each file ("PACKAGE: /PATH" lines, as
# dpkg-query --search writes them), for the archives' copyright files; ROOT/.zentrova-packages,
# the version of each ("PACKAGE ARCHITECTURE VERSION" lines), for the record of what the release
# was built from (scripts/buildinfo.py).
#   scripts/root_records.sh ROOT
set -euo pipefail
root=$1
debs=("$root"/var/cache/apt/archives/*.deb)
for deb in "${debs[@]}"; do
    package=$(dpkg-deb --field "$deb" Package)
    dpkg-deb --fsys-tarfile "$deb" | tar --list | sed -n "s|^\./\(.*[^/]\)\$|$package: /\1|p"
done >"$root/.zentrova-files"
for deb in "${debs[@]}"; do
    dpkg-deb --show --showformat='${Package} ${Architecture} ${Version}\n' "$deb"
done | sort >"$root/.zentrova-packages"
