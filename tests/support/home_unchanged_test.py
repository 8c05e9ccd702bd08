#!/usr/bin/python3
"""The suites' check (home_unchanged.py) on a scratch home and temporary folder: each kind of
write a suite could leave there is named, and what it made and removed again is not."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).with_name("home_unchanged.py")


def write(path, text="x"):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def touch_later(path):
    info = path.stat()
    os.utime(path, ns=(info.st_atime_ns, info.st_mtime_ns + 1_000_000))


# What a run does between record and check, and the findings check prints for it (none: passed).
CASES = [
    ("nothing", lambda home, temp: None, []),
    ("a file in a new folder of the home",
     lambda home, temp: write(home / ".cache/openbox/openbox.log"),
     ["added: {home}/.cache/openbox", "changed: {home}/.cache"]),
    ("a file at the home's top",
     lambda home, temp: write(home / ".lesshst"), ["added: {home}/.lesshst", "changed: {home}"]),
    ("a file rewritten in place, same size",
     lambda home, temp: (write(home / ".config/app/settings", "y"),
                         touch_later(home / ".config/app/settings")),
     ["changed: {home}/.config/app/settings"]),
    ("a file made executable",
     lambda home, temp: (home / ".config/app/settings").chmod(0o755),
     ["changed: {home}/.config/app/settings"]),
    ("a file removed",
     lambda home, temp: (home / ".config/app/settings").unlink(),
     ["removed: {home}/.config/app/settings", "changed: {home}/.config/app"]),
    ("a file made and removed again in the home",
     lambda home, temp: (write(home / ".npm/log"), (home / ".npm/log").unlink()),
     ["changed: {home}/.npm"]),
    ("a folder left in the temporary folder",
     lambda home, temp: write(temp / "vellmark-test-1/rom.nes"),
     ["left in the temporary folder: {temp}/vellmark-test-1"]),
    ("a file left in a folder that was there before",
     lambda home, temp: write(temp / "others/socket"),
     ["left in the temporary folder: {temp}/others/socket"]),
    ("an X server's lock left there",
     lambda home, temp: write(temp / ".X5-lock"), ["left in the temporary folder: {temp}/.X5-lock"]),
    ("a file there changed and one removed",
     lambda home, temp: (write(temp / "others/lock", "yy"), (temp / "others/pid").unlink()), []),
    ("a file made and removed there",
     lambda home, temp: (write(temp / "cc1.s"), (temp / "cc1.s").unlink()), []),
    ("a file left in the folder set apart for the desktop programs",
     lambda home, temp: write(temp / "desktop/fontconfig/cache"), []),
    ("a file left beside that folder",
     lambda home, temp: write(temp / "desktop-2/cache"),
     ["left in the temporary folder: {temp}/desktop-2"]),
]


class HomeUnchanged(unittest.TestCase):
    def test_cases(self):
        for name, action, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                home, temp = pathlib.Path(scratch, "home"), pathlib.Path(scratch, "tmp")
                write(home / ".config/app/settings")
                (home / ".npm").mkdir()
                (home / ".cache").mkdir()
                write(temp / "others/lock")
                write(temp / "others/pid")
                state = pathlib.Path(scratch, "state.json")
                subprocess.run([sys.executable, CHECKER, "record", state, "--home", home,
                                "--temp", temp, "--apart", temp / "desktop"], check=True)
                action(home, temp)
                result = subprocess.run([sys.executable, CHECKER, "check", state],
                                        capture_output=True, text=True)
                lines = result.stdout.splitlines()
                findings = [line.format(home=home, temp=temp) for line in expected]
                self.assertEqual(sorted(lines[:-1]), sorted(findings), result.stdout)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout)
                self.assertIn("FAILED" if expected else "passed", lines[-1])

    def test_defaults_watch_the_home_and_the_temporary_folder(self):
        with tempfile.TemporaryDirectory() as scratch:
            home, temp = pathlib.Path(scratch, "home"), pathlib.Path(scratch, "tmp")
            home.mkdir()
            temp.mkdir()
            state = pathlib.Path(scratch, "state.json")
            env = {name: value for name, value in os.environ.items()
                   if not name.startswith("XDG_")}
            env.update(HOME=str(home), TMPDIR=str(temp))
            subprocess.run([sys.executable, CHECKER, "record", state], env=env, check=True)
            write(home / ".cache/dconf/user")
            write(temp / "org.chromium.Chromium.abc/file")
            result = subprocess.run([sys.executable, CHECKER, "check", state], env=env,
                                    capture_output=True, text=True)
            self.assertIn(f"added: {home}/.cache", result.stdout)
            self.assertIn(f"left in the temporary folder: {temp}/org.chromium.Chromium.abc",
                          result.stdout)
            self.assertEqual(result.returncode, 1)

    def test_run_fails_a_command_on_what_it_leaves_and_keeps_its_own_failure(self):
        cases = [  # the command's shell line, run's status, the findings
            ("true", 0, []),
            ("mkdir $TEMP/cache && touch $TEMP/cache/x && rm -r $TEMP/cache", 0, []),
            ("touch $TEMP/left", 1, ["left in the temporary folder: {temp}/left"]),
            ("touch $HOME_FOLDER/.history", 1, ["added: {home}/.history", "changed: {home}"]),
            ("touch $TEMP/left; exit 3", 3, ["left in the temporary folder: {temp}/left"]),
            ("kill -TERM $$", 128 + 15, []),
        ]
        for line, status, expected in cases:
            with self.subTest(line), tempfile.TemporaryDirectory() as scratch:
                home, temp = pathlib.Path(scratch, "home"), pathlib.Path(scratch, "tmp")
                home.mkdir()
                temp.mkdir()
                env = dict(os.environ, TEMP=str(temp), HOME_FOLDER=str(home))
                result = subprocess.run([sys.executable, CHECKER, "run", "--home", home,
                                         "--temp", temp, "--", "sh", "-c", line],
                                        env=env, capture_output=True, text=True)
                lines = result.stdout.splitlines()
                findings = [finding.format(home=home, temp=temp) for finding in expected]
                self.assertEqual(sorted(lines[:-1]), sorted(findings), result.stdout)
                self.assertEqual(result.returncode, status, result.stdout)
                self.assertIn(f"after sh -c {line}", lines[-1])


if __name__ == "__main__":
    unittest.main()
