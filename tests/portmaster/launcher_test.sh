#!/usr/bin/env bash
# Runs the PortMaster zip's launcher, Zentrova.sh, end to end under qemu-user in one
# architecture's device root (Debian 11's C library and SDL 2 alone), against a stand-in
# PortMaster of the test's own: its control.txt gives $ESUDO, $directory, a $GPTOKEYB that records
# how it was called, get_controls, pm_platform_helper and pm_finish, and runs the device's program
# (a command of its name, as on the device) under qemu with the test's shim preloaded. SDL 2 shows
# the demo on a private X server.
#   launcher_test.sh MODE ARCH ZIP DEVICE_ROOT SHIM CAPTURE SCREEN_CHECK
# MODE: whole              the demo plays to its end with status 0 and the launcher ends after
#                          pm_finish, having started gptokeyb for the program with the port's
#                          mapping and the platform helper for it; what SDL's disk audio recorded
#                          is the capture's music, sample for sample
#       screen_key         on a 640x480 screen, the demo's clock held at 52 s: the screen is the
#                          capture's frame at exactly twice its size, sharp; the key zentrova.gptk
#                          gives Start ends it with status 0
#       screen_controller  on a 1280x720 screen: the capture's frame at three times, centred; a
#                          controller SDL knows only by the launcher's SDL_GAMECONTROLLERCONFIG
#                          presses Start, which ends it with status 0
set -uo pipefail
mode=$1 arch=$2
zip=$(realpath "$3") device_root=$(realpath "$4") shim=$(realpath "$5")
capture=$(realpath "$6") screen_check=$(realpath "$7")
source "$(dirname "$0")/../support/test_script.sh"
source "$root/tests/support/x_server.sh"
eval "$("$root/scripts/portmaster_arch.sh" "$arch")"
for needed in "$zip" "$device_root/usr/lib/$pm_gnu_type/libSDL2-2.0.so.0" "$shim"; do
    [[ -e $needed ]] || fail "no $needed: ./test.sh -L portmaster makes it"
done
# SDL 2.0.14's virtual joystick, the stand-in controller, and a mapping of it as PortMaster's
# get_controls gives one: Start is its button 7.
pad_guid=00000000000000000000000000007601
mapping="$pad_guid,Stand-in pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,platform:Linux,"

roms="$work/roms"
game="$roms/ports/zentrova"
mkdir -p "$roms/ports" "$work/xdg/PortMaster" "$work/pm"
unzip -q "$zip" -d "$roms/ports" || fail "cannot unpack $zip"
printf '#!/bin/sh\necho "$*" >"%s"\n' "$work/pm/gptokeyb.args" >"$work/pm/gptokeyb"
chmod +x "$work/pm/gptokeyb"
# The dynamic loader splits LD_PRELOAD at spaces: the shim is preloaded from the test's own
# folder, whatever folder the project is in.
cp "$shim" "$work/pm/shim.so"
cat >"$work/xdg/PortMaster/control.txt" <<CONTROL
# The test's stand-in for PortMaster's control file.
ESUDO=""
directory="${roms#/}"
GPTOKEYB="$work/pm/gptokeyb"
CFW_NAME=StandIn
DEVICE_ARCH=$pm_device_arch
get_controls() { sdl_controllerconfig="$mapping"; ANALOG_STICKS=2; }
pm_platform_helper() { echo "\$*" >"$work/pm/platform_helper"; }
pm_finish() { echo finished >"$work/pm/finished"; }
# The device runs its program itself; here qemu-user runs it in the device's root.
./zentrova.$pm_device_arch() {
    $pm_qemu -L "$device_root" -E LD_PRELOAD="$work/pm/shim.so" ./zentrova.$pm_device_arch "\$@"
    echo \$? >"$work/pm/status"
}
CONTROL

