#!/usr/bin/env bash
# The release archive's launcher, started as a user may start it: directly, through symlinks of
# any name (one called zentrova among them, the demo's own name), through a chain of links,
# from any folder, from a folder whose name holds spaces, quotes and non-ASCII letters, and
# through an emulator whose path holds a space, and with arguments, passed on as they are. A
# stand-in demo reports the folder it runs in and its arguments.
#   release_launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$(realpath "$1")
source "$(dirname "$0")/../support/test_script.sh"

release="$work/it's a \"release\" été/zentrova-1.0.0-linux-armhf"
mkdir -p "$release/data" "$work/links" "$work/elsewhere" "$work/my emulator"
cp "$launcher" "$release/zentrova.sh"
cat >"$release/zentrova" <<'DEMO'
#!/bin/sh
[ -d data ] || { echo "no data/ in $PWD"; exit 3; }
echo "demo in $PWD"
[ $# -eq 0 ] || printf '%s\n' "$@"
DEMO
cat >"$work/my emulator/run" <<'EMULATOR'
#!/bin/sh
echo "emulated"
exec "$@"
EMULATOR
chmod +x "$release/zentrova.sh" "$release/zentrova" "$work/my emulator/run"

ln -s "$release/zentrova.sh" "$work/links/zentrova"
ln -s "$release/zentrova.sh" "$work/links/play"
ln -s ../links/play "$work/elsewhere/chained"
ln -s "../it's a \"release\" été/zentrova-1.0.0-linux-armhf/zentrova.sh" "$work/links/relative"

expected="demo in $release"
# Each case: the folder to start from, then the command.
cases=(
    "$release|./zentrova.sh"
    "/|$release/zentrova.sh"
    "$work/links|./zentrova"
    "/|$work/links/zentrova"
    "$work/elsewhere|../links/play"
    "$work/elsewhere|./chained"
    "/|$work/links/relative"
)
for case in "${cases[@]}"; do
    from=${case%%|*} command=${case#*|}
    # A launcher that runs itself again never ends: two minutes is far beyond any real start.
    out=$(cd "$from" && timeout 120 "$command" 2>&1) || fail "$command from $from: status $?: $out"
    [[ $out == "$expected" ]] || fail "$command from $from said '$out'"
done

out=$(cd / && timeout 120 "$work/links/play" " --window" "2 'x'" 2>&1) ||
    fail "with arguments: status $?: $out"
[[ $out == "$expected"$'\n --window\n'"2 'x'" ]] || fail "with arguments it said '$out'"

quoted_emulator="'$work/my emulator/run'"
out=$(cd / && ZENTROVA_EMULATOR=$quoted_emulator timeout 120 "$work/links/zentrova" 2>&1) ||
    fail "through the emulator: status $?: $out"
[[ $out == $'emulated\n'"$expected" ]] || fail "through the emulator it said '$out'"
echo "${#cases[@]} ways to start it and one emulator: the demo ran in its own folder each time"
