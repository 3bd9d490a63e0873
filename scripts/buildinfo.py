#!/usr/bin/python3
"""The record of what a release was built from, and how another differs from it.

  buildinfo.py record DIST [DEB_BUILDINFO]   prints the record of the files in DIST
  buildinfo.py check OLD                     names the packages of OLD whose versions this
                                             machine (and its sysroots) has changed, before a build
  buildinfo.py compare OLD NEW               names the packages whose versions differ

The record (scripts/release.sh writes it as dist/zentrova-VERSION.buildinfo) lists, for each
file of the release, every Debian package (name, architecture, version) whose files went into
it: the libraries and copyright files it carries, the headers and the objects and libraries its
programs were compiled and linked from (the compiler's dependency files and the linker's own
trace of a link run again into a scratch file), the compilers, and the programs that packed or
drew it and their libraries. A package of a sysroot is found through the records
scripts/sysroot.sh keeps beside it, any other through dpkg. libmikmod, built from Debian's
source for the page and the console, is named by its source package. The Debian package's own
list is the one dpkg-buildpackage records (its Installed-Build-Depends). The record depends only
on those versions, so it is the same for the same inputs.

check and compare exit 1 when a package differs, 0 when none does.
"""
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tarfile
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")


def run(command, cwd=None, check=True):
    return subprocess.run(command, cwd=cwd, check=check, capture_output=True, text=True).stdout


def arch_info(arch):
    facts = {}
    for line in run([os.path.join(ROOT, "scripts/arch_info.sh"), arch]).splitlines():
        name, _, value = line.partition("=")
        facts[name.removeprefix("arch_")] = value.strip("'")
    return facts


HOST_ARCH = run(["dpkg", "--print-architecture"]).strip()


def usr_merged(path):
    """The other name a path has on a merged-/usr system (/lib/x and /usr/lib/x)."""
    for top in ("/lib", "/bin", "/sbin", "/lib64", "/lib32"):
        if path.startswith(top + "/"):
            return "/usr" + path
        if path.startswith("/usr" + top + "/"):
            return path[len("/usr"):]
    return path


class Packages:
    """Finds the package that brought a file, and its version, on this machine or a sysroot."""

    def __init__(self):
        self.sysroots = {}
        self.host = None

    def sysroot(self, path):
        for prefix in glob.glob(os.path.join(BUILD, "*-sysroot")):
            if path.startswith(prefix + "/") and prefix not in self.sysroots:
                files, versions = {}, {}
                with open(os.path.join(prefix, ".zentrova-files")) as listing:
                    for line in listing:
                        package, _, owned = line.rstrip("\n").partition(": ")
                        files.setdefault(owned, package)
                with open(os.path.join(prefix, ".zentrova-packages")) as listing:
                    for line in listing:
                        package, arch, version = line.split()
                        versions[package] = (package, arch, version)
                self.sysroots[prefix] = (files, versions)
            if path.startswith(prefix + "/"):
                return prefix, self.sysroots[prefix]
        return None, None

    def of_paths(self, paths):
        """The packages of the files at these paths (each by its own name and its target's)."""
        found, host = set(), set()
        for path in paths:
            for name in {os.path.normpath(path), os.path.realpath(path)}:
                prefix, sysroot = self.sysroot(name)
                if sysroot:
                    inside = name[len(prefix):]
                    for candidate in (inside, usr_merged(inside)):
                        if candidate in sysroot[0]:
                            found.add(sysroot[1][sysroot[0][candidate]])
                            break
                elif not name.startswith(ROOT + "/"):
                    host.update({name, usr_merged(name)})
        names = set()
        for name in host:
            names.update(self.host_files().get(name, ()))
        return found | self.host_versions(names)

    def host_files(self):
        """{path: packages} from dpkg's own lists of the files of each package, read once:
        dpkg-query --search matches every path against every file and takes minutes for the
        few thousand paths of a release."""
        if self.host is None:
            self.host = {}
            for listing in glob.glob("/var/lib/dpkg/info/*.list"):
                package = os.path.basename(listing)[: -len(".list")]
                with open(listing, errors="surrogateescape") as paths:
                    for path in paths:
                        self.host.setdefault(path.rstrip("\n"), []).append(package)
        return self.host

    def host_versions(self, names):
        if not names:
            return set()
        form = "${Package} ${Architecture} ${Version} ${db:Status-Abbrev}\n"
        output = run(["dpkg-query", "--show", "--showformat", form, *sorted(names)], check=False)
        return {tuple(line.split()[:3]) for line in output.splitlines() if line.endswith("ii ")}

    def sysroot_versions(self, arch):
        """{package: (package, architecture, version)} of an architecture's sysroot, or None."""
        records = os.path.join(BUILD, f"{arch}-sysroot", ".zentrova-files")
        return self.sysroot(records)[1][1] if os.path.isfile(records) else None

    def named(self, names, arch):
        """Packages by name, of an architecture's sysroot or else of this machine."""
        versions = self.sysroot_versions(arch)
        if versions is not None:
            return {versions[name] for name in names}
        return self.host_versions({f"{name}:{arch}" for name in names})


