#!/usr/bin/env bash
# Runs one fuzz target for as long as asked, on a corpus kept between runs, and prints
# libFuzzer's figures at the end (executions, coverage as cov: and ft:, the corpus):
#   bench/fuzz.sh TARGET MINUTES    TARGET: module, picture, capture-options or data-folder
# Builds the fuzz tree first (scripts/fuzz_build.sh). The corpus grows in
# build/fuzz-corpus/TARGET/found, from the seeds make_seeds.sh makes from data/ and the committed
# regression inputs; a finding is written beside it (crash-*, leak-*, oom-*, timeout-*), to be
# fixed and then committed to tests/fuzz/regressions/TARGET. libFuzzer's log is in .../log.
# The machine is shared: run it under nice -n 19.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/fuzz/fuzz_options.sh"
if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: bench/fuzz.sh TARGET MINUTES" >&2
    exit 2
fi
target=$1
minutes=$2
mkdir -p "$root/build"
# Several targets may be started at once: one builds the tree while the others wait.
flock "$root/build/fuzz.lock" "$root/scripts/fuzz_build.sh" >&2
program=$root/build/fuzz/zentrova-fuzz-$target
[[ -x "$program" ]] || { echo "bench/fuzz.sh: no fuzz target '$target'" >&2; exit 2; }
folder=$root/build/fuzz-corpus/$target
rm -rf "$folder/seeds"
mkdir -p "$folder/found"
"$root/tests/fuzz/make_seeds.sh" "$target" "$folder/seeds"
corpus=("$folder/seeds")
regressions=$root/tests/fuzz/regressions/$target
[[ ! -d "$regressions" ]] || corpus+=("$regressions")
mapfile -t options < <(fuzz_options "$target")
# The run goes on past a finding (each is a file beside the corpus) and uses a copy of the
# target, so that the tree can be rebuilt meanwhile.
cp "$program" "$folder/"
status=0
(cd "$folder" && "./zentrova-fuzz-$target" "${options[@]}" -fork=1 -ignore_crashes=1 \
    -ignore_ooms=1 -ignore_timeouts=1 -max_total_time=$((minutes * 60)) \
    -artifact_prefix="$folder/" "$folder/found" "${corpus[@]}") >"$folder/log" 2>&1 ||
    status=$?
grep -E '^#[0-9]+: cov:' "$folder/log" | tail -1
findings=$(find "$folder" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
    -o -maxdepth 1 -name 'oom-*' -o -maxdepth 1 -name 'timeout-*' | sort)
if [[ -n "$findings" || $status -ne 0 ]]; then
    echo "bench/fuzz.sh: $target: findings (status $status), see $folder/log:" >&2
    echo "$findings" >&2
    exit 1
fi
echo "$target: no finding in $minutes minutes"
