#!/bin/sh
# Checks with ImageMagick's identify that every committed picture reads at its size.
# Usage: identify_sizes.sh DATA_DIR
set -u
data=$1
status=0
while read -r file size; do
    got=$(identify -format '%wx%h' "$data/$file" 2>&1)
    if [ "$got" = "$size" ]; then
        echo "ok   $file $got"
    else
        echo "FAIL $file: expected $size, identify says: $got"
        status=1
    fi
done <<'LIST'
molquist.bmp 114x19
present.bmp 102x19
zentrova.bmp 320x240
waterfall.bmp 320x240
tarvelin.bmp 155x76
bexomunder.bmp 155x76
gorpa.bmp 155x69
wumble.bmp 320x240
LIST
exit $status
