#!/usr/bin/env bash
# Counts the ARM instructions of every layer, and of whole frames, over the demo played at 30
# frames a second, with a qemu-user plugin (bench/qemu_count_plugin.c) on a cross-built tree
# (armel or arm64):
#   bench/count_arm_instructions.sh [BUILD_DIR] [FPS]   (default build/armel, 30)
# The tree comes from scripts/arch_build.sh ARCH; the plugin is compiled here with the host's
# C compiler. The figures do not depend on the machine: they are instructions, split into the
# program's own code, the C library (with the kernel's atomic helpers it uses) and the other
# libraries (SDL), with the time each would take at 200 MHz and one instruction a cycle.
set -euo pipefail
source "$(dirname "$0")/../tests/support/test_script.sh"
build=$(realpath "${1:-$root/build/armel}")
fps=${2:-30}
run="$build/zentrova-count-run"
arch=$(sed -n 's/^ZENTROVA_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[[ -n "$arch" && -x "$run" ]] ||
    fail "build it first: scripts/arch_build.sh armel (or arm64) zentrova-count-run"
eval "$("$root/scripts/arch_info.sh" "$arch")"
sysroot="$root/build/$arch-sysroot"
command -v "$arch_qemu" >/dev/null || fail "$arch_qemu is missing: install the Debian package qemu-user"

cc -shared -fPIC -O2 -Wall -Wextra -Werror -I"$root" "$root/bench/qemu_count_plugin.c" \
    -o "$work/count.so"
(cd "$root" && "$arch_qemu" -L "$sysroot" -plugin "$work/count.so" -d plugin -D "$work/counts" \
    "$run" "$fps" >"$work/names")

# Layer 0 is an empty stretch: what the marks themselves add to every stretch (own code).
awk -v fps="$fps" '
    function ms(n) { return n / 200e3 }
    FNR == NR { name[$2] = substr($0, index($0, $3)); layers++; next }
    $1 == "layer" && $2 == 0 { mark = $4; next }
    $1 == "layer" { layer[$2] = $0; next }
    $1 == "frame" && $3 >= 0 {
        own = $4 - layers * mark; t = own + $5 + $6
        if (!frames) first = $3
        last = $3; frames++; sum += t; sum_own += own; sum_libc += $5; sum_other += $6
        if (t > busiest) { busiest = t; at = $3; b_own = own; b_libc = $5; b_other = $6 }
    }
    END {
        printf "Each layer at its busiest time (the demo played at %d fps)\n", fps
        printf "%-28s %8s %12s %12s %12s %12s %10s\n", "layer", "time", "own code", "C library", \
            "other libs", "total", "ms@200MHz"
        for (l = 1; l <= layers; l++) {
            split(layer[l], f, " ")
            own = f[4] - mark; t = own + f[5] + f[6]
            printf "%-28s %8.0f %12.0f %12.0f %12.0f %12.0f %10.3f\n", l " " name[l], f[3], own, \
                f[5], f[6], t, ms(t)
        }
        printf "\nAll %d layers, %d frames from %d to %d ms\n", layers, frames, first, last
        printf "%-22s %12s %12s %12s %12s %10s\n", "", "own code", "C library", "other libs", \
            "total", "ms@200MHz"
        printf "%-22s %12.0f %12.0f %12.0f %12.0f %10.3f\n", "busiest frame (" at ")", b_own, b_libc, \
            b_other, busiest, ms(busiest)
        printf "%-22s %12.0f %12.0f %12.0f %12.0f %10.3f\n", "mean frame", sum_own / frames, \
            sum_libc / frames, sum_other / frames, sum / frames, ms(sum / frames)
        printf "%-22s %12.0f %12.0f %12.0f %12.0f %10.1f\n", "whole demo", sum_own, sum_libc, sum_other, \
            sum, ms(sum)
        printf "\nThe marks around each layer call add %d instructions, taken off above.\n", mark
    }' "$work/names" "$work/counts"
