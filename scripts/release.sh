#!/usr/bin/env bash
# Makes every download of the demo in dist/, and SHA256SUMS over them.
usage() {
    cat <<'EOF'
Usage: scripts/release.sh [--check] [--compare OLD.buildinfo]
Makes dist/ with every download of the demo, for the version in CMakeLists.txt
(scripts/version.sh):
  zentrova-VERSION-linux-NAME.tar.gz     the desktop demo for each Linux machine of
                                         scripts/architectures.txt that has an archive name
  zentrova-VERSION-gp2x.zip              for the GP2X console itself (F100/F200): its folder
                                         goes on the SD card (scripts/bundle_console.sh)
  zentrova-VERSION-portmaster.zip        for today's Linux handhelds through PortMaster, aarch64
                                         and armhf (scripts/bundle_portmaster.sh)
  zentrova-VERSION.html                  the web page as one file, to open from a disk
  zentrova-VERSION-web.zip               the web page for a server (build/web/)
  zentrova-VERSION-1440p60.mp4           the whole demo as a video, 1920x1440 at 60 fps
  zentrova_VERSION-1_amd64.deb           the Debian package (scripts/deb_build.sh)
  zentrova-VERSION.buildinfo             every Debian package (name, architecture, version) whose
                                         files went into each file, and the compilers
                                         (scripts/buildinfo.py)
  SHA256SUMS
Every file is the same to the byte wherever and whenever it is made from the same commit; its
times are the last commit's (scripts/source_date_epoch.sh: SOURCE_DATE_EPOCH if set).
  --check    then makes dist/ again from a clone in another folder, later, with another umask
             and time zone, and fails unless SHA256SUMS is the same; for each file that
             differs, diffoscope shows how
  --compare OLD.buildinfo
             first names the packages of that record that this machine has at other
             versions now, then after the build every package and compiler that differs
             from it, and fails if any does
EOF
}
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
check=false old_record=""
while (($#)); do
    case $1 in
    --check) check=true ;;
    --compare)
        [[ $# -ge 2 && -f "$2" ]] || { echo "release.sh: --compare needs a record: ${2:-none given}" >&2; exit 2; }
        old_record=$(realpath "$2")
        shift
        ;;
    --help)
        usage
        exit 0
        ;;
    *)
        usage >&2
        exit 2
        ;;
    esac
    shift
done

version=$(scripts/version.sh)
if [[ -n "$(git status --porcelain)" ]]; then
    if $check; then
        echo "release.sh: the checkout has changes that are not committed; a clone would not hold them" >&2
        exit 1
    fi
    echo "release.sh: warning: the checkout has changes that are not committed" >&2
fi
SOURCE_DATE_EPOCH=$(scripts/source_date_epoch.sh)
export SOURCE_DATE_EPOCH

# Everything is made in a scratch folder, which becomes dist/ only once it is whole; whatever
# stops the script, the scratch folders go (on a signal to the script alone, once the command
# under way has ended; Ctrl-C stops that command too).
mkdir -p build
stage=$(mktemp -d "$root/build/dist.XXXXXX")
other="" deb_dir=""
clean_up() { rm -rf "$stage" ${other:+"$other"} ${deb_dir:+"$deb_dir"}; }
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

./scripts/setup.sh >/dev/null
./scripts/setup.sh scripts/packages-release.txt >/dev/null
if [[ -n "$old_record" ]]; then
    echo "release.sh: what moved since $old_record, before the build:" >&2
    scripts/buildinfo.py check "$old_record" >&2 || true
fi
started=$SECONDS
step() {
    local began=$SECONDS
    "$@"
    echo "release.sh: $*: $((SECONDS - began)) s" >&2
}

bundles() {
    local arch
    for arch in $(scripts/arch_info.sh --released); do
        ./scripts/bundle.sh "$arch" "$stage"
    done
}

portmaster() {
    ./scripts/bundle_portmaster.sh "$stage"
}

web() {
    # build/web is made afresh, so that no file of an older page rides along into the zip.
    rm -rf build/web
    ./scripts/web_build.sh >/dev/null
    cp build/web-build/"zentrova-$version.html" "$stage/"
    python3 scripts/folder_zip.py build/web "$stage/zentrova-$version-web.zip"
}

video() {
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$(nproc)" --target zentrova-capture >/dev/null
    ZENTROVA_DATA=$root/data build/release/zentrova-capture --scale 6 --fps 60 \
        --video "$stage/zentrova-$version-1440p60.mp4"
}

# The package is built in /tmp: dpkg-buildpackage keeps the build's folder out of the programs'
# debugging data (and so out of their build ids) only when that folder's name is plain letters,
# digits and -+:.~/_, which the project's own folder need not be.
debian_package() {
    deb_dir=$(mktemp -d /tmp/zentrova-deb.XXXXXX)
    ./scripts/deb_build.sh "$deb_dir" >/dev/null
    local packages=("$deb_dir"/zentrova_"$version"-*_"$(dpkg --print-architecture)".deb)
    [[ -f "${packages[0]}" && ${#packages[@]} -eq 1 ]] ||
        { echo "release.sh: deb_build.sh made no one zentrova_$version package" >&2; exit 1; }
    mv "${packages[0]}" "$stage/"
}

# What each file was built from; the package's from its build's own .buildinfo.
record() {
    scripts/buildinfo.py record "$stage" "$deb_dir"/zentrova_*.buildinfo >"$stage/zentrova-$version.buildinfo"
}

step bundles
step portmaster
step web
step video
step debian_package
step record
(cd "$stage" && files=(*) && sha256sum -- "${files[@]}" >SHA256SUMS)
rm -rf dist
mv "$stage" dist
chmod u=rwx,go=rx dist
echo "release.sh: dist/ made in $((SECONDS - started)) s:" >&2
(cd dist && ls -l --time-style=+ -- *) >&2

if [[ -n "$old_record" ]]; then
    scripts/buildinfo.py compare "$old_record" "dist/zentrova-$version.buildinfo" || exit 1
fi
if ! $check; then
    exit 0
fi
# The same commit again, from a clone elsewhere under a name with a space, with another umask
# and time zone, after the first: only what the commit holds may shape the files.
other=$(mktemp -d "${TMPDIR:-/tmp}/zentrova-release-check.XXXXXX")
clone="$other/another clone"
other_umask=0077
[[ $(umask) != 0077 ]] || other_umask=0022
echo "release.sh: making dist/ again in $clone (umask $other_umask)" >&2
(
    umask "$other_umask"
    git clone -q --no-hardlinks "$root" "$clone"
    cd "$clone"
    TZ=Pacific/Kiritimati scripts/release.sh
)
if cmp -s dist/SHA256SUMS "$clone/dist/SHA256SUMS"; then
    echo "release.sh: the second dist/ is the same to the byte:" >&2
    cat dist/SHA256SUMS
    exit 0
fi
echo "release.sh: the second dist/ differs:" >&2
diff dist/SHA256SUMS "$clone/dist/SHA256SUMS" >&2 || true
while read -r _ name; do
    if ! cmp -s "dist/$name" "$clone/dist/$name"; then
        echo "release.sh: how $name differs (diffoscope):" >&2
        diffoscope --no-progress --text - --max-text-report-size 30000 \
            "dist/$name" "$clone/dist/$name" >&2 || true
    fi
done <dist/SHA256SUMS
exit 1
