#!/usr/bin/python3
"""Whether a whole test run left the home folders and the temporary folders as it found them.
`record` notes every file and folder of the home folders (the user's running the tests, and
nobody's, whom the Wine runs are, when that is root; the XDG_*_HOME folders outside them) with
its type, permissions, size and modification time, and every entry of the temporary folders
(TMPDIR and /tmp). `check` fails, naming each, on an entry of a home folder added, removed or
changed since, and on an entry added since and left at the top of a temporary folder, where the
tests and the programs they run make their own. What others remove or change there is theirs, and
so is what appears inside a folder that was there before the run (a session's own scratch folder);
an X server the run left would still show by its lock file at the top.

    home_unchanged.py record STATE [--home FOLDER]... [--temp FOLDER]...
    home_unchanged.py check STATE

Nothing of a home folder is left out but this tree's build folders, where the run writes, when
the clone is below one; the shell that runs `make test` writes its history only when it ends.
"""

import argparse
import json
import os
import pathlib
import pwd
import sys


def default_homes():
    homes = {pathlib.Path.home()}
    if os.geteuid() == 0:  # the Wine runs are the unprivileged user's
        homes.add(pathlib.Path(pwd.getpwnam("nobody").pw_dir))
    homes |= {pathlib.Path(os.environ[name]) for name in
              ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME")
              if os.environ.get(name)}
    return homes


def default_temps():
    return {pathlib.Path(os.environ.get("TMPDIR") or "/tmp"), pathlib.Path("/tmp")}


# The build folders of this tree, where a run writes: below a home folder when the clone is.
TREE = pathlib.Path(__file__).resolve().parents[2]
BUILD_FOLDERS = {str(TREE / name)
                 for name in ("build", "build-null", "build-sanitize", "build-windows", "build-web")}


def walk(folder):
    yield folder
    for root, folders, files in os.walk(folder):
        folders[:] = [name for name in folders if os.path.join(root, name) not in BUILD_FOLDERS]
        yield from (pathlib.Path(root, name) for name in folders + files)


def entries(folder):
    """Every entry below folder and the folder itself, by path, with what lstat says of it; one
    that goes while it is read (another program's) is passed over."""
    found = {}
    for path in walk(folder):
        try:
            info = path.lstat()
        except OSError:
            continue
        found[str(path)] = f"{info.st_mode:o} {info.st_size} {info.st_mtime_ns}"
    return found


def reported(paths):
    """The paths without those below another of them: a folder added is one finding."""
    paths = sorted(paths)
    kept = []
    for path in paths:
        if not any(path.startswith(parent + "/") for parent in kept):
            kept.append(path)
    return kept


def record(saved, homes, temps):
    state = {"homes": {}, "temps": {}}
    for home in sorted(homes):
        state["homes"][str(home)] = entries(home)
    for temp in sorted(temps):
        state["temps"][str(temp)] = sorted(entries(temp))
    pathlib.Path(saved).write_text(json.dumps(state))


def check(saved):
    state = json.loads(pathlib.Path(saved).read_text())
    findings = []
    for home, before in state["homes"].items():
        after = entries(pathlib.Path(home))
        added = reported(after.keys() - before.keys())
        removed = reported(before.keys() - after.keys())
        changed = [path for path in before.keys() & after.keys() if before[path] != after[path]]
        findings += [f"added: {path}" for path in added]
        findings += [f"removed: {path}" for path in removed]
        findings += [f"changed: {path}" for path in sorted(changed)]
    for temp, before in state["temps"].items():
        left = [path for path in reported(entries(pathlib.Path(temp)).keys() - set(before))
                if os.path.dirname(path) == temp]
        findings += [f"left in the temporary folder: {path}" for path in left]
    for finding in findings:
        print(finding)
    watched = ", ".join(list(state["homes"]) + list(state["temps"]))
    print(f"home_unchanged: {'FAILED' if findings else 'passed'} ({watched})")
    return 1 if findings else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("record", "check"))
    parser.add_argument("state", help="the file record writes and check reads")
    parser.add_argument("--home", action="append", type=pathlib.Path,
                        help="a home folder to watch in place of the usual ones")
    parser.add_argument("--temp", action="append", type=pathlib.Path,
                        help="a temporary folder to watch in place of TMPDIR and /tmp")
    options = parser.parse_args()
    if options.action == "record":
        record(options.state, set(options.home or default_homes()),
               set(options.temp or default_temps()))
        return 0
    return check(options.state)


if __name__ == "__main__":
    sys.exit(main())
