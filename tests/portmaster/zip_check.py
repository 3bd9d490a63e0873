#!/usr/bin/env python3
"""Checks the PortMaster zip as PortMaster and the devices take it:

    zip_check.py rules|symbols ZIP PORTMASTER_ARCH_SH CAPTURE

rules    the port's files as PortMaster's release check wants them: the launcher and the folder
         and nothing else at the top, the name, the required files, port.json (it parses, names
         exactly the zip, the launcher and the folder, its genres are PortMaster's, both
         architectures, ready to run), gameinfo.xml (it parses; its program and image are
         relative and exist), the screenshot (640x480, the capture's frame at 52 s with each
         pixel made four), the programs and the launcher executable, a licence for the demo and
         each library built in, and no SDL 2 or other library shipped
symbols  every ELF file in the zip, for each architecture: no glibc symbol newer than ArkOS's
         2.30, no GLIBCXX or CXXABI version at all, and no library needed but the C library's
         and SDL 2; prints the newest glibc symbol of each
"""
import json
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

# PortMaster's genres (its tools/libs/util.py), its port names, and the oldest C library of a
# firmware it serves (ArkOS).
GENRES = {"action", "adventure", "arcade", "casino/card", "fps", "platformer", "puzzle", "racing",
          "rhythm", "rpg", "simulation", "sports", "strategy", "visual novel", "other"}
