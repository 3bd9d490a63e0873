#!/usr/bin/env bash
# Runs the console build (build/gp2x) under qemu-arm's ARMv4T core (-cpu ti925t), with a folder
# of stand-ins for the console's devices as its root (-L): /dev/fb0 a file of the display's
# 153,600 bytes, /dev/dsp a file that collects the sound, /dev/GPIO a file of button words read
# in turn (or FIFOs, for the picture harness). qemu-user does not redirect chdir or execve: the
# hand-off to the menu is checked in the -strace log.
#   gp2x_test.sh MODE TREE FRAME_DRIVER SOUND_DEVICE CAPTURE EMULATOR...
# Modes:
#   instruction_set  the disassembly of both programs has no ARMv5-or-later instruction, no Thumb
#                    code and no EABI system call, and the .gpe is the stripped program
#   run              the shipped zentrova.gpe, the whole demo in real time, the F100's high
#                    button bits set throughout: every call in the 2.4.25 table, the data files
#                    made blocking once open, the menu at the end, the capture's last frame on
#                    the display, the capture's sound in the device
#   pictures         the picture harness, driven frame by frame at the capture's 60 fps schedule
#                    and at every layer window's edges: each frame equals the capture's, and the
#                    sound too
#   alignment        the picture harness through the whole demo at 10 fps with its music: no
#                    halfword or word is loaded or stored at a misaligned address (the console
#                    does not trap them but rotates the data, where qemu does what later cores do)
#   start            Start (button 8) at the sixth read of /dev/GPIO ends the run within the frame
#   no_dsp           without /dev/dsp: a warning, nothing played, the frames (10 fps) unchanged
#   no_gpio          without /dev/GPIO: the demo runs to its end and the menu
#   no_fb0           without /dev/fb0: one line naming it, nothing played, the menu
#   small_fb0        a /dev/fb0 of half the screen: one line naming it with the size it has and
#                    needs, nothing played, the menu
#   no_picture       data/present.bmp missing: a warning, the demo runs to its end and the menu
#   no_module        data/zentrova.xm missing: a warning, nothing played, the demo runs to its end
#   big_module       data/zentrova.xm of 40 MB, more than the console holds: a warning, nothing
#                    played, the heap small, the demo runs to its end
#   waiting_devices  a /dev/dsp held by another program and a /dev/GPIO that waits (FIFOs with
#                    nothing at their other end, whose open waits): a warning for the sound,
#                    nothing played, the demo runs to its end
#   dsp_stalls       a /dev/dsp that answers 8000 Hz to the 11025 asked and then plays nothing
#                    (gp2x-sound-device): the demo runs all its frames (10 a second) to its end,
#                    and the 32 KB the device holds are the capture's music at 8000 Hz
#   dsp_slow         the shipped program in real time with a /dev/dsp that says it plays at
#                    11025 Hz and plays at 8000: it ends on time (within 10 s, for a busy
#                    machine), showing frames throughout (at least one a second on average)
#   menu_signals     the menu starts in /usr/gp2x with no signal blocked or ignored, after the
#                    demo's own end (Start) and after each signal whose default ends a process
#                    that qemu can show (it never blocks SIGSEGV or SIGBUS itself, and takes
#                    some real-time ones for its own): in a mount namespace of the test's
#                    own (skipped where none can be made), /usr has a stand-in for the menu laid
#                    over it, as qemu execs the menu's path on this machine
# Run from the project root.
set -euo pipefail
mode=$1 tree=$2 frame_driver=$3 sound_device=$4 capture=$5
shift 5
emulator=("$@")
source "$(dirname "$0")/../support/test_script.sh"
demo_end=$(timeline_value "$capture" demo_end)
here=$(cd "$(dirname "$0")" && pwd)
strace_check() { python3 "$here/strace_check.py" "$@"; }
gpe=$tree/zentrova.gpe
clocked=$tree/zentrova-clocked.gpe
[[ -f "$gpe" && -f "$clocked" ]] || fail "no console build in $tree: scripts/arch_build.sh gp2x"

