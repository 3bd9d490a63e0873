#!/usr/bin/env bash
# Runs one fuzz target over its seeds (made from data/ by make_seeds.sh) and the inputs that
# fuzzing found before (regressions/TARGET), then on a fixed number of new inputs from a fixed
# seed, so that every run tries the same inputs. Any crash, leak, sanitizer report, input over
# 256 MB or hang fails it, with the input printed.
#   fuzz_test.sh FUZZ_TREE TARGET
set -euo pipefail
source "$(dirname "$0")/../support/test_script.sh"
source "$root/tests/fuzz/fuzz_options.sh"
tree=$(realpath "$1")
target=$2
program=$tree/zentrova-fuzz-$target
[[ -x "$program" ]] || fail "no $program: scripts/fuzz_build.sh builds it"
declare -A new_inputs=([module]=1500 [picture]=20000 [capture-options]=50000 [data-folder]=50000)
"$root/tests/fuzz/make_seeds.sh" "$target" "$work/seeds"
mkdir -p "$work/found" "$root/tests/fuzz/regressions/$target"
seeds=$(find "$work/seeds" "$root/tests/fuzz/regressions/$target" -type f | wc -l)
mapfile -t options < <(fuzz_options "$target")
# libFuzzer counts the corpus's runs among -runs.
(cd "$work" && "$program" "${options[@]}" -seed=1 -runs=$((seeds + new_inputs[$target])) \
    -artifact_prefix="$work/" "$work/found" "$work/seeds" \
    "$root/tests/fuzz/regressions/$target") >"$work/log" 2>&1 || {
    cat "$work/log"
    fail "$target: a finding (the input is printed above)"
}
grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units' "$work/log"
echo "$target: $seeds corpus inputs and ${new_inputs[$target]} new ones, no finding"
