#!/usr/bin/env python3
"""Two builds of one commit make the same packages, byte for byte. The build the test is run
from is the first; the second is made from a copy of the clone in a folder of another path and
length, later, in another time zone and under another umask, with no compiler cache, configured
as the first but without its tests. Both pack with cpack, and every package, file and folder
named is compared; what differs is shown by diffoscope where it is installed (and a Windows
installer's tables and streams by msidump). The archives' entries must carry the commit's time,
in sorted order.

  check_reproducible.py --source CLONE --build BUILD --work FOLDER [--jobs N]
                        [--configure=ARGUMENT]... [--toolchain FILE] [--cpack GENERATOR]...
                        [--file PATH]... [--diffoscope PROGRAM] [--msidump PROGRAM]

PATHs, files or folders, are relative to the build folders. Where the builds differ, the copy
and its build stay in the work folder. Exit status 77 (skipped): the clone is no git checkout, so
there is no commit to date the packages by.
"""

import argparse
import filecmp
import io
import os
import pathlib
import shutil
import subprocess
import sys
import tarfile
import time
import zipfile

SKIPPED = 77
# What diffoscope prints of one difference, at most; its whole report stays in the work folder.
SHOWN_LINES = 200
# A time zone far from any builder's: UTC+14.
OTHER_TIME_ZONE = "XST-14"
# The copy's folder in the work folder, kept where the builds differ.
COPY = "clone-in-a-folder-of-another-length"


def run(command, **options):
    print("$", " ".join(str(part) for part in command), flush=True)
    subprocess.run(command, check=True, stdin=subprocess.DEVNULL, **options)


def git(clone, *arguments):
    return subprocess.run(["git", "-C", clone, *arguments], check=True, capture_output=True,
                          text=True).stdout


