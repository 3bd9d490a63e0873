#!/usr/bin/env bash
# Builds the Debian package from a copy of the project, so that the build leaves nothing in the
# checkout:
#   scripts/deb_build.sh [OUT_DIR]      (default build/deb)
# The package, zentrova_<version>_<arch>.deb, and the build's .changes land in OUT_DIR; lintian
# then checks them and fails the script on any error or warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/deb}")
"$root/scripts/setup.sh" "$root/scripts/packages-deb.txt"
rm -rf "$out"
mkdir -p "$out/zentrova"
# The checkout as it stands, without its build trees, its downloads (dist/) and git's own files.
# For a release (SOURCE_DATE_EPOCH set) every file is dated then: dpkg-deb dates the package's
# files no later than that, but keeps older times, and a checkout's times are when it was made.
tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git \
    ${SOURCE_DATE_EPOCH:+--mtime=@$SOURCE_DATE_EPOCH} -cf - . | tar -C "$out/zentrova" -xf -
(cd "$out/zentrova" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$out/build.log" 2>&1 || {
    tail -n 40 "$out/build.log" >&2
    echo "deb_build.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
}
rm -rf "$out/zentrova"
lintian --fail-on error,warning "$out"/zentrova_*.changes
ls "$out"/zentrova_*.deb
