#!/usr/bin/env bash
# Counts instructions per pixel, outside rand(), for the static pass and the dissolve's busiest
# frames, with callgrind. The figure does not depend on the machine. Also prints the whole layer's
# instructions per frame and what they would cost at 200 MHz and one instruction a cycle.
#   bench/count_instructions.sh [BUILD_DIR]      (run from anywhere; default build dir: build)
#
# What is counted: only measured_repeats() of zentrova-layer-run (the layer drawn REPEATS times at
# one demo time), not the frames played to reach that time. "In rand()" is rand's inclusive cost
# (rand, random, the lock, random_r). The PLT jump to rand (one instruction a call, which
# callgrind by default charges to the caller) stays outside: it is the price of the call, like the
# call instruction itself, and the handheld pays it too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
run="$build/zentrova-layer-run"
[[ -x "$run" ]] || { echo "build zentrova-layer-run first: cmake --build $build --target zentrova-layer-run" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing: install the Debian package valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repeats=20
pixels=$((320 * 240))

# name, layer (by its name in the layer table), demo time
cases=(
    "static pass|static pass|9000"
    "dissolve, all blocks unfinished|block dissolve|15000"
    "dissolve, middle|block dissolve|18440"
)

printf '%-34s %12s %12s %10s %12s %12s\n' "layer" "per frame" "in rand()" "per pixel" \
    "outside rand" "ms @200MHz"
for c in "${cases[@]}"; do
    IFS='|' read -r name layer time <<<"$c"
    out="$work/callgrind.${layer// /-}.$time"
    (cd "$root" && valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='measured_repeats*' "$run" "$layer" "$time" "$repeats" 2>/dev/null)
    # Every function listed (threshold 100), each with its inclusive cost.
    annotated=$(callgrind_annotate --inclusive=yes --threshold=100 "$out")
    total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' <<<"$annotated")
    # The line whose function is exactly rand, from the C library: "N (P%)  FILE:rand [.../libc...]".
    in_rand=$(awk '$3 ~ /:rand$/ && $4 ~ /libc/ {gsub(",", "", $1); print $1; exit}' <<<"$annotated")
    [[ -n "$total" && -n "$in_rand" ]] || { echo "$name: cannot read callgrind's figures" >&2; exit 1; }
    awk -v n="$name" -v t="$total" -v r="$in_rand" -v p="$pixels" -v k="$repeats" 'BEGIN {
        printf "%-34s %12d %12d %10.2f %12.2f %12.1f\n", n, t / k, r / k, t / k / p,
            (t - r) / k / p, t / k / 200e3 }'
done