def depfile_paths(depfile):
    with open(depfile) as text:
        content = text.read().replace("\\\n", " ")
    paths = []
    for token in re.split(r"(?<!\\)\s+", content):
        token = token.replace("\\ ", " ")
        if token and not token.endswith(":"):
            paths.append(token)
    return paths


def link_inputs(tree, stem):
    """What the link of program `stem` in a CMake tree read: the files the linker traces as it
    links again into a scratch file, and the headers its objects were compiled from."""
    for link_txt in glob.glob(os.path.join(tree, "**/CMakeFiles/*.dir/link.txt"), recursive=True):
        directory = os.path.dirname(os.path.dirname(os.path.dirname(link_txt)))
        with open(link_txt) as text:
            for line in text:
                words = shlex.split(line)
                if "-o" not in words:
                    continue
                at = words.index("-o") + 1
                output = os.path.splitext(os.path.basename(words[at]))[0]
                if output == stem:
                    break
            else:
                continue
        with tempfile.TemporaryDirectory() as scratch:
            words[at] = os.path.join(scratch, "program")
            traced = run([*words, "-Wl,--trace"], cwd=directory)
        paths = [words[0]]
        # An archive is traced once for each member taken from it.
        for line in dict.fromkeys(re.sub(r"\(.*\)$", "", line.strip()) for line in traced.splitlines()):
            path = os.path.normpath(os.path.join(directory, line))
            if not os.path.isfile(path):
                continue
            paths.append(path)
            # The project's own objects and libraries: the headers they were compiled from.
            if path.startswith(tree + "/") and path.endswith((".o", ".obj")):
                depfiles = [path + ".d"]
            elif path.startswith(tree + "/") and path.endswith(".a"):
                name = os.path.basename(path)[3:-2]
                depfiles = glob.glob(
                    os.path.join(os.path.dirname(path), f"CMakeFiles/{name}.dir/**/*.d"), recursive=True
                )
            else:
                depfiles = []
            for depfile in depfiles:
                if os.path.isfile(depfile):
                    paths.extend(depfile_paths(depfile))
        return paths + compiler_parts(words[0])
    sys.exit(f"buildinfo: no link of {stem} in {tree}: build it first")


def compiler_parts(driver):
    """The programs a GCC driver runs: the compiler proper, the assembler and the linker."""
    parts = [shutil.which(driver)]
    for program in ("cc1plus", "cc1", "as", "ld"):
        part = run([driver, f"-print-prog-name={program}"]).strip()
        parts.append(part if os.path.isabs(part) else shutil.which(part))
    return [part for part in parts if part]


def shared_libraries(program, sysroot="/"):
    """A program and every shared library it loads (lddtree, as the archives are packed)."""
    lddtree = ["/usr/bin/python3", shutil.which("lddtree")]
    listed = run([*lddtree, "--root", sysroot, "--no-auto-root", "--list", program])
    return listed.split()


def mikmod_source(target):
    """libmikmod built from Debian's source: its source package and version."""
    dsc = glob.glob(os.path.join(BUILD, f"{target}-mikmod/libmikmod_*.dsc"))
    if not dsc:
        sys.exit(f"buildinfo: no libmikmod source in build/{target}-mikmod")
    version = os.path.basename(dsc[0])[len("libmikmod_"):-len(".dsc")]
    return {("libmikmod", "source", version)}


def compiler_version(driver):
    return run([driver, "--version"]).splitlines()[0]


