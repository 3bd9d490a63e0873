#!/usr/bin/env bash
# An install made with `cmake --install --prefix`, then moved as a whole, still finds its data:
# the demo runs from a folder without data/ and ends by Escape with status 0 and no warning.
# The menu entry, the AppStream metadata and the manual pages it installs pass their checkers.
#   moved_install_test.sh BUILD_DIR TICKS_SHIM
set -uo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../support/test_script.sh"
shim=$(preloadable "$2")
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
unset ZENTROVA_DATA
cmake --install "$build" --prefix "$work/installed" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"
mv "$work/installed" "$work/moved"
share="$work/moved/share"
desktop-file-validate "$share/applications/zentrova.desktop" || fail "the menu entry is faulty (above)"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$work/appstream.log" ||
    fail "the AppStream metadata is faulty: $(cat "$work/appstream.log")"
for page in man6/zentrova.6 man1/zentrova-capture.1; do
    warnings=$(groff -ww -z -man "$share/man/$page" 2>&1)
    [[ -z "$warnings" ]] || fail "$page: $warnings"
done
for size in 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/zentrova.png"
    [[ $(identify -format '%wx%h' "$icon" 2>&1) == "${size}x${size}" ]] || fail "no ${size}x$size icon"
done
echo "menu entry, metadata, manual pages and icons pass their checks"
demo="$work/moved/games/zentrova"
libasan=$(sanitizer_runtime "$demo")
export LD_PRELOAD="${libasan:+$libasan }$shim" TICKS_SHIM_LOG="$work/ticks"
source "$root/tests/support/x_server.sh"
source "$root/tests/support/demo_process.sh"
start_x
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$demo" --window) 2>"$work/stderr" &
demo_pid=$!
wait_until_running || fail "the moved demo exited at start (status $status): $(cat "$work/stderr")"
wait_for_frames 0
xdotool key Escape
wait_exit 60 || fail "the moved demo still runs a minute after its last frame"
[[ $status -eq 0 ]] || fail "the moved demo ended with status $status: $(cat "$work/stderr")"
[[ ! -s "$work/stderr" ]] || fail "the moved demo warned: $(cat "$work/stderr")"
echo "installed, moved and run from elsewhere: $(frames_drawn) frames, status 0, no warning"