frames_shown() { { wc -l <"$work/frames"; } 2>/dev/null || echo 0; }
# Starts the launcher as the firmware's menu does, with the given settings (NAME=VALUE words).
start_launcher() {
    (cd / && exec env HOME="$work" XDG_DATA_HOME="$work/xdg" PM_SHIM_LOG="$work/frames" "$@" \
        bash "$roms/ports/Zentrova.sh") >"$work/out.txt" 2>&1 &
    demo_pid=$!
}
# Waits until the launcher has ended: for as long as the demo keeps showing frames and $1 seconds
# more, or, where it should end after at most $2 more frames (its clock held, it shows frames
# until it is asked to end), that long; fails when it still runs then.
wait_launcher() {
    local quiet=0 seen before=-1 status=0 last_frame=$(($(frames_shown) + ${2:-1000000}))
    while kill -0 "$demo_pid" 2>/dev/null; do
        seen=$(frames_shown)
        if ((seen != before)); then
            quiet=0 before=$seen
        fi
        ((++quiet <= $1 * 10 && seen <= last_frame)) ||
            { cat "$work/out.txt"; fail "the launcher still runs after $seen frames, $((quiet / 10)) s after the last"; }
        sleep 0.1
    done
    wait "$demo_pid" || status=$?
    demo_pid=""
    cat "$work/out.txt"
    ((status == 0)) || fail "the launcher ended with status $status"
}
# The demo ended with status 0 and the launcher handed back to the firmware through pm_finish,
# having started gptokeyb and the platform helper for the program.
check_ended_well() {
    [[ "$(cat "$work/pm/status" 2>/dev/null)" == 0 ]] ||
        fail "the demo ended with status $(cat "$work/pm/status" 2>/dev/null || echo '(none: it did not run)')"
    [[ -f "$work/pm/finished" ]] || fail "the launcher did not call pm_finish"
    [[ "$(cat "$work/pm/gptokeyb.args")" == "zentrova.$pm_device_arch -c ./zentrova.gptk" ]] ||
        fail "gptokeyb was called as '$(cat "$work/pm/gptokeyb.args")'"
    [[ "$(cat "$work/pm/platform_helper")" == "$game/zentrova.$pm_device_arch" ]] ||
        fail "pm_platform_helper was called for '$(cat "$work/pm/platform_helper")'"
    [[ -f "$game/log.txt" ]] || fail "the launcher wrote no log.txt in the port's folder"
    ! grep "zentrova:" "$work/out.txt" || fail "the demo warned"
}
# Waits for the demo's third frame, shoots the screen and compares it with the capture's frame.
compare_screen() {
    for _ in $(seq 2400); do
        (($(frames_shown) >= 3)) && break
        kill -0 "$demo_pid" 2>/dev/null || { cat "$work/out.txt"; fail "the launcher ended before the demo showed a frame"; }
        sleep 0.05
    done
    (($(frames_shown) >= 3)) || fail "no frame within two minutes"
    import -window root "$work/shot.png" || fail "no screenshot"
    (cd "$root" && "$capture" --times 52000 --frames "$work/capture") >/dev/null 2>&1 || fail "the capture failed"
    echo -n "$1 at 52000: "
    "$screen_check" "$work/shot.png" "$work/capture/t052000.png" || fail "the screen is not the capture's frame"
}

case $mode in
whole)
    start_x 640x480
    start_launcher SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
    wait_launcher 120
    check_ended_well
    echo "the whole demo: $(frames_shown) frames shown, status 0, pm_finish called"
    (cd "$root" && "$capture" --wav "$work/capture.wav") >/dev/null 2>&1 || fail "the capture failed"
    python3 "$root/tests/portmaster/same_music.py" "$work/sound.raw" "$work/capture.wav" ||
        fail "the music heard is not the capture's"
    ;;
screen_key)
    start_x 640x480
    start_launcher SDL_AUDIODRIVER=dummy PM_SHIM_HOLD=51600
    compare_screen 640x480
    # gptokeyb sends the key the mapping names for Start; on the private X server, xdotool does.
    key=$(sed -n 's/^start *= *//p' "$game/zentrova.gptk")
    case $key in
    enter) keysym=Return ;;
    esc) keysym=Escape ;;
    *) fail "zentrova.gptk maps Start to '$key', which the demo does not take" ;;
    esac
    xdotool key "$keysym"
    wait_launcher 60 100
    check_ended_well
    echo "Start's key ($key) ended it: status 0, pm_finish called"
    ;;
screen_controller)
    start_x 1280x720
    start_launcher SDL_AUDIODRIVER=dummy PM_SHIM_HOLD=51600 PM_SHIM_PLUG_PAD="$work/plug"
    compare_screen 1280x720
    touch "$work/plug"
    wait_launcher 60 100
    [[ "$(cat "$work/plug.guid" 2>/dev/null)" == "$pad_guid" ]] ||
        fail "the stand-in controller's GUID is '$(cat "$work/plug.guid" 2>/dev/null)', not the mapping's $pad_guid"
    check_ended_well
    echo "the controller's Start, mapped by SDL_GAMECONTROLLERCONFIG, ended it: status 0"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