class Recorder:
    def __init__(self):
        self.packages = Packages()
        self.compilers = set()

    def tree_program(self, tree, stem):
        paths = link_inputs(tree, stem)
        self.compilers.add(compiler_version(paths[0]))
        return self.packages.of_paths(paths)

    def tools(self, *programs):
        """The packages of programs found on the PATH; one that no package brought (a Python of
        its own, say) is named with its version among the compilers."""
        found = set()
        for program in programs:
            path = shutil.which(program)
            packages = self.packages.of_paths([path])
            if not packages:
                version = run([path, "--version"], check=False).strip().splitlines()[:1]
                self.compilers.add(f"{program}: {' '.join(version)}, from no Debian package")
            found |= packages
        return found

    def linux_archive(self, arch, archive):
        facts = arch_info(arch)
        tree = os.path.join(BUILD, arch)
        found = set()
        for program in ("zentrova", "zentrova-capture"):
            found |= self.tree_program(tree, program)
        with tarfile.open(archive) as tar:
            carried = {
                name.split("/lib/copyright/")[1] for name in tar.getnames() if "/lib/copyright/" in name
            }
        found |= self.packages.named(carried, arch)
        found |= self.tools("tar", "gzip", "patchelf", f"{facts['gnu_type']}-strip", "lddtree")
        return found

    def console_zip(self, arch):
        facts = arch_info(arch)
        found = self.tree_program(os.path.join(BUILD, arch), "zentrova") | mikmod_source(arch)
        # The icon is drawn by this machine's picture generator.
        found |= self.native_program("zentrova-picturegen")
        return found | self.tools(f"{facts['gnu_type']}-strip", "python3")

    def portmaster_zip(self):
        """The port's program for each of its architectures, built by clang against Debian 11's
        roots and linked by lld; its screenshot drawn by this machine's capture tool."""
        found = set()
        for arch in run([os.path.join(ROOT, "scripts/portmaster_arch.sh")]).split():
            tree = os.path.join(BUILD, f"portmaster-{arch}")
            found |= self.tree_program(tree, "zentrova") | mikmod_source(f"portmaster-{arch}")
        found |= self.native_program("zentrova-capture")
        return found | self.tools("ld.lld", "llvm-strip-14", "convert", "python3")

    def native_program(self, name):
        tree = os.path.join(BUILD, "release")
        return self.tree_program(tree, name) | self.packages.of_paths(
            shared_libraries(os.path.join(tree, name))
        )

    def web(self):
        emcc = shutil.which("emcc")
        self.compilers.add(compiler_version(emcc))
        llvm = run(["em-config", "LLVM_ROOT"]).strip()
        binaryen = run(["em-config", "BINARYEN_ROOT"]).strip()
        node = re.findall(r"'([^']+)'", run(["em-config", "NODE_JS"])) or [shutil.which("node")]
        programs = [emcc, f"{llvm}/clang", f"{llvm}/wasm-ld", f"{binaryen}/bin/wasm-opt", node[0]]
        return self.packages.of_paths(programs) | self.tools("python3") | mikmod_source("web")

    def video(self):
        return self.native_program("zentrova-capture") | self.packages.of_paths(
            shared_libraries(shutil.which("ffmpeg"))
        )


def deb_packages(buildinfo):
    """The Installed-Build-Depends of dpkg-buildpackage's .buildinfo, with their architectures."""
    with open(buildinfo) as text:
        field = re.search(r"^Installed-Build-Depends:\n((?: .*\n)+)", text.read(), re.M).group(1)
    listed = re.findall(r"^ ([^ :]+)(?::([^ ]+))? \(= ([^)]+)\)", field, re.M)
    form = "${Package} ${Architecture}\n"
    names = sorted({name for name, _, _ in listed})
    output = run(["dpkg-query", "--show", "--showformat", form, *names], check=False)
    arches = {}
    for line in output.splitlines():
        name, arch = line.split()
        arches.setdefault(name, arch)
    return {(name, arch or arches.get(name, "unknown"), version) for name, arch, version in listed}


def record(dist, deb_buildinfo=None):
    recorder = Recorder()
    version = run([os.path.join(ROOT, "scripts/version.sh")]).strip()
    archives = {}
    for arch in run([os.path.join(ROOT, "scripts/arch_info.sh")]).split():
        archives[arch] = arch_info(arch)
    def arch_of(name, form):
        return next((a for a, f in archives.items() if name == form.format(f["archive_name"])), None)

    artefacts = {}
    for name in sorted(os.listdir(dist)):
        path = os.path.join(dist, name)
        linux = arch_of(name, f"zentrova-{version}-linux-{{}}.tar.gz")
        console = arch_of(name, f"zentrova-{version}-{{}}.zip")
        if name == "SHA256SUMS" or name.endswith(".buildinfo"):
            continue
        if linux:
            artefacts[name] = recorder.linux_archive(linux, path)
        elif console and archives[console]["bare"] == "1":
            artefacts[name] = recorder.console_zip(console)
        elif name == f"zentrova-{version}-portmaster.zip":
            artefacts[name] = recorder.portmaster_zip()
        elif name in (f"zentrova-{version}.html", f"zentrova-{version}-web.zip"):
            artefacts[name] = recorder.web()
        elif name.endswith(".mp4"):
            artefacts[name] = recorder.video()
        elif name.endswith(".deb") and deb_buildinfo:
            artefacts[name] = deb_packages(deb_buildinfo)
        else:
            print(f"buildinfo: warning: nothing here says what {name} is built from", file=sys.stderr)
            artefacts[name] = None
    lines = [
        "Format: 1.0",
        "Source: zentrova",
        f"Version: {version}",
        f"Build-Architecture: {HOST_ARCH}",
        "Compilers:",
        *(f" {compiler}" for compiler in sorted(recorder.compilers)),
    ]
    for name, packages in artefacts.items():
        if packages is None:
            lines += ["", f"Artefact: {name}", "Packages: unknown (no rule in scripts/buildinfo.py)"]
            continue
        lines += ["", f"Artefact: {name}", "Packages:"]
        lines += [f" {p} {a} {v}" for p, a, v in sorted(packages)]
    return "\n".join(lines) + "\n"


