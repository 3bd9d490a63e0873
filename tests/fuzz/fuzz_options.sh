# shellcheck shell=bash
# Sourced by the fuzz test and bench/fuzz.sh: what every run of a fuzz target is given.
#   fuzz_options TARGET   prints libFuzzer's options for it, one a line
# An input that takes more than 256 MB, or more than 25 seconds, is a finding like a crash; the
# module and the picture get their header's dictionary.
fuzz_options() {
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    echo -rss_limit_mb=256
    echo -malloc_limit_mb=256
    echo -timeout=25
    echo -print_final_stats=1
    case $1 in
        module) echo "-dict=$here/xm.dict" ;;
        picture) echo "-dict=$here/bmp.dict" ;;
    esac
}
