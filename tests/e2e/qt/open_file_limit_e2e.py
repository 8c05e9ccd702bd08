#!/usr/bin/python3
"""The window under every open-file limit from one that leaves nothing to one that leaves plenty:
either the program says in one line that the limit is too low and exits 1 before any window, or
its window starts, Open ROM shows the dialog or "Too many open files.", a chosen ROM is read or
the same box shows, and the program goes on until it is closed.

    open_file_limit_e2e.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import DesktopSession, wait_for  # noqa: E402
from accessible_program import check, check_error_box, failures, write_rom  # noqa: E402
from window_e2e import Screen, enter_name, x_window  # noqa: E402

REFUSAL = "vellmark: too few file descriptors for the window (24 must be free; see ulimit -n)\n"


def start(session, program, limit, errors):
    return session.start(["prlimit", f"--nofile={limit}", program], stderr=errors,
                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORMTHEME="generic",
                         QT_ACCESSIBILITY="1")


def open_rom(screen, rom):
    """Open ROM through the dialog where it shows; what the program showed, in words."""
    windows = len(screen.windows())
    screen.click(screen.find("push button", "Open ROM..."))
    shown = wait_for(lambda: screen.find("alert") or
                     (len(screen.windows()) > windows and screen.find("text", "File name:")),
                     what="the Open dialog or an error box")
    if shown.getRole() == screen.atspi.ROLE_ALERT:
        return "box"
    enter_name(screen, shown, rom, windows)
    return "box after the dialog" if screen.find("alert") else "read"


def main(program):
    started = time.monotonic()
    program = os.path.abspath(program)
    with tempfile.TemporaryDirectory() as folder, DesktopSession() as session:
        rom = os.path.join(folder, "rom.nes")
        write_rom(rom, 3)
        seen = {}
        for limit in range(8, 40, 2):
            with open(os.path.join(folder, f"errors-{limit}"), "w+") as errors:
                process = start(session, program, limit, errors)
                window = wait_for(lambda: x_window(session, "Vellmark") or process.poll() is not None,
                                  30, f"the window or the end at limit {limit}")
                if process.poll() is not None:
                    errors.seek(0)
                    said = errors.read()
                    check(process.returncode == 1 and said == REFUSAL,
                          f"limit {limit}: ended with {process.returncode}, saying {said!r}")
                    seen[limit] = "refused"
                    continue
                screen = Screen(session, os.path.basename(program))
                outcome = open_rom(screen, rom)
                if outcome != "read":
                    check_error_box(screen, "Vellmark", "Too many open files.",
                                    lambda alert: screen.press("Return"))
                else:
                    check(screen.times() == ["60", "61", "62", "63", "64", "65"],
                          f"limit {limit}: the ROM read as {screen.times()}")
                check(process.poll() is None, f"limit {limit}: the program ended after Open ROM")
                seen[limit] = outcome
                session.run("xdotool", "windowactivate", "--sync", window)
                screen.press("alt+F4")
                try:
                    status = process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    status = "nothing: it still ran"
                check(status == 0, f"limit {limit}: closing the window ended it with {status}")
                # The next program must not be taken for this one on the accessibility bus.
                wait_for(lambda: screen._application(os.path.basename(program)) is None, 10,
                         "the closed program to leave the accessibility bus")
        print("by limit:", seen)
        check("refused" in seen.values(), "no limit was too low for the window")
        check("read" in seen.values(), "no limit let the window read a ROM")
    took = time.monotonic() - started
    print(f"open-file limits: {'FAILED' if failures else 'passed'} in {took:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
