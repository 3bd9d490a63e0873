#!/usr/bin/env python3
"""Packs a folder into a zip archive that is the same to the byte wherever it is made:

    folder_zip.py [--programs] FOLDER ARCHIVE.zip [TOP]

The files go in under one folder named after the archive (ARCHIVE/...), or TOP (".": the folder's
own entries at the top), by sorted name, each with the time SOURCE_DATE_EPOCH gives (UTC) and the
mode rw-r--r-- (a page's files are read, never run; emscripten marks its wasm executable), or
with --programs rwxr-xr-x for a file its owner may run (a launcher, a program), and no extra
fields: nothing of the machine, the umask, the clock or the file system's order reaches the
archive. Python's zipfile sets every field from here, where zip(1)
would take times and modes from the files and turn times into local ones.
"""
import os
import pathlib
import sys
import time
import zipfile


def main():
    arguments = sys.argv[1:]
    programs = arguments[:1] == ["--programs"]
    if programs:
        arguments = arguments[1:]
    if len(arguments) not in (2, 3):
        sys.exit("usage: folder_zip.py [--programs] FOLDER ARCHIVE.zip [TOP]")
    folder, archive = pathlib.Path(arguments[0]), pathlib.Path(arguments[1])
    if "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit("folder_zip.py: SOURCE_DATE_EPOCH is not set")
    # A zip's times start in 1980.
    stamp = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    date_time = time.gmtime(stamp)[:6]
    top = arguments[2] if len(arguments) == 3 else archive.name.removesuffix(".zip")
    prefix = "" if top == "." else f"{top}/"
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    if not files:
        sys.exit(f"folder_zip.py: {folder}: no files to pack")
    partial = archive.with_name(archive.name + ".partial")
    try:
        with zipfile.ZipFile(partial, "w") as packed:
            for path in files:
                entry = zipfile.ZipInfo(f"{prefix}{path.relative_to(folder).as_posix()}", date_time)
                entry.compress_type = zipfile.ZIP_DEFLATED
                entry.create_system = 3  # Unix, so that the mode below counts
                runs = programs and path.stat().st_mode & 0o100
                entry.external_attr = (0o100755 if runs else 0o100644) << 16
                packed.writestr(entry, path.read_bytes(), compresslevel=9)
        partial.replace(archive)
    finally:
        partial.unlink(missing_ok=True)


main()
