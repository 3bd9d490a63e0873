#!/usr/bin/env bash
# The web page built from two copies of the project, in two folders of different names (one
# with a space) and under different umasks, gives the same one-file page to the byte, and no
# file the builds make for a visitor holds the name of a folder they were built in.
#   reproducible_page_test.sh PROJECT SCRATCH_PARENT VERSION
# The copies are made inside SCRATCH_PARENT (the build tree), so a compiler cache that covers
# the tree covers them too; both use the project's libmikmod for the page (scripts/mikmod.sh web).
set -euo pipefail
project=$(realpath "$1")
parent=$(realpath "$2")
version=$3
scratch=$(mktemp -d "$parent/page_twice.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$project/scripts/setup.sh" "$project/scripts/packages-web.txt" >/dev/null
"$project/scripts/setup.sh" "$project/scripts/packages-release.txt" >/dev/null
mikmod=$("$project/scripts/mikmod.sh" web)

copies=("$scratch/first copy/zentrova" "$scratch/second/tree")
umasks=(0022 0077)
for i in 0 1; do
    copy=${copies[$i]}
    mkdir -p "$copy"
    tar -C "$project" --exclude=./build --exclude=./dist --exclude=./.git -cf - . |
        tar -C "$copy" -xf -
    (
        umask "${umasks[$i]}"
        cd "$copy"
        cmake --preset web -DZENTROVA_MIKMOD="$mikmod" >/dev/null
        cmake --build --preset web -j"$(nproc)" >"$scratch/build.log" 2>&1 ||
            { cat "$scratch/build.log"; exit 1; }
    )
done

page="build/web-build/zentrova-$version.html"
first="${copies[0]}/$page" second="${copies[1]}/$page"
[[ -s "$first" ]] || { echo "FAIL: no $page"; exit 1; }
if ! cmp -s "$first" "$second"; then
    diffoscope --no-progress --text - --max-text-report-size 30000 "$first" "$second" || true
    echo "FAIL: the one-file page differs between the two builds (above)"
    exit 1
fi
echo "$page: $(stat -c %s "$first") bytes, the same from both folders"

# The scratch folder's name is in every path of both builds; the project's is where libmikmod
# was built.
failed=0
for copy in "${copies[@]}"; do
    for name in "$(basename "$scratch")" "$project"; do
        holding=$(grep -rlF -- "$name" "$copy/$page" "$copy/build/web" || true)
        if [[ -n "$holding" ]]; then
            echo "FAIL: these files hold '$name':"
            echo "$holding"
            failed=1
        fi
    done
done
((failed == 0)) || exit 1
echo "no file of the page holds the folders it was built in"
