#!/usr/bin/env bash
# The part of package_test.sh that runs inside its private mount namespace: mounts an overlay on
# the kept root, installs the package there, runs it as the user nobody from /, and purges it.
# Expects work, base, deb_name, version, compare, DISPLAY and root in the environment.
set -uo pipefail
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
demo_pid=""
trap '[[ -z "$demo_pid" ]] || kill "$demo_pid" 2>/dev/null' EXIT
# Its wait_exit; the demo in the root runs without the frame log, so only its exit is awaited.
source "$root/tests/support/demo_process.sh"

r="$work/root"
mount -t tmpfs tmpfs "$work/layer" || fail "cannot mount a tmpfs"
mkdir "$work/layer/upper" "$work/layer/work"
# The kept root is reached through the scratch folder, since overlay's options cannot carry
# every name a project folder may have.
mkdir "$work/lower" && mount --bind "$base" "$work/lower" || fail "cannot bind the kept root"
mount -t overlay overlay \
    -o "lowerdir=$work/lower,upperdir=$work/layer/upper,workdir=$work/layer/work" "$r" ||
    fail "cannot mount an overlay on the root"
mount -t proc proc "$r/proc" && mount --rbind /dev "$r/dev" && mount -t tmpfs tmpfs "$r/tmp" ||
    fail "cannot mount /proc, /dev and /tmp in the root"
# The host's X server, for the demo's window.
mkdir "$r/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix" ||
    fail "cannot bind the X socket into the root"
cp /etc/resolv.conf "$r/etc/resolv.conf"
cp "$work/$deb_name" "$r/tmp/"

as_root() {
    chroot "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# An ordinary user's shell has /usr/games on its path; the working directory is /.
user=(chroot --userspec=nobody:nogroup "$r" /usr/bin/env -i PATH=/usr/bin:/bin:/usr/games
    HOME=/tmp LANG=C.UTF-8)
as_user() { "${user[@]}" "$@"; }

as_root apt-get update -q >"$work/apt.log" 2>&1 || fail "apt-get update: $(tail -n 5 "$work/apt.log")"
# Without ffmpeg, which only the capture's video needs.
as_root apt-get install -y -q --no-install-recommends "/tmp/$deb_name" >>"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -n 10 "$work/apt.log")"
echo "installed with apt-get: $(grep -c '^Setting up' "$work/apt.log") packages set up"

got=$(as_user zentrova --version 2>&1) || fail "zentrova --version: status $?"
[[ "$got" == "zentrova $version" ]] || fail "zentrova --version printed '$got'"
echo "zentrova --version: $got"

as_user zentrova-capture --times 24000,52000 --frames /tmp/frames 2>"$work/capture.err" ||
    fail "the installed capture failed: $(cat "$work/capture.err")"
! grep -v '^zentrova-capture: 2 frames' "$work/capture.err" ||
    fail "the installed capture warned (above)"
"$compare" "$work/expected" "$r/tmp/frames" || fail "the installed capture's frames differ"
echo "the installed capture from /: the build tree's frames at 24000 and 52000 ms"

# Started by chroot itself, not through a function, so that its process is the demo's.
"${user[@]}" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy zentrova 2>"$work/demo.err" &
demo_pid=$!
# Its window on the host's X server shows that it started.
for _ in $(seq 2400); do
    xdotool search --name '^Zentrova$' >/dev/null 2>&1 && break
    if ! kill -0 "$demo_pid" 2>/dev/null; then
        wait "$demo_pid"
        fail "the installed demo exited at start (status $?): $(cat "$work/demo.err")"
    fi
    sleep 0.05
done
xdotool search --name '^Zentrova$' >/dev/null 2>&1 || fail "the installed demo showed no window in two minutes"
sleep 3
xdotool key Escape
wait_exit 60 || fail "the installed demo still runs a minute after Escape"
[[ $status -eq 0 ]] || fail "the installed demo ended with status $status: $(cat "$work/demo.err")"
[[ ! -s "$work/demo.err" ]] || fail "the installed demo warned: $(cat "$work/demo.err")"
echo "the installed demo from /: ended by Escape, status 0, nothing on stderr"

# Every file the package brought (the folders may be shared with other packages).
as_root dpkg-query -L zentrova >"$work/files" || fail "dpkg-query -L zentrova failed"
as_root apt-get purge -y -q zentrova >>"$work/apt.log" 2>&1 || fail "apt-get purge: $(tail -n 5 "$work/apt.log")"
left=()
while read -r path; do
    [[ -e "$r$path" && ! -d "$r$path" ]] && left+=("$path")
done <"$work/files"
[[ -e "$r/usr/share/games/zentrova" ]] && left+=(/usr/share/games/zentrova)
((${#left[@]} == 0)) || fail "the purge left ${left[*]}"
! as_root dpkg-query -W -f='${db:Status-Status}' zentrova 2>/dev/null | grep -q installed ||
    fail "dpkg still knows zentrova after the purge"
echo "purged: none of its $(wc -l <"$work/files") paths left"