# The stand-ins: ROOT/dev with a black display, an empty sound device and, unless told, a button
# device that reports the F100's high bits and nothing pressed for longer than any run.
make_root() {
    local root=$1
    mkdir -p "$root/dev"
    head -c 153600 /dev/zero >"$root/dev/fb0"
    : >"$root/dev/dsp"
    python3 -c 'import sys; sys.stdout.buffer.write((0xFFF80000).to_bytes(4, "little") * 100000)' \
        >"$root/dev/GPIO"
}
# A clock file for the harness: the clock base, then one reading a frame at FPS frames a second
# from demo time 400 to the first at or past the demo's end.
clock_file() {
    python3 -c '
import sys
fps, end, start = int(sys.argv[1]), int(sys.argv[2]), 1000000
times = []
i = 0
while True:
    t = 400 + i * 1000 // fps
    times.append(t)
    if t >= end:
        break
    i += 1
words = [start] + [start - 400 + t for t in times]
sys.stdout.buffer.write(b"".join(w.to_bytes(4, "little") for w in words))' "$1" "$demo_end"
}
# A copy of data/ without one file, in a folder to run from.
data_without() {
    mkdir -p "$work/run"
    cp -r data "$work/run/data"
    rm "$work/run/data/$1"
}
run() {  # run ROOT LOG PROGRAM: from the working directory, stdout and stderr to $work/out.txt
    local status=0
    timeout 600 "${emulator[@]}" -L "$1" -D "$2" -strace "$3" >"$work/out.txt" 2>&1 || status=$?
    cat "$work/out.txt"
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}
warnings() { grep -c "^zentrova:" "$work/out.txt" || true; }

case $mode in
instruction_set)
    for program in zentrova zentrova-clocked; do
        elf=$tree/$program.elf
        arm-none-eabi-strip --strip-all -o "$work/stripped" "$elf"
        cmp "$work/stripped" "$tree/$program.gpe" || fail "$program.gpe is not $program.elf stripped"
        # Thumb code would carry $t mapping symbols.
        if arm-none-eabi-nm "$elf" | grep -q ' [tT] \$t'; then
            fail "$program has Thumb code"
        fi
        arm-none-eabi-objdump -d --no-show-raw-insn "$elf" >"$work/code.txt"
        # ARMv5 and later: blx, clz, bkpt, the v5TE DSP instructions (ldrd, strd, pld, qadd,
        # smla/smul/smlal of halves), the coprocessor pairs, the v6 and v7 ones; and the EABI's
        # system call (svc 0, number in r7).
        later='\b(blx|clz|bkpt|ldrd|strd|pld|pli|qd?add|qd?sub|smla[bt][bt]|smlaw[bt]|smul[bt][bt]|smulw[bt]|smlal[bt][bt]|mcrr2?|mrrc2?|ldc2|stc2|cdp2|mcr2|mrc2|ldrex[bhd]?|strex[bhd]?|clrex|rev(16|sh)?|rbit|[su]xt[abh]+16?|sel|ssat|usat|movw|movt|bfi|bfc|[su]bfx|udiv|sdiv|dmb|dsb|isb|wfi|wfe|sev|yield|cps[ie]*|srs|rfe|setend|pkh(bt|tb)|[su]mmul|smuad|smlad|umaal)'
        # Each instruction with its function's name in front. libgcc's unwinder has routines
        # that save and restore the iWMMXt registers (ARMv5TE coprocessor instructions); they
        # run only for a frame whose unwind table says it saved those registers, which ARMv4T
        # code has none of: they are left out.
        awk '/^[0-9a-f]+ <.*>:$/ {name = $2} /^ +[0-9a-f]+:/ {print name, $0}' "$work/code.txt" |
            grep -vP '^<__gnu_Unwind_(Save|Restore)_WMMX[CD]>:' >"$work/named.txt"
        if grep -P "^\S+\s+[0-9a-f]+:\s+${later}(eq|ne|cs|cc|hs|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?(\.\w+)?\s" \
            "$work/named.txt" >"$work/later.txt"; then
            head "$work/later.txt"
            fail "$program has instructions past ARMv4T"
        fi
        if grep -P "^\s+[0-9a-f]+:\s+(svc|swi)\s+0x0+$" "$work/code.txt"; then
            fail "$program makes an EABI system call"
        fi
        swis=$(grep -cP "^\s+[0-9a-f]+:\s+(svc|swi)\s" "$work/code.txt" || true)
        instructions=$(grep -cP "^\s+[0-9a-f]+:\s+[a-z]" "$work/code.txt" || true)
        echo "$program: $instructions instructions, ARMv4T in ARM state only, $swis old-ABI system calls"
    done
    ;;
