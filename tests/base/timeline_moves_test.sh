#!/usr/bin/env bash
# Moves the tile swap one second later in a copy of the project's timeline, builds the copy's
# capture tool and composer, and checks that the scene and its music moved together:
#   - the copy's frames at the old times + 1000 equal this build's frames at the old times;
#   - the copy's song starts its tile swap section about a second later, within a row, while the
#     sections before the title keep their times.
#   timeline_moves_test.sh CAPTURE_TOOL SECTION_TIMES COMPARE_FRAMES
set -euo pipefail
capture=$(realpath "$1")
section_times=$(realpath "$2")
compare=$(realpath "$3")
source "$(dirname "$0")/../support/test_script.sh"

# The copy: every file of the project but its build trees.
mkdir "$work/copy"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/copy" -xf -
timeline="$work/copy/base/timeline.h"
grep -q 'kTileSwap{30600, 34400}' "$timeline" || fail "the timeline no longer has the tile swap this test moves"
sed -i 's/kTileSwap{30600, 34400}/kTileSwap{31600, 34400}/' "$timeline"
cmake -S "$work/copy" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j"$(nproc)" --target zentrova-capture zentrova-composer >/dev/null

# The scene: same frames a second later (the title before it is drawn at the same time in both).
(cd "$root" && "$capture" --times 29000,30700,32000 --frames "$work/before" >/dev/null 2>&1)
(cd "$work/copy" && "$work/build/zentrova-capture" --times 29000,31700,33000 \
    --frames "$work/after" >/dev/null 2>&1)
mv "$work/after/t031700.png" "$work/after/t030700.png"
mv "$work/after/t033000.png" "$work/after/t032000.png"
"$compare" "$work/before" "$work/after" | tail -n1 | grep -q ' 0 differ' ||
    fail "the moved tile swap does not draw the same frames a second later"

# The music: the tile swap section (the fourth) starts a second later, within a row (~120 ms);
# the sections before the title do not move.
"$work/build/zentrova-composer" "$work/moved.xm"
mapfile -t before < <("$section_times" "$root/data/zentrova.xm")
mapfile -t after < <("$section_times" "$work/moved.xm")
awk -v b="${before[3]}" -v a="${after[3]}" 'BEGIN { d = a - b; exit !(d > 880 && d < 1120) }' ||
    fail "the tile swap section moved from ${before[3]} to ${after[3]} ms, not by a second"
[[ "${before[0]} ${before[1]} ${before[2]}" == "${after[0]} ${after[1]} ${after[2]}" ]] ||
    fail "sections before the title moved: ${before[*]:0:3} -> ${after[*]:0:3}"
echo "tile swap: scene moved by 1000 ms, its section from ${before[3]} to ${after[3]} ms"
