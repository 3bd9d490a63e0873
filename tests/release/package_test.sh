#!/usr/bin/env bash
# The Debian package as a user meets it: built, installed with apt into a minimal Debian 12
# (its dependencies from Debian's archive), run from / as an ordinary user, then purged.
#   package_test.sh CAPTURE COMPARE_FRAMES VERSION
# CAPTURE is the build tree's capture, whose frames the installed one must match. The minimal
# root is made once with debootstrap and kept in build/package/; every run installs into an
# overlay on it, so the kept root stays as debootstrap left it. Every mount is made in a private
# mount namespace, which takes them all away when its last process ends, however that happens.
# Without root, mount namespaces or network access to Debian's archive the test is skipped.
set -uo pipefail
capture=$(realpath "$1")
compare=$(realpath "$2")
version=$3
source "$(dirname "$0")/../support/test_script.sh"
source "$root/tests/support/x_server.sh"
mirror=http://deb.debian.org/debian
cache="$root/build/package"
skip() {
    echo "SKIPPED: $*"
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "debootstrap, chroot and mounts need root"
unshare --mount true 2>/dev/null || skip "a private mount namespace cannot be made here"
# Asked with bash alone, since the tools that could ask are installed only once it answers.
archive_answers() {
    timeout 60 bash -c 'exec 3<>/dev/tcp/deb.debian.org/80 &&
        printf "HEAD /debian/dists/bookworm/Release HTTP/1.1\r\nHost: deb.debian.org\r\nConnection: close\r\n\r\n" >&3 &&
        head -n 1 <&3' 2>/dev/null | grep -q '^HTTP/[0-9.]* [23][0-9][0-9] '
}
archive_answers || skip "no network access to Debian's archive ($mirror)"
"$root/scripts/setup.sh" "$root/scripts/packages-deb.txt" >/dev/null || fail "cannot install the packaging tools"

seconds() { echo $((SECONDS - $1)) s; }
started=$SECONDS
mkdir -p "$cache"
"$root/scripts/deb_build.sh" "$cache/deb" >"$work/build-deb.log" 2>&1 ||
    fail "the package did not build or lintian found a fault: $(tail -n 20 "$work/build-deb.log")"
deb="$cache/deb/zentrova_${version}-1_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"): the package's version is not the project's"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed size" \
    "$(dpkg-deb -f "$deb" Installed-Size) kB, built and checked in $(seconds "$started")"

started=$SECONDS
base="$cache/bookworm-root"
if [[ ! -d "$base" ]]; then
    # Made in the scratch folder (debootstrap fails in a folder whose name holds a space) and
    # moved into place when whole, so an interrupted run is not reused.
    rm -rf "$base.partial"
    unshare --mount --propagation private \
        debootstrap --variant=minbase bookworm "$work/made-root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        fail "debootstrap failed: $(tail -n 5 "$work/debootstrap.log")"
    mv "$work/made-root" "$base.partial"
    mv "$base.partial" "$base"
    echo "minimal Debian 12 root made in $(seconds "$started")"
else
    echo "minimal Debian 12 root reused from $base"
fi

(cd "$root" && "$capture" --times 24000,52000 --frames "$work/expected" 2>/dev/null) ||
    fail "the build tree's capture failed"
start_x
started=$SECONDS
mkdir "$work/root" "$work/layer"
cp "$deb" "$work/"
export work base deb_name=$(basename "$deb") version compare DISPLAY root
unshare --mount --propagation private bash "$(dirname "$0")/package_test_inside.sh" ||
    fail "the installed package failed (above)"
echo "installed, run and purged in $(seconds "$started")"