run)
    make_root "$work/root"
    started=$SECONDS
    run "$work/root" "$work/strace.txt" "$gpe"
    echo "the whole demo ran in $((SECONDS - started)) s under ${emulator[*]}"
    [[ $(warnings) -eq 0 ]] || fail "the demo warned"
    strace_check "$work/strace.txt" calls
    strace_check "$work/strace.txt" blocking
    strace_check "$work/strace.txt" menu
    "$frame_driver" --last "$work/root/dev/fb0"
    "$capture" --wav "$work/capture.wav" --rate 11025 >/dev/null
    python3 "$here/sound_check.py" "$work/root/dev/dsp" "$work/capture.wav"
    ;;
pictures)
    make_root "$work/root"
    "$frame_driver" "$work/root" edges "$work/strace.txt" -- "${emulator[@]}" "$clocked"
    strace_check "$work/strace.txt" calls
    strace_check "$work/strace.txt" menu
    "$capture" --wav "$work/capture.wav" --rate 11025 >/dev/null
    python3 "$here/sound_check.py" "$work/root/dev/dsp" "$work/capture.wav"
    ;;
alignment)
    make_root "$work/root"
    rm "$work/root/dev/GPIO"
    clock_file 10 >"$work/root/dev/zentrova-clock"
    cc -shared -fPIC -O2 -Wall -Wextra -Werror "$here/misaligned_plugin.c" -o "$work/misaligned.so"
    status=0
    "${emulator[@]}" -L "$work/root" -plugin "$work/misaligned.so" -d plugin -D "$work/accesses.txt" \
        "$clocked" || status=$?
    cat "$work/accesses.txt"
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
    grep -q " memory accesses, 0 misaligned$" "$work/accesses.txt" || fail "misaligned accesses"
    [[ -s "$work/root/dev/dsp" ]] || fail "no music was played"
    ;;
start)
    make_root "$work/root"
    python3 -c '
import sys
words = [0xFFF80000] * 5 + [0xFFF80100]
sys.stdout.buffer.write(b"".join(w.to_bytes(4, "little") for w in words))' >"$work/root/dev/GPIO"
    run "$work/root" "$work/strace.txt" "$gpe"
    [[ $(warnings) -eq 0 ]] || fail "the demo warned"
    strace_check "$work/strace.txt" start 6
    strace_check "$work/strace.txt" menu
    ;;
no_dsp)
    make_root "$work/root"
    rm "$work/root/dev/dsp"
    "$frame_driver" "$work/root" fps:10 "$work/strace.txt" -- "${emulator[@]}" "$clocked" |
        tee "$work/out.txt"
    strace_check "$work/strace.txt" silent
    strace_check "$work/strace.txt" menu
    ;;
no_gpio | no_picture | no_module | big_module | waiting_devices)
    make_root "$work/root"
    from=.
    case $mode in
    no_gpio) rm "$work/root/dev/GPIO" ;;
    no_picture) data_without present.bmp && from="$work/run" ;;
    no_module) data_without zentrova.xm && from="$work/run" ;;
    big_module)
        # The demo's own module, grown to 40 MB (a sparse file).
        data_without zentrova.xm && from="$work/run"
        cp data/zentrova.xm "$work/run/data/zentrova.xm"
        truncate -s 40M "$work/run/data/zentrova.xm"
        ;;
    waiting_devices)
        rm "$work/root/dev/dsp" "$work/root/dev/GPIO"
        mkfifo "$work/root/dev/dsp" "$work/root/dev/GPIO"
        ;;
    esac
    clock_file 10 >"$work/root/dev/zentrova-clock"
    (cd "$from" && run "$work/root" "$work/strace.txt" "$clocked")
    frames=$(strace_check "$work/strace.txt" frames)
    scheduled=$(($(stat -c %s "$work/root/dev/zentrova-clock") / 4 - 1))
    [[ $frames -eq $scheduled ]] || fail "$frames frames of the $scheduled to the demo's end"
    strace_check "$work/strace.txt" menu
    case $mode in
    no_gpio)
        [[ $(warnings) -eq 0 ]] || fail "the demo warned"
        grep -q 'open("/dev/GPIO",O_RDONLY|O_NONBLOCK) = -1' "$work/strace.txt" || fail "/dev/GPIO was there"
        ;;
    no_picture)
        [[ $(warnings) -eq 1 ]] || fail "not one warning"
        grep -q "^zentrova: cannot load data/present.bmp: " "$work/out.txt" || fail "no warning for the picture"
        ;;
    no_module)
        [[ $(warnings) -eq 1 ]] || fail "not one warning"
        grep -q "^zentrova: cannot load data/zentrova.xm, running silent: " "$work/out.txt" ||
            fail "no warning for the module"
        strace_check "$work/strace.txt" silent
        ;;
    big_module)
        [[ $(warnings) -eq 1 ]] || fail "not one warning"
        grep -q "^zentrova: cannot load data/zentrova.xm, running silent: 41943040 bytes, more than the " \
            "$work/out.txt" || fail "no warning for the module's size"
        strace_check "$work/strace.txt" silent
        # A program gets about 23 MB on the console.
        strace_check "$work/strace.txt" heap 23
        ;;
    waiting_devices)
        [[ $(warnings) -eq 1 ]] || fail "not one warning"
        grep -q "^zentrova: cannot open audio, running silent: cannot open /dev/dsp: " "$work/out.txt" ||
            fail "no warning for the sound device"
        strace_check "$work/strace.txt" silent
        ;;
    esac
    "$frame_driver" --last "$work/root/dev/fb0"
    echo "the demo ran all its $frames frames (10 a second) to its end picture and the menu"
    ;;
