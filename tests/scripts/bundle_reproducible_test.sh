#!/usr/bin/env bash
# The release archive of this machine's architecture, packed twice from copies of the project in
# two folders (one whose name holds spaces and non-ASCII letters) under different umasks, is the
# same to the byte; no file in it holds the name of the folder it was built in; and its
# libraries' copyright files are in it.
#   bundle_reproducible_test.sh PROJECT SCRATCH_PARENT
# The scratch folder is made inside SCRATCH_PARENT (the build tree). The copies are compiled
# afresh, with no compiler cache: one could hand a copy objects compiled in the other folder.
set -euo pipefail
project=$(realpath "$1")
parent=$(realpath "$2")
source "$(dirname "$0")/../support/test_script.sh"
scratch=$(mktemp -d "$parent/reproduced.XXXXXX")
trap 'rm -rf "$scratch"; clean_up' EXIT
arch=$(dpkg --print-architecture)
# Both from the same commit's date, as the copies are no git checkouts.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$project" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH CCACHE_DISABLE=1

folders=("$scratch/first" "$scratch/the second, été")
masks=(022 077)
for i in 0 1; do
    copy="${folders[i]}/zentrova"
    mkdir -p "$copy"
    tar -C "$project" --exclude=./build --exclude=./.git --exclude=./dist -cf - . | tar -C "$copy" -xf -
    (umask "${masks[i]}" && "$copy/scripts/bundle.sh" "$arch" "$copy/dist") >"$work/pack$i.log" 2>&1 ||
        fail "packing in ${folders[i]} failed: $(tail -20 "$work/pack$i.log")"
done
first=("${folders[0]}"/zentrova/dist/*.tar.gz)
second=("${folders[1]}"/zentrova/dist/*.tar.gz)
[[ ${#first[@]} -eq 1 && -f "${first[0]}" ]] || fail "no archive in ${folders[0]}/zentrova/dist"
[[ "${first[0]##*/}" == "${second[0]##*/}" ]] || fail "named ${first[0]##*/} and ${second[0]##*/}"
sha256sum "${first[0]}" "${second[0]}"
cmp "${first[0]}" "${second[0]}" || fail "the two archives differ"

mkdir "$work/unpacked"
tar -xzf "${first[0]}" -C "$work/unpacked"
# The libraries' licences come with them: libmikmod's, the LGPL, among them.
grep -q "License: LGPL" "$work/unpacked"/*/lib/copyright/libmikmod3 ||
    fail "lib/copyright/ holds no libmikmod3 copyright file with its licence"
name=${scratch##*/}
found=$(grep -rlaF "$name" "$work/unpacked" || true)
[[ -z "$found" ]] || fail "these files hold the build folder's name $name: $found"
echo "${first[0]##*/}: the same bytes from both folders, $(find "$work/unpacked" -type f | wc -l) files, none naming $name"
