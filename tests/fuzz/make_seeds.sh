#!/usr/bin/env bash
# Writes the seed corpus of one fuzz target into FOLDER, made from the committed data:
#   module           the module cut down by xm_shrink.py (a few patterns, short samples)
#   picture          the smallest picture as it is, and a picture shrunk and written in every
#                    layout SDL's loader reads (1, 4, 8, 16, 24 and 32 bits, run-length, the old
#                    12-byte header)
#   capture-options  command lines, arguments ended by zero bytes
#   data-folder      ZENTROVA_DATA, a zero byte, the program's folder
#   make_seeds.sh TARGET FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../../data
target=$1
folder=$2
mkdir -p "$folder"
case $target in
    module)
        for cut in "1 64" "2 256" "4 1024"; do
            read -r patterns bytes <<<"$cut"
            python3 "$here/xm_shrink.py" "$data/zentrova.xm" "$folder/zentrova-$patterns-$bytes.xm" \
                "$patterns" "$bytes"
        done
        ;;
    picture)
        cp "$data/present.bmp" "$folder/present.bmp"
        small=(convert "$data/gorpa.bmp" -resize 13x7!)
        "${small[@]}" -type TrueColor BMP3:"$folder/rgb24.bmp"
        "${small[@]}" -type TrueColorAlpha -alpha on BMP:"$folder/rgba32.bmp"
        "${small[@]}" -define bmp:subtype=RGB565 BMP:"$folder/rgb565.bmp"
        "${small[@]}" -colors 200 -type Palette -compress None BMP3:"$folder/palette8.bmp"
        "${small[@]}" -colors 200 -type Palette -compress RLE BMP3:"$folder/rle8.bmp"
        "${small[@]}" -colors 16 -type Palette -compress None BMP3:"$folder/palette4.bmp"
        "${small[@]}" -monochrome BMP3:"$folder/mono1.bmp"
        "${small[@]}" -type TrueColor BMP2:"$folder/old-header.bmp"
        ;;
    capture-options)
        seed() { printf '%s\0' "$@" >"$folder/args$(printf '%s' "$*" | tr -c 'a-z0-9' '-').args"; }
        seed --table
        seed --fps 60 --frames frames --wav music.wav
        seed --times 400,1000,69999 --from 500 --to 70000 --frames frames
        seed --video out.mp4 --rate 48000 --scale 2
        seed --video out.mkv --rate 22050 --fps 30 --wav /dev/null
        seed --help
        seed --version
        ;;
    data-folder)
        printf '%s\0%s' "$data" /usr/games >"$folder/environment"
        printf '%s' "$here/../.." >"$folder/beside-program"
        printf '%s' /usr/local/bin >"$folder/installed"
        printf '\0%s' ../../x/./y >"$folder/empty-environment"
        ;;
    *)
        echo "make_seeds.sh: no fuzz target '$target'" >&2
        exit 2
        ;;
esac
