#!/usr/bin/env python3
"""Every command in the documents works as written.

    doc_commands_test.py PROJECT_ROOT BUILD_DIR

For each line of a fenced `sh` block in README.md, HACKING.md, docs/*.md and bench/README.md:
the project's programs (`zentrova-capture`, `build/<tree>/zentrova`, ...) must be programs the
build makes and take every --option the line gives them (their --help lists it); the project's
scripts (`scripts/bundle.sh`, `./run.sh`, ...) must exist, be executable and know every --option
the line gives them; `cmake --preset`, `ctest --preset` and `./test.sh`/`ctest` with -L, -LE and
-R must name presets, labels and tests that exist. Blocks fenced `sh runnable` are run too, from
a scratch folder holding `data` and `build/release` (the build's programs, also on PATH).
Prints one line for each fault, naming the document and line.
"""
import glob
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

root, build = (os.path.realpath(path) for path in sys.argv[1:3])
faults = []


def fault(where, text):
    faults.append(f"{where}: {text}")


def documents():
    names = ["README.md", "HACKING.md", "bench/README.md"] + sorted(
        os.path.relpath(path, root) for path in glob.glob(os.path.join(root, "docs", "*.md")))
    return [name for name in names if os.path.exists(os.path.join(root, name))]


def shell_blocks(name):
    """(info words, first line number, lines) of each fenced sh block."""
    blocks, block = [], None
    with open(os.path.join(root, name), encoding="utf-8") as document:
        for number, line in enumerate(document, 1):
            fence = re.match(r"^\s*```(.*)$", line)
            if fence and block is None:
                block = (fence.group(1).split(), number + 1, [])
            elif fence:
                if block[0][:1] == ["sh"]:
                    blocks.append(block)
                block = None
            elif block is not None:
                block[2].append(line.rstrip("\n"))
    return blocks


def commands(lines, first):
    """(line number, words) of each simple command, continuation lines joined."""
    pending, start = "", first
    for offset, line in enumerate(lines):
        if not pending:
            start = first + offset
        if line.endswith("\\"):
            pending += line[:-1] + " "
            continue
        lexer = shlex.shlex(pending + line, posix=True, punctuation_chars=True)
        lexer.whitespace_split = True
        lexer.commenters = "#"
        pending = ""
        words = []
        for word in lexer:
            if word in ("&&", "||", "|", ";", "&"):
                if words:
                    yield start, words
                words = []
            else:
                words.append(word)
        if words:
            yield start, words


presets = json.load(open(os.path.join(root, "CMakePresets.json"), encoding="utf-8"))
preset_names = {kind: {preset["name"] for preset in presets.get(kind, [])}
                for kind in ("configurePresets", "buildPresets", "testPresets")}


def ctest(*arguments):
    return subprocess.run(["ctest", *arguments], cwd=build, capture_output=True, text=True).stdout


# The cross-built architectures' labels exist only in a tree that tests them (./test.sh makes it).
labels = {line.strip() for line in ctest("--print-labels").split("\n")[1:]} - {""}
labels |= set(subprocess.run([os.path.join(root, "scripts", "arch_info.sh"), "--cross"],
                             capture_output=True, text=True, check=True).stdout.split())
help_texts = {}


def program_help(program):
    if program not in help_texts:
        path = os.path.join(build, program)
        text = None
        if os.access(path, os.X_OK):
            env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
            run = subprocess.run([path, "--help"], capture_output=True, text=True, env=env)
            text = run.stdout + run.stderr
        help_texts[program] = text
    return help_texts[program]


def options(words):
    return [word.split("=")[0] for word in words if re.match(r"^--[a-z]", word)]


def check_program(where, program, words):
    text = program_help(program)
    if text is None:
        fault(where, f"{program} is not a program the build makes")
        return
    for option in options(words):
        if not re.search(re.escape(option) + r"\b", text):
            fault(where, f"{program} takes no {option} (not in its --help)")


def check_script(where, path, words):
    full = os.path.join(root, path)
    if not os.access(full, os.X_OK):
        fault(where, f"{path} is not an executable file of the project")
        return
    text = open(full, encoding="utf-8").read()
    for option in options(words):
        if option not in text:
            fault(where, f"{path} takes no {option}")


def check_tests(where, words):
    """-L, -LE and -R of ./test.sh or ctest."""
    for flag, value in zip(words, words[1:]):
        if flag in ("-L", "-LE") and value not in labels:
            fault(where, f"no test carries the label {value}")
        elif flag == "-R" and "Total Tests: 0" in ctest("-N", "-R", value):
            fault(where, f"no test matches -R {value}")
        elif flag == "--preset" and value not in preset_names["testPresets"]:
            fault(where, f"no test preset {value}")


def check_cmake(where, words):
    for flag, value in zip(words, words[1:]):
        if flag == "--preset":
            kind = "buildPresets" if "--build" in words else "configurePresets"
            if value not in preset_names[kind]:
                fault(where, f"no {kind[:-7]} preset {value}")


def check(where, words):
    while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
        words = words[1:]
    if words[:1] == ["sudo"]:
        words = words[1:]
    if words and words[0].startswith("qemu-"):
        # qemu-ARCH [-L SYSROOT] PROGRAM ...: the program is the project's.
        words = words[3:] if words[1:2] == ["-L"] else words[1:]
    if not words:
        return
    command = words[0]
    program = os.path.basename(command)
    if program == "zentrova.sh":
        program = "zentrova"
    if re.match(r"^zentrova(-[a-z-]+)?$", program) and (
            "/" not in command or command.startswith(("build/", "./"))):
        check_program(where, program, words[1:])
    elif "/" in command:
        check_script(where, os.path.normpath(command), words[1:])
        if program == "test.sh":
            check_tests(where, words[1:])
    elif command == "ctest":
        check_tests(where, words[1:])
    elif command == "cmake":
        check_cmake(where, words[1:])


def run_block(where, lines):
    with tempfile.TemporaryDirectory() as scratch:
        os.symlink(os.path.join(root, "data"), os.path.join(scratch, "data"))
        os.mkdir(os.path.join(scratch, "build"))
        os.symlink(build, os.path.join(scratch, "build", "release"))
        env = dict(os.environ, PATH=build + os.pathsep + os.environ["PATH"],
                   ASAN_OPTIONS="detect_leaks=0")
        run = subprocess.run(["bash", "-euo", "pipefail", "-c", "\n".join(lines)], cwd=scratch,
                             env=env, capture_output=True, text=True)
        if run.returncode != 0:
            first_line = (run.stderr.strip().splitlines() or ["no message"])[0]
            fault(where, f"the block fails with status {run.returncode}: {first_line}")


counted = 0
for name in documents():
    for info, first, lines in shell_blocks(name):
        for number, words in commands(lines, first):
            check(f"{name}:{number}", words)
            counted += 1
        if "runnable" in info[1:]:
            run_block(f"{name}:{first}", lines)
for line in faults:
    print(line)
print(f"{counted} commands in {len(documents())} documents, {len(faults)} faults")
sys.exit(1 if faults else 0)
