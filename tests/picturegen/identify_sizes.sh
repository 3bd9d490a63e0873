#!/bin/sh
# Checks with ImageMagick's identify that every committed picture reads at its size.
# Usage: identify_sizes.sh DATA_DIR PICTURE_SIZES (the program that lists "file WIDTHxHEIGHT")
set -u
data=$1
list=$("$2") || { echo "FAIL cannot list the pictures with $2"; exit 1; }
status=0
while read -r file size; do
    got=$(identify -format '%wx%h' "$data/$file" 2>&1)
    if [ "$got" = "$size" ]; then
        echo "ok   $file $got"
    else
        echo "FAIL $file: expected $size, identify says: $got"
        status=1
    fi
done <<LIST
$list
LIST
exit $status
