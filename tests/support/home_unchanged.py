#!/usr/bin/python3
"""Whether a whole test run left the home folders as it found them: the folders where desktop
programs keep what they make for a user (launchers, menus, icons, caches, settings; Wine's
prefix), of the user running the tests and of the one Wine runs as. `record` notes every file
and folder there; `check` fails, naming each, on one added, removed or changed since.

    home_unchanged.py record STATE
    home_unchanged.py check STATE
"""

import json
import os
import pathlib
import pwd
import sys


def watched():
    homes = {pathlib.Path.home()}
    if os.geteuid() == 0:  # the Wine runs are the unprivileged user's
        homes.add(pathlib.Path(pwd.getpwnam("nobody").pw_dir))
    folders = {pathlib.Path(os.environ[name]) for name in
               ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME") if os.environ.get(name)}
    for home in homes:
        folders |= {home / ".local", home / ".config", home / ".cache", home / ".wine"}
    return sorted(folders)


def state():
    found = {}
    for folder in watched():
        found[str(folder)] = "folder" if folder.is_dir() else "none"
        for root, folders, files in os.walk(folder):
            for name in folders + files:
                path = pathlib.Path(root, name)
                try:
                    info = path.lstat()
                except OSError:
                    continue
                found[str(path)] = f"{info.st_mode:o} {info.st_size} {info.st_mtime_ns}"
    return found


def main(action, saved):
    if action == "record":
        pathlib.Path(saved).write_text(json.dumps(state()))
        return 0
    before = json.loads(pathlib.Path(saved).read_text())
    after = state()
    changed = sorted(path for path in before.keys() | after.keys()
                     if before.get(path) != after.get(path))
    for path in changed:
        what = "added" if path not in before else "removed" if path not in after else "changed"
        print(f"{what}: {path}")
    print(f"home_unchanged: {'FAILED' if changed else 'passed'} ({len(after)} entries)")
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