def parse(path):
    """A record as {artefact: {(package, architecture): version}}, the compilers under ''."""
    artefacts, artefact, field = {"": {}}, "", ""
    with open(path) as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            if line.startswith(" ") and field == "Packages":
                try:
                    name, arch, version = line.split()
                except ValueError:
                    sys.exit(f"buildinfo: {path}:{number}: not 'PACKAGE ARCHITECTURE VERSION': {line.strip()}")
                artefacts[artefact][(name, arch)] = version
            elif line.startswith(" ") and field == "Compilers":
                artefacts[""][("compiler", line.strip())] = ""
            elif line.startswith(" ") or not line:
                continue
            else:
                field, _, value = line.partition(": ")
                field = field.rstrip(":")
                if field == "Artefact":
                    artefact = value
                    artefacts[artefact] = {}
    if len(artefacts) == 1:
        sys.exit(f"buildinfo: {path}: no Artefact in it")
    return artefacts


def differences(old, new):
    """Lines naming each package whose version differs, with the files it went into."""
    changes = {}
    for artefact in sorted(set(old) | set(new)):
        before, after = old.get(artefact, {}), new.get(artefact, {})
        for key in set(before) | set(after):
            if before.get(key) != after.get(key):
                change = (key, before.get(key), after.get(key))
                changes.setdefault(change, []).append(artefact or "the compilers")
    lines = []
    for ((name, arch), before, after), artefacts in sorted(changes.items(), key=lambda c: c[0][0]):
        if name == "compiler":
            lines.append(f"compiler {'now' if after is not None else 'was'}: {arch}")
            continue
        what = f"{before or 'absent'} -> {after or 'absent'}"
        lines.append(f"{name} {arch}: {what} ({', '.join(artefacts)})")
    return lines


def current(old):
    """The versions this machine and its sysroots have now of the packages in a record (the
    compilers and the source packages are known only once built: kept as they were)."""
    packages = Packages()
    in_sysroots = {}
    for records in glob.glob(os.path.join(BUILD, "*-sysroot", ".zentrova-packages")):
        with open(records) as listing:
            for line in listing:
                name, arch, version = line.split()
                # One architecture can have two roots (the port's Debian 11 beside Debian 12's).
                in_sysroots.setdefault((name, arch), set()).add(version)
    now, unmade, on_host = {}, set(), {}
    for artefact, entries in old.items():
        now[artefact] = {}
        for (name, arch), version in entries.items():
            if name == "compiler" or arch == "source":
                now[artefact][(name, arch)] = version
            elif (name, arch) in in_sysroots:
                versions = in_sysroots[(name, arch)]
                now[artefact][(name, arch)] = version if version in versions else min(versions)
            elif arch not in (HOST_ARCH, "all") and not os.path.isdir(os.path.join(BUILD, f"{arch}-sysroot")):
                # Its sysroot is made during the build, from the archive as it is then.
                now[artefact][(name, arch)] = version
                unmade.add(arch)
            else:
                on_host.setdefault((name, arch), []).append(artefact)
    # This machine's, in one query.
    for name, arch, installed in packages.host_versions({f"{n}:{a}" for n, a in on_host}):
        for artefact in on_host.get((name, arch), []):
            now[artefact][(name, arch)] = installed
    for arch in sorted(unmade):
        print(f"buildinfo: no {arch} sysroot yet: its packages are compared once it is made")
    return now


def main(argv):
    if len(argv) in (2, 3) and argv[0] == "record":
        sys.stdout.write(record(*argv[1:]))
        return 0
    if len(argv) == 2 and argv[0] == "check":
        lines = differences(parse(argv[1]), current(parse(argv[1])))
        where = f"this machine, against {argv[1]}"
    elif len(argv) == 3 and argv[0] == "compare":
        lines = differences(parse(argv[1]), parse(argv[2]))
        where = f"{argv[2]}, against {argv[1]}"
    else:
        sys.exit(__doc__.split("\n\n")[1])
    if not lines:
        print(f"buildinfo: {where}: every package at the same version")
        return 0
    print(f"buildinfo: {where}: {len(lines)} differences:")
    print("\n".join(f"  {line}" for line in lines))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
