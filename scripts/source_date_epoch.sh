#!/usr/bin/env bash
# Prints the time every file of a release carries, in seconds since 1970: SOURCE_DATE_EPOCH when
# it is set, otherwise the date of the checkout's last commit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
    echo "$SOURCE_DATE_EPOCH"
else
    git -C "$root" log -1 --format=%ct ||
        { echo "$root is not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
