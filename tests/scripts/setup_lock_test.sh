#!/usr/bin/env bash
# scripts/setup.sh beside another install: two at once (as tests running side by side start
# them), and another program holding dpkg's lock or the lock of apt's package lists. Each must
# wait its turn and install what it was asked for, each package once. Stand-ins for apt-get and
# dpkg-query keep the locks (with flock, in the scratch folder) as apt does: the lists' lock is
# never waited for, dpkg's only with DPkg::Lock::Timeout; an apt-get run stays while the file
# "hold" exists, so that the test decides when a second run meets it.
#   setup_lock_test.sh SETUP
set -euo pipefail
setup=$(realpath "$1")
source "$(dirname "$0")/../support/test_script.sh"
export FAKE_APT="$work/apt"
mkdir -p "$FAKE_APT" "$work/bin"
: >"$FAKE_APT/installed"
cat >"$work/bin/apt-get" <<'APT'
#!/usr/bin/env bash
timeout=0 command="" packages=()
while (($#)); do
    case $1 in
    -o) [[ $2 == DPkg::Lock::Timeout=* ]] && timeout=${2#*=}; shift 2 ;;
    -*) shift ;;
    update | install) command=$1; shift ;;
    *) packages+=("$1"); shift ;;
    esac
done
if [[ $command == update ]]; then
    exec 9>>"$FAKE_APT/lists.lock"
    flock -n 9 || { echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1"; exit 100; }
else
    exec 9>>"$FAKE_APT/dpkg.lock"
    if ! flock -n 9; then
        echo "apt-get install: dpkg's lock is held" >>"$FAKE_APT/calls"
        ((timeout > 0)) && flock -w "$timeout" 9 ||
            { echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1"; exit 100; }
    fi
fi
echo "apt-get $command ${packages[*]}" >>"$FAKE_APT/calls"
while [[ -f "$FAKE_APT/hold" ]]; do sleep 0.1; done
[[ $command != install ]] || printf '%s\n' "${packages[@]}" >>"$FAKE_APT/installed"
APT
cat >"$work/bin/dpkg-query" <<'QUERY'
#!/usr/bin/env bash
grep -qxF -- "${!#}" "$FAKE_APT/installed" && echo "install ok installed"
QUERY
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin"/*
export PATH="$work/bin:$PATH"

# until_seen FILE TEXT [PID]: waits for TEXT in FILE, failing if PID has ended first.
until_seen() {
    local tries=0
    until grep -qF -- "$2" "$1" 2>/dev/null; do
        if [[ -n "${3:-}" ]] && ! kill -0 "$3" 2>/dev/null; then
            fail "setup.sh ended before '$2': $(cat "$work"/*.log)"
        fi
        ((++tries < 1200)) || fail "no '$2' in $1 after 120 s"
        sleep 0.1
    done
}
# run NAME PACKAGE...: setup.sh with a list of these packages, in the background.
run() {
    local name=$1
    shift
    printf '%s\n' "$@" >"$work/$name.txt"
    "$setup" "$work/$name.txt" >"$work/$name.log" 2>&1 &
}
expect_installed() {
    local listed
    listed=$(sort "$FAKE_APT/installed" | tr '\n' ' ')
    [[ "$listed" == "$* " ]] || fail "installed: $listed; expected: $*; calls: $(cat "$FAKE_APT/calls")"
}

# Two at once, their lists sharing a package: the second waits, then installs only what the
# first did not.
touch "$FAKE_APT/hold"
run first zentrova-test-a zentrova-test-b
first=$!
until_seen "$FAKE_APT/calls" "apt-get update" "$first"
run second zentrova-test-b zentrova-test-c
second=$!
until_seen "$work/second.log" "waiting for another install" "$second"
rm "$FAKE_APT/hold"
wait "$first" || fail "the first setup.sh failed: $(cat "$work/first.log")"
wait "$second" || fail "the second setup.sh failed: $(cat "$work/second.log")"
expect_installed zentrova-test-a zentrova-test-b zentrova-test-c
echo "two at once: one waited for the other, each package installed once"

# Another program holds dpkg's lock, then the lists' lock, for a while.
for lock in dpkg lists; do
    touch "$FAKE_APT/other"
    flock "$FAKE_APT/$lock.lock" bash -c 'echo "$1" >>"$FAKE_APT/held"
        while [[ -f "$FAKE_APT/other" ]]; do sleep 0.1; done' _ "$lock" &
    holder=$!
    until_seen "$FAKE_APT/held" "$lock" "$holder"
    run "$lock" "zentrova-test-$lock"
    pid=$!
    if [[ $lock == dpkg ]]; then
        until_seen "$FAKE_APT/calls" "dpkg's lock is held" "$pid"
    else
        until_seen "$work/$lock.log" "waiting for another update" "$pid"
    fi
    rm "$FAKE_APT/other"
    wait "$holder"
    wait "$pid" || fail "setup.sh failed while $lock's lock was held: $(cat "$work/$lock.log")"
done
expect_installed zentrova-test-a zentrova-test-b zentrova-test-c zentrova-test-dpkg zentrova-test-lists
echo "waited for dpkg's lock and for the lists' lock held by another program"