PORT_NAME = re.compile(r"[a-z0-9][a-z0-9._]*")
OLDEST_GLIBC = (2, 30)
# What a firmware gives every port: the C library's parts and SDL 2.
DEVICE_LIBRARIES = {"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1",
                    "libSDL2-2.0.so.0", "ld-linux-aarch64.so.1", "ld-linux-armhf.so.3"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def device_arches(facts_script):
    arches = subprocess.run([facts_script], check=True, capture_output=True, text=True).stdout.split()
    names = []
    for arch in arches:
        facts = subprocess.run([facts_script, arch], check=True, capture_output=True, text=True).stdout
        names.append(re.search(r"^pm_device_arch=(.*)$", facts, re.M).group(1))
    return names


def read_png_rgb(path):
    """The pixels of an 8-bit RGB PNG, rows of bytes; as ImageMagick and the capture write it."""
    data = path.read_bytes()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path.name} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    if (depth, colour) != (8, 2):
        failures.append(f"{path.name} is not 8-bit RGB (depth {depth}, colour type {colour})")
        return width, height, None
    raw, stride, rows, previous = zlib.decompress(idat), 3 * width, [], bytearray(3 * width)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 3] if x >= 3 else 0
            up, corner = previous[x], previous[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def rules(top, names, capture):
    entries = sorted(p.name for p in top.iterdir())
    check(entries == ["Zentrova.sh", "zentrova"], f"the zip's top holds {entries}, not the launcher and the folder")
    folder = top / "zentrova"
    check(PORT_NAME.fullmatch(folder.name) is not None, f"the port's name {folder.name} is not PortMaster's form")
    required = ["port.json", "README.md", "screenshot.png", "gameinfo.xml", "zentrova.gptk", "data/zentrova.xm"]
    required += [f"zentrova.{name}" for name in names]
    for name in required:
        check((folder / name).is_file(), f"zentrova/{name} is missing")
    for program in [top / "Zentrova.sh"] + [folder / f"zentrova.{name}" for name in names]:
        check(program.is_file() and program.stat().st_mode & 0o111, f"{program.name} is not executable")

    try:
        info = json.loads((folder / "port.json").read_text())
    except (OSError, ValueError) as error:
        failures.append(f"port.json does not parse: {error}")
        info = {"attr": {}}
    attr = info.get("attr", {})
    check(info.get("version") == 2, "port.json is not of version 2")
    check(info.get("name") == "zentrova.zip", f"port.json names the zip {info.get('name')!r}")
    check(info.get("items") == ["Zentrova.sh", "zentrova"], f"port.json's items are {info.get('items')}")
    genres = attr.get("genres", [])
    check(genres and set(genres) <= GENRES, f"port.json's genres {genres} are not PortMaster's")
    check(sorted(attr.get("arch", [])) == sorted(names), f"port.json's arch is {attr.get('arch')}")
    check(attr.get("rtr") is True, "port.json does not say it is ready to run")
    check(attr.get("availability") == "free", "port.json does not say it is free")
    check(not attr.get("min_glibc"), "port.json hides it from older firmware (min_glibc)")
    check(attr.get("title") and attr.get("desc") and attr.get("porter"), "port.json lacks its title, description or porter")

    try:
        game = ElementTree.parse(folder / "gameinfo.xml").getroot().find("game")
    except (OSError, ElementTree.ParseError) as error:
        failures.append(f"gameinfo.xml does not parse: {error}")
        game = None
    if game is not None:
        for field in ("path", "image"):
            value = game.findtext(field, "")
            check(value.startswith("./"), f"gameinfo.xml's {field} {value!r} is not relative")
            check((top / value).is_file(), f"gameinfo.xml's {field} {value!r} does not exist in the zip")
        check(re.fullmatch(r"\d{8}T000000", game.findtext("releasedate", "")) is not None,
              "gameinfo.xml's releasedate is not YYYYMMDDT000000")

    width, height, shot = read_png_rgb(folder / "screenshot.png")
    check((width, height) == (640, 480), f"screenshot.png is {width}x{height}, not 640x480")
    with tempfile.TemporaryDirectory() as frames:
        subprocess.run([capture, "--times", "52000", "--frames", frames], check=True, capture_output=True)
        _, _, frame = read_png_rgb(pathlib.Path(frames) / "t052000.png")
    if shot and frame and (width, height) == (640, 480):
        doubled = [bytes(b for x in range(320) for b in row[3 * x:3 * x + 3] * 2) for row in frame for _ in (0, 1)]
        check(shot == doubled, "screenshot.png is not the capture's frame at 52 s with each pixel made four")

    licences = sorted(p.name for p in (folder / "licenses").iterdir()) if (folder / "licenses").is_dir() else []
    for needed in ("zentrova", "libmikmod", "libstdc++-and-libgcc"):
        check(needed in licences, f"licenses/ has no {needed}: {licences}")
    shipped = [p.relative_to(top) for p in top.rglob("*") if re.search(r"\.so(\.|$)", p.name)]
    check(not shipped, f"the zip ships libraries: {shipped}")


def symbols(top, names):
    elves = {p for p in top.rglob("*") if p.is_file() and p.read_bytes()[:4] == b"\x7fELF"}
    for name in names:
        # The architecture's program and whatever its libraries folder holds.
        mine = {p for p in elves if p.name == f"zentrova.{name}" or p.parent.name == f"libs.{name}"}
        elves -= mine
        check(mine, f"no program for {name}")
        newest = (0, 0)
        for elf in sorted(mine):
            dynamic = subprocess.run(["objdump", "-T", "-p", str(elf)], check=True, capture_output=True, text=True).stdout
            for major, minor in re.findall(r"\bGLIBC_(\d+)\.(\d+)", dynamic):
                newest = max(newest, (int(major), int(minor)))
            cxx = sorted(set(re.findall(r"\b(?:GLIBCXX|CXXABI)_[\d.]+", dynamic)))
            check(not cxx, f"{elf.name} needs the device's C++ library: {cxx}")
            needed = set(re.findall(r"^\s*NEEDED\s+(\S+)", dynamic, re.M))
            check(needed <= DEVICE_LIBRARIES, f"{elf.name} needs libraries no firmware gives: {sorted(needed - DEVICE_LIBRARIES)}")
        check(newest <= OLDEST_GLIBC, f"{name}: needs GLIBC_{newest[0]}.{newest[1]}, newer than ArkOS's 2.30")
        print(f"{name}: {len(mine)} ELF file(s), newest glibc symbol GLIBC_{newest[0]}.{newest[1]}")
    check(not elves, f"ELF files of no architecture: {sorted(str(p.relative_to(top)) for p in elves)}")


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("rules", "symbols"):
        sys.exit(__doc__)
    mode, archive, facts, capture = sys.argv[1:]
    names = device_arches(facts)
    with tempfile.TemporaryDirectory() as unpacked:
        top = pathlib.Path(unpacked)
        with zipfile.ZipFile(archive) as packed:
            for entry in packed.infolist():
                packed.extract(entry, top)
                mode_bits = entry.external_attr >> 16 & 0o777
                if mode_bits:
                    (top / entry.filename).chmod(mode_bits)
        rules(top, names, capture) if mode == "rules" else symbols(top, names)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"{mode}: the zip passes")
    sys.exit(1 if failures else 0)


main()