menu_signals)
    # The stand-in prints the signals it starts with blocked and ignored: qemu-user gives its own
    # process the console program's, and execve passes both on.
    mkdir -p "$work/over/gp2x"
    cat >"$work/over/gp2x/gp2xmenu" <<'MENU'
#!/bin/sh
echo "menu: $(grep -E '^Sig(Blk|Ign):' /proc/self/status | tr -s '\t\n' '  ')in $(pwd)"
MENU
    chmod +x "$work/over/gp2x/gp2xmenu"
    namespace=(--mount)
    [[ $(id -u) -eq 0 ]] || namespace=(--map-root-user --mount)
    if ! unshare "${namespace[@]}" true 2>/dev/null; then
        echo "SKIPPED: a private mount namespace cannot be made here (unshare ${namespace[*]})"
        exit 77
    fi
    # unshare execs the shell, which execs qemu: $! is the program's process.
    start_in_namespace() {
        # shellcheck disable=SC2016 # expanded by the namespace's shell
        unshare "${namespace[@]}" sh -c 'mount -t overlay overlay -o "lowerdir=$1:/usr" /usr &&
            shift && exec "$@"' sh "$work/over" "${emulator[@]}" -L "$work/root" "$gpe" \
            >"$work/out.txt" 2>&1 &
    }
    wrong=()
    expected="menu: SigBlk: 0000000000000000 SigIgn: 0000000000000000 in /usr/gp2x"
    # The crashes, then the rest whose default ends a process: a hang-up, a broken pipe, the
    # user's, the alarms, the limits, a bad call, a trap, a real-time one.
    for ending in Start ABRT FPE ILL HUP QUIT TRAP USR1 USR2 PIPE ALRM STKFLT XCPU XFSZ VTALRM \
        PROF IO PWR SYS RTMIN+2; do
        rm -rf "$work/root"
        make_root "$work/root"
        status=0
        if [[ $ending == Start ]]; then
            python3 -c 'import sys; sys.stdout.buffer.write((0xFFF80100).to_bytes(4, "little"))' \
                >"$work/root/dev/GPIO"
            start_in_namespace
            wait $! || status=$?
        else
            # The signal comes once the demo has opened its buttons (long after its handlers
            # are in place), while it waits on them.
            rm "$work/root/dev/GPIO"
            mkfifo "$work/root/dev/GPIO"
            start_in_namespace
            demo_pid=$!  # the test script's clean-up ends it if the test fails
            exec {buttons}>"$work/root/dev/GPIO"
            kill -s "$ending" "$demo_pid"
            # A program the signal did not end waits on its buttons for ever.
            running() {
                local state
                state=$(cut -d' ' -f3 "/proc/$demo_pid/stat" 2>/dev/null) && [[ $state != Z ]]
            }
            for ((waited = 0; waited < 600; ++waited)); do
                running || break
                sleep 0.1
            done
            if running; then
                kill -s KILL "$demo_pid" 2>/dev/null || true
                wrong+=("$ending did not end the run within a minute")
            fi
            wait "$demo_pid" || status=$?
            exec {buttons}>&-
        fi
        cat "$work/out.txt"
        if [[ $status -ne 0 ]]; then
            wrong+=("the run ending with $ending ended with status $status")
        elif ! grep -qxF "$expected" "$work/out.txt"; then
            wrong+=("after $ending the menu did not start with \"$expected\"")
        else
            echo "after $ending the menu started in /usr/gp2x with no signal blocked or ignored"
        fi
    done
    [[ ${#wrong[@]} -eq 0 ]] || fail "$(printf '%s; ' "${wrong[@]}")"
    ;;
dsp_stalls)
    make_root "$work/root"
    clock_file 10 >"$work/root/dev/zentrova-clock"
    status=0
    timeout 600 "$sound_device" "$work/root/dev/dsp" 8000 0 "$work/played.raw" -- \
        "${emulator[@]}" -L "$work/root" -D "$work/strace.txt" -strace "$clocked" \
        >"$work/out.txt" 2>&1 || status=$?
    cat "$work/out.txt"
    [[ $status -eq 0 ]] || fail "the run ended with status $status"
    [[ $(warnings) -eq 0 ]] || fail "the demo warned"
    grep -qx "SNDCTL_DSP_SPEED 11025: 8000" "$work/out.txt" || fail "the device was not asked its rate"
    frames=$(strace_check "$work/strace.txt" frames)
    scheduled=$(($(stat -c %s "$work/root/dev/zentrova-clock") / 4 - 1))
    [[ $frames -eq $scheduled ]] || fail "$frames frames of the $scheduled to the demo's end"
    strace_check "$work/strace.txt" menu
    [[ $(stat -c %s "$work/played.raw") -eq 32768 ]] || fail "the device does not hold 32 KB"
    "$capture" --wav "$work/capture.wav" --rate 8000 >/dev/null
    python3 "$here/sound_check.py" --held "$work/played.raw" "$work/capture.wav"
    echo "the demo ran all its $frames frames (10 a second) beside a device that plays nothing"
    ;;
dsp_slow)
    make_root "$work/root"
    status=0
    timeout 600 "$sound_device" "$work/root/dev/dsp" asked 8000 "$work/played.raw" -- \
        "${emulator[@]}" -L "$work/root" -D "$work/strace.txt" -strace "$gpe" \
        >"$work/out.txt" 2>&1 || status=$?
    cat "$work/out.txt"
    [[ $status -eq 0 ]] || fail "the run ended with status $status"
    [[ $(warnings) -eq 0 ]] || fail "the demo warned"
    ran=$(sed -n 's/^the program ended \([0-9.]*\) s after its first sound$/\1/p' "$work/out.txt")
    [[ -n $ran ]] || fail "the device heard nothing"
    frames=$(strace_check "$work/strace.txt" frames)
    echo "$frames frames in $ran s"
    python3 -c 'import sys; sys.exit(float(sys.argv[1]) * 1000 > int(sys.argv[2]) + 10000)' \
        "$ran" "$demo_end" || fail "the demo ended $ran s after its first sound, not on time"
    [[ $frames -ge $((demo_end / 1000)) ]] || fail "$frames frames in $ran s"
    strace_check "$work/strace.txt" menu
    ;;
no_fb0 | small_fb0)
    make_root "$work/root"
    rm "$work/root/dev/fb0"
    [[ $mode == no_fb0 ]] || head -c 76800 /dev/zero >"$work/root/dev/fb0"
    status=0
    "${emulator[@]}" -L "$work/root" -D "$work/strace.txt" -strace "$gpe" >"$work/out.txt" 2>&1 || status=$?
    cat "$work/out.txt"
    [[ $(wc -l <"$work/out.txt") -eq 1 ]] || fail "not one line on stderr (status $status)"
    grep -q "/dev/fb0" "$work/out.txt" || fail "the line does not name /dev/fb0"
    if [[ $mode == small_fb0 ]]; then
        grep -q "76800 bytes, the screen needs 153600" "$work/out.txt" ||
            fail "the line does not say the size /dev/fb0 has and needs"
    fi
    strace_check "$work/strace.txt" silent
    strace_check "$work/strace.txt" menu
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
