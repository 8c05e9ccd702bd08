#!/usr/bin/python3
"""Whether a suite of tests left the home folders and the temporary folders as it found them.
It notes every file and folder of the home folders (the user's running the tests, and nobody's,
whom the Wine runs are, when that is root; the XDG_*_HOME folders outside them) with its type,
permissions, size and modification time, and every entry of the temporary folders (TMPDIR,
/tmp, /var/tmp and /dev/shm). It fails, naming each, on an entry of a home folder added,
removed or changed since, and on an entry added anywhere in a temporary folder and left there.
It is meant for folders only the suite writes: tests/support/sandbox.sh gives a suite folders
of its own and runs it with `run`.

    home_unchanged.py run [--home FOLDER]... [--temp FOLDER]... [--apart FOLDER]... -- COMMAND...
    home_unchanged.py record STATE [--home FOLDER]... [--temp FOLDER]... [--apart FOLDER]...
    home_unchanged.py check STATE

`run` notes the folders, runs COMMAND, then checks them: it fails when COMMAND does, or when
anything was left. Nothing is left out but this tree's build folders, where a run writes, when
the clone is below a watched folder, and the folders given as --apart (the sandbox's folders
for the desktop programs the tests start, where those keep what they make).
"""

import argparse
import json
import os
import pathlib
import pwd
import subprocess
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
    return {pathlib.Path(os.environ.get("TMPDIR") or "/tmp")} | {
        pathlib.Path(folder) for folder in ("/tmp", "/var/tmp", "/dev/shm")}


# The build folders of this tree, where a run writes: below a watched folder when the clone is.
TREE = pathlib.Path(__file__).resolve().parents[2]
BUILD_FOLDERS = {str(TREE / name)
                 for name in ("build", "build-null", "build-sanitize", "build-windows", "build-web")}


def walk(folder, apart):
    """The folder and everything below it but the folders in apart (and what is below them)."""
    yield folder
    for root, folders, files in os.walk(folder):
        folders[:] = [name for name in folders if os.path.join(root, name) not in apart]
        yield from (pathlib.Path(root, name) for name in folders + files)


def entries(folder, apart):
    """Every entry below folder and the folder itself but those apart (and the build folders),
    by path, with what lstat says of it; one that goes while it is read is passed over."""
    found = {}
    for path in walk(folder, BUILD_FOLDERS | apart):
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


def noted(homes, temps, apart):
    """The state of the folders, but those apart: a home below a temporary folder (as the
    sandbox's is) is watched as a home only."""
    apart = sorted(os.path.abspath(folder) for folder in apart)
    state = {"apart": apart, "homes": {}, "temps": {}}
    for home in sorted(homes):
        state["homes"][str(home)] = entries(home, set(apart))
    others = set(apart) | set(state["homes"])
    for temp in sorted(temps):
        state["temps"][str(temp)] = sorted(entries(temp, others - {str(temp)}))
    return state


def findings_since(state):
    findings = []
    apart = set(state["apart"])
    for home, before in state["homes"].items():
        after = entries(pathlib.Path(home), apart)
        added = reported(after.keys() - before.keys())
        removed = reported(before.keys() - after.keys())
        changed = [path for path in before.keys() & after.keys() if before[path] != after[path]]
        findings += [f"added: {path}" for path in added]
        findings += [f"removed: {path}" for path in removed]
        findings += [f"changed: {path}" for path in sorted(changed)]
    others = apart | set(state["homes"])
    for temp, before in state["temps"].items():
        after = entries(pathlib.Path(temp), others - {temp})
        findings += [f"left in the temporary folder: {path}"
                     for path in reported(after.keys() - set(before))]
    return findings


def reported_findings(state, what):
    findings = findings_since(state)
    for finding in findings:
        print(finding)
    watched = ", ".join(list(state["homes"]) + list(state["temps"]))
    print(f"home_unchanged: {'FAILED' if findings else 'passed'}{what} ({watched})")
    return 1 if findings else 0


def main():
    arguments = sys.argv[1:]
    command = []
    if "--" in arguments:
        end = arguments.index("--")
        arguments, command = arguments[:end], arguments[end + 1:]
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("run", "record", "check"))
    parser.add_argument("state", nargs="?", help="the file record writes and check reads")
    parser.add_argument("--home", action="append", type=pathlib.Path,
                        help="a home folder to watch in place of the usual ones")
    parser.add_argument("--temp", action="append", type=pathlib.Path,
                        help="a temporary folder to watch in place of the usual ones")
    parser.add_argument("--apart", action="append", default=[],
                        help="a folder below a watched one that the tests may leave things in")
    options = parser.parse_args(arguments)
    homes = set(options.home or default_homes())
    temps = set(options.temp or default_temps())
    if options.action == "run":
        if not command:
            parser.error("run takes a command after --")
        state = noted(homes, temps, options.apart)
        status = subprocess.run(command).returncode
        leaked = reported_findings(state, " after " + " ".join(command))
        if status:
            return status if status > 0 else 128 - status  # a signal's number, as a shell says
        return leaked
    if not options.state:
        parser.error("record and check take the state file")
    if options.action == "record":
        pathlib.Path(options.state).write_text(json.dumps(noted(homes, temps, options.apart)))
        return 0
    return reported_findings(json.loads(pathlib.Path(options.state).read_text()), "")


if __name__ == "__main__":
    sys.exit(main())
