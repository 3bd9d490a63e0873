#!/usr/bin/env bash
# The demo and the capture started from any folder, as an installed program is.
#   data_lookup_test.sh DEMO CAPTURE COMPARE_FRAMES VERSION
# Checks: --version prints the project's version; with no data folder anywhere each says so in
# one line naming every folder it tried and exits with status 1 before any other work; the
# data is found where ZENTROVA_DATA names it and beside the program, with the same frames as
# from the project root.
set -uo pipefail
demo=$(realpath "$1")
capture=$(realpath "$2")
compare=$(realpath "$3")
version=$4
source "$(dirname "$0")/../support/test_script.sh"
export ASAN_OPTIONS=detect_leaks=0
unset ZENTROVA_DATA DISPLAY WAYLAND_DISPLAY
mkdir "$work/empty"

for program in "$demo" "$capture"; do
    name=$(basename "$program")
    [[ $name == zentrova ]] && expected="zentrova $version" || expected="zentrova-capture $version"
    got=$(cd "$work/empty" && "$program" --version 2>&1) || fail "$name --version: status $?"
    [[ "$got" == "$expected" ]] || fail "$name --version printed '$got', not '$expected'"
done
echo "--version: $version from both"

# No data/ at all, and a file named data where the folder should be.
mkdir "$work/file-data"
echo "not a folder" >"$work/file-data/data"
for folder in "$work/empty" "$work/file-data"; do
    for program in "$demo" "$capture"; do
        name=$(basename "$program")
        (cd "$folder" && ZENTROVA_DATA="$work/nowhere" exec "$program" \
            $([[ $name == zentrova-capture ]] && echo --times 24000 --frames "$work/frames")) \
            >"$work/stdout" 2>"$work/stderr"
        status=$?
        [[ $status -eq 1 ]] || fail "$name in $folder: status $status, not 1"
        mapfile -t lines <"$work/stderr"
        ((${#lines[@]} == 1)) || fail "$name in $folder printed ${#lines[@]} lines: $(cat "$work/stderr")"
        [[ "${lines[0]}" == "$name: cannot find the data folder: "* ]] || fail "$name: '${lines[0]}'"
        for tried in "$work/nowhere" "$(dirname "$program")/data" "$folder/data"; do
            [[ "${lines[0]}" == *"$tried"* ]] || fail "$name does not name $tried: '${lines[0]}'"
        done
        [[ ! -e "$work/frames" ]] || fail "$name made its frames folder before finding the data"
        echo "in $(basename "$folder"): '${lines[0]}', status 1"
    done
done

# The frames from the project root are the ones to match.
(cd "$root" && "$capture" --times 24000,52000 --frames "$work/from-root" 2>/dev/null) ||
    fail "the capture failed from the project root"
(cd "$work/empty" && ZENTROVA_DATA="$root/data" "$capture" --times 24000,52000 \
    --frames "$work/from-environment" 2>"$work/stderr") ||
    fail "the capture with ZENTROVA_DATA failed: $(cat "$work/stderr")"
"$compare" "$work/from-root" "$work/from-environment" >/dev/null ||
    fail "the frames with ZENTROVA_DATA differ from the project root's"
mkdir "$work/bin"
cp "$capture" "$work/bin/"
ln -s "$root/data" "$work/bin/data"
(cd "$work/empty" && "$work/bin/zentrova-capture" --times 24000,52000 \
    --frames "$work/beside" 2>"$work/stderr") ||
    fail "the capture with data/ beside it failed: $(cat "$work/stderr")"
"$compare" "$work/from-root" "$work/beside" >/dev/null ||
    fail "the frames with data/ beside the program differ from the project root's"
echo "ZENTROVA_DATA and data/ beside the program: the same frames as from the project root"
