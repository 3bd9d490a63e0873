#!/usr/bin/env bash
# What the GP2X console's build costs, counted under qemu-arm's ARMv4T core with a plugin that
# counts the instructions between system calls (bench/qemu_call_gaps_plugin.c), on the picture
# harness (zentrova-clocked.gpe: the shipped program with its clock read from a file, so each
# frame comes at the capture's schedule):
#   bench/count_gp2x.sh [BUILD_DIR]   (default build/gp2x, from scripts/arch_build.sh gp2x)
# - every frame at 60 fps, silent: the instructions from one clock reading to the next (the
#   frame's layers, the copy to /dev/fb0, the buttons), the busiest and the mean;
# - the music at 1 frame a second, so the sound device is fed a second at a time: the
#   instructions a fragment (1024 stereo frames) of music takes to render, made a second at
#   11025 Hz;
# - the memory of the whole run: the program's image, the heap at its largest and the mapped
#   display.
# The figures are instructions: at 200 MHz and one a cycle, 2 M is 10 ms.
set -euo pipefail
source "$(dirname "$0")/../tests/support/test_script.sh"
build=$(realpath "${1:-$root/build/gp2x}")
harness="$build/zentrova-clocked.gpe"
[[ -f "$harness" ]] || fail "build it first: scripts/arch_build.sh gp2x"
eval "$("$root/scripts/arch_info.sh" gp2x)"
# The demo's end, from this machine's capture tool (the release tree's).
(cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j"$(nproc)" --target zentrova-capture >/dev/null)
demo_end=$(timeline_value "$root/build/release/zentrova-capture" demo_end)
read -ra emulator <<<"$arch_qemu"
cc -shared -fPIC -O2 -Wall -Wextra -Werror "$root/bench/qemu_call_gaps_plugin.c" -o "$work/gaps.so"

# ROOT/dev with a display and a clock of FPS readings a second; a sound device when asked.
stand_ins() {
    local dev=$1 fps=$2
    mkdir -p "$dev"
    head -c 153600 /dev/zero >"$dev/fb0"
    python3 -c '
import sys
fps, end, start, times, i = int(sys.argv[1]), int(sys.argv[2]), 1000000, [], 0
while not times or times[-1] < end:
    times.append(400 + i * 1000 // fps)
    i += 1
sys.stdout.buffer.write(b"".join(w.to_bytes(4, "little") for w in [start] + [start - 400 + t for t in times]))' \
        "$fps" "$demo_end" >"$dev/zentrova-clock"
}
counted_run() {  # counted_run ROOT LOG
    (cd "$root" && "${emulator[@]}" -L "$1" -plugin "$work/gaps.so" -d plugin,strace -D "$2" \
        "$harness" >/dev/null)
}

stand_ins "$work/frames/dev" 60
counted_run "$work/frames" "$work/frames.log"
stand_ins "$work/music/dev" 1
: >"$work/music/dev/dsp"
counted_run "$work/music" "$work/music.log"

python3 - "$work/frames.log" "$work/music.log" "$build/zentrova.elf" <<'PY'
import re, subprocess, sys

def read_log(path, device):
    """The plugin's lines (number, first argument, instructions) from the open of `device` on,
    and the descriptor it got (strace's lines, in the same log)."""
    calls, fd = [], None
    for line in open(path, errors="replace"):
        plugin = re.match(r"^(\d+) (\d+) (\d+)$", line)
        if plugin and fd is not None:
            calls.append(tuple(int(x) for x in plugin.groups()))
            continue
        opened = re.match(r'^\d+ open\("([^"]+)",.*\) = (\d+)$', line)
        if opened and opened.group(1) == device:
            fd = int(opened.group(2))
    return calls, fd

calls, clock = read_log(sys.argv[1], "/dev/zentrova-clock")
frames, current, started = [], 0, False
for number, first, count in calls:
    current += count
    if number == 3 and first == clock:
        if started:
            frames.append(current)
        started, current = True, 0
times = [400 + i * 1000 // 60 for i in range(len(frames))]
busiest = max(range(len(frames)), key=frames.__getitem__)
print(f"frames at 60 fps: {len(frames)}; busiest at demo time {times[busiest]}:"
      f" {frames[busiest] / 1e6:.3f} M instructions ({frames[busiest] / 200e3:.2f} ms at 200 MHz);"
      f" mean {sum(frames) / len(frames) / 1e6:.3f} M")

brks = [int(m.group(1), 16) for m in re.finditer(r"brk\((?:NULL|0x[0-9a-f]+)\) = 0x([0-9a-f]+)",
                                                  open(sys.argv[1]).read() + open(sys.argv[2]).read())]
heap = max(brks) - min(brks)
mapped = sum(int(m.group(1)) for m in re.finditer(r"mmap2\(NULL,(\d+),", open(sys.argv[1]).read()))
segments = subprocess.run(["arm-none-eabi-readelf", "-lW", sys.argv[3]], capture_output=True,
                          text=True, check=True).stdout
image = sum(int(f[5], 16) for f in (l.split() for l in segments.splitlines()) if f and f[0] == "LOAD")

calls, dsp = read_log(sys.argv[2], "/dev/dsp")
fragments, previous = [], None
for number, first, count in calls:
    is_write = number == 4 and first == dsp
    if is_write and previous == "write":
        fragments.append(count)
    previous = "write" if is_write else "other"
per_second = 11025 / 1024
print(f"music at 11025 Hz stereo: {len(fragments)} fragments of 1024 frames rendered back to back;"
      f" a second takes {sum(fragments) / len(fragments) * per_second / 1e6:.2f} M instructions on"
      f" the mean, {max(fragments) * per_second / 1e6:.2f} M at the busiest fragment's rate"
      f" ({sum(fragments) / len(fragments) * per_second / 2e6:.1f} % of 200 MHz)")
print(f"memory: image {image / 1e6:.2f} MB, heap at its largest {heap / 1e6:.2f} MB, mapped display"
      f" {mapped / 1e6:.2f} MB: {(image + heap + mapped) / 1e6:.2f} MB besides the stack")
PY
