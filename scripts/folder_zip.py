#!/usr/bin/env python3
"""Packs a folder into a zip archive that is the same to the byte wherever it is made:

    folder_zip.py FOLDER ARCHIVE.zip [TOP]

The files go in under one folder named after the archive (ARCHIVE/...), or TOP, by sorted name, each
with the time SOURCE_DATE_EPOCH gives (UTC) and the mode rw-r--r-- (a page's files are read,
never run; emscripten marks its wasm executable), and no extra fields: nothing of the machine, the umask, the clock or the file
system's order reaches the archive. Python's zipfile sets every field from here, where zip(1)
would take times and modes from the files and turn times into local ones.
"""
import os
import pathlib
import sys
import time
import zipfile


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: folder_zip.py FOLDER ARCHIVE.zip [TOP]")
    folder, archive = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit("folder_zip.py: SOURCE_DATE_EPOCH is not set")
    # A zip's times start in 1980.
    stamp = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    date_time = time.gmtime(stamp)[:6]
    top = sys.argv[3] if len(sys.argv) == 4 else archive.name.removesuffix(".zip")
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    if not files:
        sys.exit(f"folder_zip.py: {folder}: no files to pack")
    partial = archive.with_name(archive.name + ".partial")
    try:
        with zipfile.ZipFile(partial, "w") as packed:
            for path in files:
                entry = zipfile.ZipInfo(f"{top}/{path.relative_to(folder).as_posix()}", date_time)
                entry.compress_type = zipfile.ZIP_DEFLATED
                entry.create_system = 3  # Unix, so that the mode below counts
                entry.external_attr = 0o100644 << 16
                packed.writestr(entry, path.read_bytes(), compresslevel=9)
        partial.replace(archive)
    finally:
        partial.unlink(missing_ok=True)


main()
