#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt with debian/control's Build-Depends
# (scripts/build_packages.sh), or in the list given, and any package named after the list, that
# are not installed yet. The web page's and the release's
# lists are installed without recommended packages (diffoscope's would bring in hundreds).
#   scripts/setup.sh [LIST [PACKAGE...]]
# Several may run at once (tests in parallel, builds of two architectures): the installs take
# turns on one lock file, each looking again under the lock at what is still missing, and apt
# waits for a package manager run by anything else rather than fail on its locks.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
shift || true
options=()
[[ $(basename "$list") == packages-@(web|release).txt ]] && options=(--no-install-recommends)
# One machine-wide file, as the package database it guards is; readable is enough for flock,
# so one made by another user serves too.
lock=/tmp/zentrova-setup.lock
wait_seconds=1800
missing_packages() {
    local pkg status
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || echo "$pkg"
    done < <(
        if [[ "$list" -ef "$here/packages.txt" ]]; then "$here/build_packages.sh"; else cat "$list"; fi
        printf '%s\n' "$@"
    )
}
mapfile -t missing < <(missing_packages "$@")
((${#missing[@]})) || exit 0

[[ -e "$lock" ]] || (umask 022 && : >>"$lock")
exec {lock_fd}<"$lock"
if ! flock --nonblock "$lock_fd"; then
    echo "setup.sh: waiting for another install of Debian packages to end ($lock)" >&2
    flock --timeout "$wait_seconds" "$lock_fd" ||
        { echo "setup.sh: $lock: still held after $wait_seconds s" >&2; exit 1; }
fi
mapfile -t missing < <(missing_packages "$@")
((${#missing[@]})) || exit 0
echo "Installing Debian packages: ${missing[*]}" >&2
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
apt_options=(-q -o DPkg::Lock::Timeout="$wait_seconds")
# apt-get update does not wait for the lists' lock as the installs do for dpkg's: it is tried
# again while another holds that lock.
deadline=$((SECONDS + wait_seconds))
until output=$($sudo apt-get "${apt_options[@]}" update 2>&1); do
    if ! grep -q 'Could not get lock .*/lists/lock' <<<"$output" || ((SECONDS >= deadline)); then
        echo "$output" >&2
        exit 1
    fi
    echo "setup.sh: waiting for another update of apt's package lists to end" >&2
    sleep 5
done
echo "$output"
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${apt_options[@]}" install -y "${options[@]}" "${missing[@]}"
