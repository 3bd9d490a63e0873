#!/usr/bin/env bash
# Counts instructions per pixel, outside rand(), for the static pass and the dissolve's busiest
# frame, with callgrind. The figure does not depend on the machine: at 200 MHz and about one
# instruction a cycle, a layer of N instructions per pixel costs N * 76800 / 200e6 s per frame.
#   bench/count_instructions.sh [BUILD_DIR]      (run from anywhere; default build dir: build)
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

# name, layer, demo time
cases=(
    "static pass|3|9000"
    "dissolve, all blocks unfinished|5|15000"
    "dissolve, middle|5|18440"
)

printf '%-34s %14s %14s %12s %12s\n' "layer" "instructions" "in rand()" "per pixel" "outside rand"
for c in "${cases[@]}"; do
    IFS='|' read -r name layer time <<<"$c"
    out="$work/callgrind.$layer.$time"
    (cd "$root" && valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='measured_repeats*' "$run" "$layer" "$time" "$repeats" 2>/dev/null)
    annotated=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null)
    total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' <<<"$annotated")
    in_rand=$(awk '$0 ~ /[^_]rand [^_(]|\(rand\)|:rand |[ :]rand$/ && $0 !~ /random/ {gsub(",", "", $1); print $1; exit}' <<<"$annotated")
    in_rand=${in_rand:-0}
    awk -v n="$name" -v t="$total" -v r="$in_rand" -v p="$pixels" -v k="$repeats" 'BEGIN {
        printf "%-34s %14d %14d %12.2f %12.2f\n", n, t / k, r / k, t / k / p, (t - r) / k / p }'
done