def copy_clone(source, build, copy):
    """The commit and the files of the clone as they are now, modified or new ones too, in
    another folder, with git's history (shared, not copied) for the commit's time."""
    run(["git", "clone", "--quiet", "--shared", "--no-checkout", source, copy])
    commit = git(source, "rev-parse", "HEAD").strip()
    git(copy, "update-ref", "--no-deref", "HEAD", commit)
    listed = git(source, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    for name in filter(None, listed.split("\0")):
        original = source / name
        if build in original.parents or not os.path.lexists(original):
            continue
        target = copy / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if original.is_symlink():
            target.symlink_to(os.readlink(original))
        elif original.is_file():
            shutil.copy(original, target)  # a new file's time, as a fresh clone has


def second_build_environment():
    environment = dict(os.environ)
    for name in ("CMAKE_C_COMPILER_LAUNCHER", "CMAKE_CXX_COMPILER_LAUNCHER", "SOURCE_DATE_EPOCH"):
        environment.pop(name, None)
    environment["CCACHE_DISABLE"] = "1"
    environment["TZ"] = OTHER_TIME_ZONE
    return environment


def pack(build, generators, out, environment):
    for generator in generators:
        run(["cpack", "-G", generator, "-B", out / generator], cwd=build, env=environment,
            stdout=subprocess.DEVNULL)
    return {path.name: path for generator in generators for path in (out / generator).iterdir()
            if path.is_file()}


def tree(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*"))


def same(first, second):
    if first.is_dir():
        names = tree(first)
        return names == tree(second) and all(
            (first / name).is_dir() or filecmp.cmp(first / name, second / name, shallow=False)
            for name in names)
    return filecmp.cmp(first, second, shallow=False)


def show_difference(name, first, second, work, args):
    """What diffoscope makes of the difference, its first lines here, all of it in the work
    folder; an installer's tables and streams as msidump writes them."""
    if args.msidump and name.endswith(".msi"):
        dumps = []
        for side, package in (("first", first), ("second", second)):
            dump = work / f"{name}.{side}"
            dump.mkdir()
            subprocess.run([args.msidump, "--tables", "--streams", package], cwd=dump,
                           capture_output=True)
            dumps.append(dump)
        first, second = dumps
    if not args.diffoscope:
        print(f"  (diffoscope is not installed: {first} and {second} differ)")
        return
    report = work / f"{name}.diffoscope.txt"
    subprocess.run([args.diffoscope, "--text", report, "--exclude-directory-metadata=yes",
                    first, second], capture_output=True)
    lines = report.read_text(errors="replace").splitlines() if report.exists() else []
    for line in lines[:SHOWN_LINES]:
        print("  " + line)
    if len(lines) > SHOWN_LINES:
        print(f"  ... {len(lines) - SHOWN_LINES} lines more in {report}")


def archives(path):
    """Each archive of a zip or a Debian package (the package itself and its two tar archives):
    its name, its entries in order, each with its modification time as it reads, and whether
    the order is the files' (the zip's and the data archive's), which the file system could
    give, or the format's (the package's members, the control archive's)."""
    if path.suffix == ".zip":
        with zipfile.ZipFile(path) as archive:
            entries = [(entry.filename, entry.date_time) for entry in archive.infolist()]
        yield path.name, entries, True
    elif path.suffix == ".deb":
        data = path.read_bytes()
        at = 8  # "!<arch>\n", then each member's 60-byte header and its data, on even offsets
        members = []
        while at < len(data):
            header = data[at : at + 60]
            member, size = header[:16].decode().strip().rstrip("/"), int(header[48:58])
            members.append((member, int(header[16:28])))
            if ".tar" in member:
                body = io.BytesIO(data[at + 60 : at + 60 + size])
                with tarfile.open(fileobj=body) as inner:
                    entries = [(entry.name, entry.mtime) for entry in inner]
                yield member, entries, member.startswith("data.")
            at += 60 + size + size % 2
        yield path.name, members, False


def check_archive(name, path, epoch):
    """Every entry carries the commit's time (a zip's as its date in UTC, to the even second),
    and the files' entries are sorted by name."""
    dated = time.gmtime(epoch - epoch % 2)[:6] if path.suffix == ".zip" else epoch
    good = True
    for archive, entries, files in archives(path):
        for entry, when in entries:
            if when != dated:
                print(f"FAIL: {name}: {entry} is dated {when}, not by the commit ({dated})")
                good = False
        names = [entry for entry, _ in entries]
        if files and names != sorted(names):
            print(f"FAIL: {name}: the entries of {archive} are not sorted: {names}")
            good = False
    return good


def build_second(args, source, build, work):
    """The second build, from a copy of the clone, later, at another time zone and umask; its
    folder and the packages cpack makes of it, by name."""
    copy = work / COPY
    copy_clone(source, build, copy)
    relative = build.relative_to(source) if source in build.parents else pathlib.Path("build")
    second_build = copy / relative
    configure = list(args.configure)
    if args.toolchain:
        # The copy's own toolchain file, where the clone holds it.
        toolchain = args.toolchain.resolve()
        if source in toolchain.parents:
            toolchain = copy / toolchain.relative_to(source)
        configure.append(f"-DCMAKE_TOOLCHAIN_FILE={toolchain}")
    environment = second_build_environment()
    umask = os.umask(0)
    os.umask(0o022 if umask == 0o077 else 0o077)
    started = time.monotonic()
    try:
        run(["cmake", "-S", copy, "-B", second_build, *configure, "-DVELLMARK_TESTS=OFF"],
            env=environment, stdout=subprocess.DEVNULL)
        run(["cmake", "--build", second_build, "--parallel", args.jobs], env=environment,
            stdout=subprocess.DEVNULL)
        packages = pack(second_build, args.cpack, work / "second", environment)
    finally:
        os.umask(umask)
    print(f"the second build and its packages took {time.monotonic() - started:.1f} s")
    return second_build, packages


def compare(pairs, epoch, work, args):
    """Whether each pair is the same, and each of the first build's archives dated by the commit
    and sorted; what is not, said."""
    good = True
    for name, (one, other) in sorted(pairs.items()):
        if other is None or not one.exists() or not other.exists():
            print(f"FAIL: {name} is not in both builds")
            good = False
            continue
        if same(one, other):
            print(f"{name}: the same in both builds")
        else:
            print(f"FAIL: {name} differs between the builds")
            show_difference(pathlib.Path(name).name, one, other, work, args)
            good = False
        if one.is_file() and not check_archive(name, one, epoch):
            good = False
    return good


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--source", type=pathlib.Path, required=True)
    options.add_argument("--build", type=pathlib.Path, required=True)
    options.add_argument("--work", type=pathlib.Path, required=True)
    options.add_argument("--jobs", default="4")
    options.add_argument("--toolchain", type=pathlib.Path)
    for many in ("--configure", "--cpack", "--file"):
        options.add_argument(many, action="append", default=[])
    options.add_argument("--diffoscope")
    options.add_argument("--msidump")
    args = options.parse_args()
    source, build, work = args.source.resolve(), args.build.resolve(), args.work.resolve()
    inside = shutil.which("git") and subprocess.run(
        ["git", "-C", source, "rev-parse", "--show-toplevel"], capture_output=True).returncode == 0
    if not inside:
        print(f"skipped: {source} is no git checkout, so no commit dates the packages")
        return SKIPPED
    epoch = int(git(source, "log", "-1", "--format=%ct"))

    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    environment = dict(os.environ)
    environment.pop("SOURCE_DATE_EPOCH", None)
    first = pack(build, args.cpack, work / "first", environment)
    second_build, second = build_second(args, source, build, work)

    good = bool(first) and set(second) == set(first)
    if not good:
        print(f"FAIL: cpack made {sorted(first)} of the first build, {sorted(second)} of the second")
    pairs = {name: (first[name], second.get(name)) for name in first}
    pairs.update({name: (build / name, second_build / name) for name in args.file})
    good = compare(pairs, epoch, work, args) and good
    if good:
        shutil.rmtree(work / COPY)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
