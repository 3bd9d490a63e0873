#!/usr/bin/env bash
# Prints TEMPLATE with each @NAME@ replaced by its VALUE, as CMake's configure_file(... @ONLY)
# fills the files installed with the programs. A VALUE is taken as it is, and may span lines; a
# placeholder given no value stops the script, so that a misspelt name never reaches a release.
#   scripts/fill_template.sh TEMPLATE [NAME=VALUE...]
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: fill_template.sh TEMPLATE [NAME=VALUE...]" >&2; exit 2; }
for pair in "${@:2}"; do
    [[ $pair =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] || { echo "fill_template.sh: not NAME=VALUE: $pair" >&2; exit 2; }
done
# The values are read from awk's own arguments, not from -v, which would take their backslashes
# as escapes.
awk '
BEGIN {
    for (i = 2; i < ARGC; i++) {
        eq = index(ARGV[i], "=")
        value[substr(ARGV[i], 1, eq - 1)] = substr(ARGV[i], eq + 1)
        delete ARGV[i]
    }
}
{
    done = ""
    rest = $0
    while (match(rest, /@[A-Za-z_][A-Za-z0-9_]*@/)) {
        name = substr(rest, RSTART + 1, RLENGTH - 2)
        if (!(name in value)) {
            print "fill_template.sh: " FILENAME ":" FNR ": no value for @" name "@" | "cat >&2"
            exit 1
        }
        done = done substr(rest, 1, RSTART - 1) value[name]
        rest = substr(rest, RSTART + RLENGTH)
    }
    print done rest
}' "$@"
