#!/usr/bin/env bash
# The release's record of what it was built from, compared: a record against itself, against one
# with a package moved, added, gone and a compiler changed, and against this machine before a
# build (a planted version of a package it has, beside one at the version it has); each
# difference named once with the files it went into, and a broken record refused in one line.
#   buildinfo_compare_test.sh BUILDINFO
set -euo pipefail
buildinfo=$(realpath "$1")
source "$(dirname "$0")/../support/test_script.sh"
arch=$(dpkg --print-architecture)
version_of() { dpkg-query --show --showformat '${Version}' "$1:$arch"; }

cat >"$work/old.buildinfo" <<RECORD
Format: 1.0
Source: zentrova
Version: 1.0.0
Build-Architecture: $arch
Compilers:
 g++ (Debian 12.2.0-14) 12.2.0

Artefact: zentrova-1.0.0-linux-x86_64.tar.gz
Packages:
 bash $arch $(version_of bash)
 dpkg $arch $(version_of dpkg)
 libsdl2-2.0-0 arm64 2.26.5+dfsg-1

Artefact: zentrova-1.0.0-web.zip
Packages:
 dpkg $arch $(version_of dpkg)
 libmikmod source 3.3.11.1-7
RECORD
# Moved, in both files it went into; one added; one gone; the compiler; the source package.
sed -e "s/^ dpkg $arch .*/ dpkg $arch 0.1-planted/" -e '/libsdl2/d' \
    -e 's/^ libmikmod source .*/&\n zlib1g arm64 1:1.2.13.dfsg-1/' \
    -e 's/12.2.0-14) 12.2.0/12.2.0-15) 12.2.0/' "$work/old.buildinfo" >"$work/new.buildinfo"

expect() { # expect STATUS OUTPUT_FILE LINE...: the exit status and exactly these lines after the first
    local status=$1 output=$2
    shift 2
    [[ $(cat "$output.status") == "$status" ]] || fail "exit $(cat "$output.status"), not $status: $(cat "$output")"
    diff <((($#)) && printf "%s\n" "$@") <(tail -n +2 "$output") || fail "other lines than expected (above)"
}
script=$buildinfo
compare() { # compare NAME ARGUMENTS...: with $script
    local name=$1
    shift
    set +e
    "$script" "$@" >"$work/$name" 2>&1
    echo $? >"$work/$name.status"
    set -e
}

compare same compare "$work/old.buildinfo" "$work/old.buildinfo"
expect 0 "$work/same"
grep -q "every package at the same version" "$work/same" || fail "no word of sameness: $(cat "$work/same")"

compare moved compare "$work/old.buildinfo" "$work/new.buildinfo"
expect 1 "$work/moved" \
    "  compiler was: g++ (Debian 12.2.0-14) 12.2.0" \
    "  compiler now: g++ (Debian 12.2.0-15) 12.2.0" \
    "  dpkg $arch: $(version_of dpkg) -> 0.1-planted (zentrova-1.0.0-linux-x86_64.tar.gz, zentrova-1.0.0-web.zip)" \
    "  libsdl2-2.0-0 arm64: 2.26.5+dfsg-1 -> absent (zentrova-1.0.0-linux-x86_64.tar.gz)" \
    "  zlib1g arm64: absent -> 1:1.2.13.dfsg-1 (zentrova-1.0.0-web.zip)"
head -n 1 "$work/moved" | grep -q "5 differences" || fail "no count: $(head -n 1 "$work/moved")"

# Before a build, against this machine and a project's sysroots (a copy of the script finds them
# beside it): bash as recorded; dpkg planted; SDL 2 moved in the arm64 sysroot; armel's sysroot
# not made yet, so its packages wait for the build.
project="$work/project"
mkdir -p "$project/scripts" "$project/build/arm64-sysroot"
cp "$buildinfo" "$project/scripts/"
script="$project/scripts/buildinfo.py"
echo "libsdl2-2.0-0 arm64 2.26.5+dfsg-2" >"$project/build/arm64-sysroot/.zentrova-packages"
echo "libsdl2-2.0-0: /usr/lib/aarch64-linux-gnu/libSDL2-2.0.so.0" >"$project/build/arm64-sysroot/.zentrova-files"
cat >"$work/now.buildinfo" <<RECORD
Compilers:
 g++ (Debian 12.2.0-14) 12.2.0

Artefact: zentrova-1.0.0-linux-arm64.tar.gz
Packages:
 bash $arch $(version_of bash)
 dpkg $arch 0.1-planted
 libc6 armel 2.36-9
 libsdl2-2.0-0 arm64 2.26.5+dfsg-1
RECORD
compare now.full check "$work/now.buildinfo"
mv "$work/now.full.status" "$work/now.status"
grep -v "^buildinfo: no armel sysroot yet" "$work/now.full" >"$work/now"
expect 1 "$work/now" \
    "  dpkg $arch: 0.1-planted -> $(version_of dpkg) (zentrova-1.0.0-linux-arm64.tar.gz)" \
    "  libsdl2-2.0-0 arm64: 2.26.5+dfsg-1 -> 2.26.5+dfsg-2 (zentrova-1.0.0-linux-arm64.tar.gz)"
grep -q "^buildinfo: no armel sysroot yet" "$work/now.full" || fail "armel's sysroot not said to be missing"

printf 'Artefact: a.zip\nPackages:\n bash 5.2\n' >"$work/broken.buildinfo"
compare broken compare "$work/old.buildinfo" "$work/broken.buildinfo"
[[ $(cat "$work/broken.status") == 1 && $(wc -l <"$work/broken") == 1 ]] ||
    fail "a broken record: $(cat "$work/broken")"
grep -qF "broken.buildinfo:3: not 'PACKAGE ARCHITECTURE VERSION'" "$work/broken" ||
    fail "the broken line not named: $(cat "$work/broken")"
echo "the same record; five differences named; against this machine and a sysroot, the planted and moved ones; a broken line refused"
