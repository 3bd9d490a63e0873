#!/usr/bin/env bash
# Counts instructions per pixel for the static pass and the dissolve's busiest frames, with
# callgrind: everything the layer does (making its random numbers, reading, looking up and
# writing its pixels). The figure does not depend on the machine. Also prints the whole layer's
# instructions per frame and what they would cost at 200 MHz and one instruction a cycle.
#   bench/count_instructions.sh [BUILD_DIR]      (run from anywhere; default build/release)
#
# What is counted: only measured_repeats() of zentrova-layer-run (the layer drawn REPEATS times at
# one demo time), not the frames played to reach that time.
set -euo pipefail
source "$(dirname "$0")/../tests/support/test_script.sh"
build=$(realpath "${1:-$root/build/release}")
run="$build/zentrova-layer-run"
[[ -x "$run" ]] || fail "build zentrova-layer-run first: cmake --build $build --target zentrova-layer-run"
command -v valgrind >/dev/null || fail "valgrind is missing: install the Debian package valgrind"
repeats=20
pixels=$((320 * 240))
# Everything included, per screen pixel, on x86-64.
most_per_pixel=20

# name, layer (by its name in the layer table), demo time
cases=(
    "static pass|static pass|9000"
    "dissolve, all blocks unfinished|block dissolve|15000"
    "dissolve, middle|block dissolve|18440"
)

printf '%-34s %12s %10s %8s %12s\n' "layer" "per frame" "per pixel" "target" "ms @200MHz"
for c in "${cases[@]}"; do
    IFS='|' read -r name layer time <<<"$c"
    out="$work/callgrind.${layer// /-}.$time"
    (cd "$root" && valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='measured_repeats*' "$run" "$layer" "$time" "$repeats" 2>/dev/null)
    total=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    [[ -n "$total" ]] || fail "$name: cannot read callgrind's figures"
    awk -v n="$name" -v t="$total" -v p="$pixels" -v k="$repeats" -v most="$most_per_pixel" 'BEGIN {
        per_pixel = t / k / p
        printf "%-34s %12d %10.2f %8s %12.2f\n", n, t / k, per_pixel,
            (per_pixel <= most ? "met" : "NOT MET"), t / k / 200e3 }'
done
