#!/usr/bin/python3
"""End-to-end test of the real window: the built program under a private X desktop, driven only
with real input (xdotool), checked only by what a person or a screen reader can observe (the X
window, the AT-SPI tree) and by the file's bytes on disk.

    window_e2e.py PROGRAM
"""

import os
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import DesktopSession, wait_for  # noqa: E402
from accessible_program import (AccessibleProgram, check, check_error_box, edit_session,  # noqa: E402
                                failures, holds, title_of, write_rom)


class Screen(AccessibleProgram):
    """What a person and a screen reader meet on the desktop; a person's input through xdotool."""

    def __init__(self, session, program_name):
        self.session = session
        super().__init__(session, program_name)

    def click(self, node):
        box = node.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + box.height // 2
        self.session.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.05)  # --sync can stall when the pointer is already there
        self.session.run("xdotool", "click", "1")

    def press(self, *keys):
        self.session.run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        self.session.run("xdotool", "type", "--delay", "5", text)


def x_window(session, title):
    """The visible X window captioned exactly title (xdotool's search ignores case)."""
    ids = session.query("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
    return next((i for i in ids if session.query("xdotool", "getwindowname", i).strip() == title),
                None)


def client_size(session, window):
    geometry = session.run("xdotool", "getwindowgeometry", window)
    size = geometry.split("Geometry:")[1].split()[0]
    width, height = size.split("x")
    return int(width), int(height)


def choose_in_open_dialog(screen, path, before_accepting=lambda: None):
    """Clicks Open ROM and types a name into the real dialog's name box."""
    main_windows = len(screen.windows())
    screen.click(screen.find("push button", "Open ROM..."))
    wait_for(lambda: len(screen.windows()) > main_windows, what="the Open dialog")
    name_box = wait_for(lambda: screen.find("text", "File name:"), what="the name box")
    enter_name(screen, name_box, path, main_windows, before_accepting)


def enter_name(screen, name_box, path, main_windows, before_accepting=lambda: None):
    """Types a name into the Open dialog's name box and accepts it."""
    wait_for(lambda: name_box.getState().contains(screen.atspi.STATE_FOCUSED), what="name box focus")
    screen.press("ctrl+a")  # a second open fills in the last name
    screen.type(path)
    before_accepting()
    # A completer popup can swallow the first Return.
    for _ in range(3):
        screen.press("Return")
        try:
            wait_for(lambda: len(screen.windows()) <= main_windows or screen.find("alert"), 2,
                     "the Open dialog to close")
            return
        except TimeoutError:
            continue
    raise TimeoutError("the Open dialog did not accept the name")


def reserve_descriptor(pid):
    """The descriptor the program holds back for the error box: its highest one on /dev/null."""
    folder = f"/proc/{pid}/fd"
    held = [int(fd) for fd in os.listdir(folder) if os.readlink(os.path.join(folder, fd)) == "/dev/null"]
    return max(fd for fd in held if fd > 2)


def main(program):
    started = time.monotonic()
    program = os.path.abspath(program)
    title = title_of(program)
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as home, \
            tempfile.TemporaryDirectory() as temporary, DesktopSession() as session:
        rom = os.path.join(folder, "rom.nes")
        original = write_rom(rom, 7)

        # Qt's own options must not reach the program, which takes no arguments; and it keeps no
        # state, so nothing may appear in its home, nor in the temporary folder, where Qt makes a
        # runtime folder when the session names none.
        process = session.start([program, "-reverse", "-qwindowtitle", "Other"], HOME=home,
                                TMPDIR=temporary, XDG_RUNTIME_DIR=None,
                                XDG_CONFIG_HOME="", XDG_CACHE_HOME="",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                QT_QPA_PLATFORMTHEME="generic", QT_ACCESSIBILITY="1")
        # A fresh session's accessibility bus may hold the first start a while; a program that
        # ends at start is told apart from one that is slow.
        window = wait_for(lambda: x_window(session, "Vellmark") or process.poll() is not None, 30,
                          "the main window")
        if process.poll() is not None:
            raise RuntimeError(f"the program ended at start with status {process.returncode}")
        screen = Screen(session, os.path.basename(program))

        # The window as designed: its caption, and a client area that is the group box's and
        # keeps its size.
        group = wait_for(lambda: screen.find("panel", "Time (sec)") or screen.find("grouping", "Time (sec)"),
                         what="the group box")
        box = group.queryComponent().getExtents(screen.atspi.DESKTOP_COORDS)
        size = client_size(session, window)
        check(size == (box.width, box.height), f"client size {size}, group box {box.width}x{box.height}")
        session.run("xdotool", "windowsize", window, "600", "500")
        time.sleep(0.3)  # nothing to poll for: the size must stay as it is
        check(client_size(session, window) == size, "the window could be resized")

        # Every control is spoken sensibly.
        for level in range(1, 7):
            for verb in ("Lower", "Raise"):
                button = screen.find("push button", f"{verb} Level {level} time")
                check(button is not None, f"no button '{verb} Level {level} time'")
            check(screen.find("label", f"Level {level}") is not None, f"no label 'Level {level}'")
        for name in ("Open ROM...", "Save ROM", "About..."):
            check(screen.find("push button", name) is not None, f"no button '{name}'")
        check(screen.find("check box", "ROM U/ ROM E") is not None, "no check box")
        check(screen.find("label", "Marble Madness (U)") is not None, "no region label")
        check(screen.find("push button", "<") is None, "a step button is named '<'")
        check(screen.times() == ["5"] * 6, f"displays start at {screen.times()}")
        lower = screen.find("push button", "Lower Level 1 time").queryComponent()
        raise_ = screen.find("push button", "Raise Level 1 time").queryComponent()
        check(lower.getExtents(screen.atspi.DESKTOP_COORDS).x < raise_.getExtents(screen.atspi.DESKTOP_COORDS).x,
              "the window is mirrored")

        # An edit session: open, step, save; exactly the six bytes of the table change.
        edited = edit_session(screen, screen.click, lambda path: choose_in_open_dialog(screen, path),
                              rom, original)
        expected = screen.times()

        def dismiss(alert):
            screen.press("Return")

        # A typed name that does not exist: the error box, then the program goes on.
        choose_in_open_dialog(screen, os.path.join(folder, "missing.nes"))
        wait_for(lambda: screen.find("alert"), what="the error box")
        check(x_window(session, title) is not None, "no X window captioned with the title")
        check_error_box(screen, title, "File not found.", dismiss)
        screen.click(screen.find("push button", "Raise Level 1 time"))
        wait_for(lambda: screen.times()[0] == "70", what="Level 1 to go on to 70")
        check(holds(rom, edited), "the file changed after the failed open")

        # No descriptor left for the ROM: the box still shows, and the program goes on.
        usual = resource.prlimit(process.pid, resource.RLIMIT_NOFILE)
        reserve = reserve_descriptor(process.pid)
        choose_in_open_dialog(screen, rom, lambda: resource.prlimit(
            process.pid, resource.RLIMIT_NOFILE, (reserve + 1, usual[1])))
        check_error_box(screen, title, "Too many open files.", dismiss)
        resource.prlimit(process.pid, resource.RLIMIT_NOFILE, usual)
        check(process.poll() is None, "the program ended after 'Too many open files.'")
        choose_in_open_dialog(screen, rom)
        wait_for(lambda: screen.times() == expected, what="the six times read again")

        check(screen.find("frame", "Vellmark") is not None or x_window(session, "Vellmark"),
              "the window is not captioned 'Vellmark'")
        check(x_window(session, "Other") is None, "-qwindowtitle reached the window")

        # Closed through the window manager, as a person closes it: the program ends with 0.
        session.run("xdotool", "windowactivate", "--sync", window)
        screen.press("alt+F4")
        try:
            status = process.wait(10)
        except subprocess.TimeoutExpired:
            status = "nothing: it still runs"
        check(status == 0, f"closing the window ended the program with {status}")
        written = [os.path.join(top, name) for top, _, names in os.walk(home) for name in names]
        check(not written, f"the program wrote into its home: {written}")
        made = os.listdir(temporary)
        check(not made, f"the program made {made} in the temporary folder")

    took = time.monotonic() - started
    print(f"end-to-end: {'FAILED' if failures else 'passed'} in {took:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
