#!/usr/bin/env bash
# Runs one fuzz target over its seeds (made from data/ by make_seeds.sh) and the inputs that
# fuzzing found before (regressions/TARGET), then on a fixed number of new inputs from a fixed
# seed, so that every run tries the same inputs. Any crash, leak, sanitizer report, input over
# 256 MB or hang fails it, with the input printed; so does a picture target whose decoder is not
# the instrumented SDL 2.
#   fuzz_test.sh FUZZ_TREE TARGET
set -euo pipefail
source "$(dirname "$0")/../support/test_script.sh"
source "$root/tests/fuzz/fuzz_options.sh"
tree=$(realpath "$1")
target=$2
program=$tree/zentrova-fuzz-$target
[[ -x "$program" ]] || fail "no $program: scripts/fuzz_build.sh builds it"
declare -A new_inputs=([module]=4000 [picture]=100000 [capture-options]=150000 [data-folder]=150000)
"$root/tests/fuzz/make_seeds.sh" "$target" "$work/seeds"
mkdir -p "$work/found"
corpus=("$work/seeds")
regressions=$root/tests/fuzz/regressions/$target
[[ ! -d "$regressions" ]] || corpus+=("$regressions")
seeds=$(find "${corpus[@]}" -type f | wc -l)
mapfile -t options < <(fuzz_options "$target")
# libFuzzer counts the corpus's runs among -runs.
(cd "$work" && "$program" "${options[@]}" -seed=1 -runs=$((seeds + new_inputs[$target])) \
    -artifact_prefix="$work/" "$work/found" "${corpus[@]}") >"$work/log" 2>&1 || {
    cat "$work/log"
    fail "$target: a finding (the input is printed above)"
}
# The picture is decoded by SDL 2 (through sdl12-compat): its instrumented build must be the one
# loaded, a module of its own beside the target's, or the fuzzer runs blind inside the decoder.
declare -A modules=([picture]=2)
grep -q "^INFO: Loaded ${modules[$target]:-1} modules " "$work/log" || {
    grep '^INFO: Loaded' "$work/log"
    fail "$target: not ${modules[$target]:-1} instrumented modules (scripts/fuzz_build.sh)"
}
grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units' "$work/log"
echo "$target: $seeds corpus inputs and ${new_inputs[$target]} new ones, no finding"
