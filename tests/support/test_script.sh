# Sourced first by the test scripts. Sets root (the project) and work (a scratch folder, removed
# at exit together with any demo, window manager, X server or sound server the script started:
# demo_pid, wm_pid, xvfb_pid, pulse_pid, stuck_pid), and gives fail, timeline_value and
# sanitizer_runtime.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
# The cleanup never fails, so a script under set -e keeps its own exit status.
clean_up() {
    local pid
    for pid in "${demo_pid:-}" "${wm_pid:-}" "${xvfb_pid:-}" "${pulse_pid:-}" "${stuck_pid:-}"; do
        [[ -z "$pid" ]] || kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap clean_up EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A line of the demo's timeline as the capture tool prints it with --timeline ("demo_end 70000",
# "screen 320 240"): timeline_value CAPTURE NAME prints what follows NAME.
timeline_value() {
    "$1" --timeline | awk -v name="$2" '$1 == name { sub(/^[^ ]+ /, ""); print; found = 1 }
                                        END { exit !found }'
}

# The sanitizer runtime a program is linked with (empty for a plain build): a preloaded shim
# must come after it in LD_PRELOAD.
sanitizer_runtime() { ldd "$1" | awk '/libasan/ {print $3}'; }

# A library to preload, by a path that LD_PRELOAD can carry: the loader splits its list at spaces
# and colons, so a library whose path holds one (a project in such a folder) is copied into the
# scratch folder first.
preloadable() {
    local path
    path=$(realpath "$1")
    if [[ $path == *[\ :]* ]]; then
        cp "$path" "$work/" && path="$work/$(basename "$path")"
    fi
    echo "$path"
}
