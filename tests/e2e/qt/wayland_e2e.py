#!/usr/bin/python3
"""The real window under a headless Wayland compositor (weston): it starts, shows every control
at its designed place, and a whole edit session works through its real dialogs. A headless
weston has no seat, so nothing can type or click; the test acts through the controls' AT-SPI
actions and the name box's editable text, and reads the rest over AT-SPI and from the file.

    wayland_e2e.py PROGRAM
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import DesktopSession, wait_for  # noqa: E402
from accessible_program import (AccessibleProgram, check, check_error_box, edit_session,  # noqa: E402
                                failures, holds, title_of, write_rom)


class Screen(AccessibleProgram):
    """The program driven through its accessible actions."""

    def press(self, node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    def choose(self, path):
        """Open ROM..., the name into the real dialog's name box, then its Open button."""
        self.press(self.find("push button", "Open ROM..."))
        dialog = wait_for(lambda: self.find("dialog", "Open"), what="the Open dialog")
        name_box = wait_for(lambda: self.find("text", "File name:", root=dialog), what="the name box")
        name_box.queryEditableText().setTextContents(path)
        self.press(self.find("push button", "Open", root=dialog))
        wait_for(lambda: self.find("dialog", "Open") is None, what="the Open dialog to close")


def main(program):
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as folder, DesktopSession(wayland=True) as session:
        rom = os.path.join(folder, "rom.nes")
        original = write_rom(rom, 5)
        # Qt 6.4's Wayland text input dereferences the seat, which a headless weston lacks; the
        # compose input method needs none.
        process = session.start([program], QT_IM_MODULE="compose", QT_ACCESSIBILITY="1",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORMTHEME="generic")
        screen = Screen(session, os.path.basename(program))

        window = wait_for(lambda: screen.find("filler", "Vellmark") or screen.find("frame", "Vellmark"),
                          what="the window captioned Vellmark")
        check(screen.rectangle(window)[2:] == (361, 257), f"window is {screen.rectangle(window)[2:]}")
        designed = {"Open ROM...": (32, 216, 89, 25), "Save ROM": (128, 216, 89, 25),
                    "About...": (224, 216, 89, 25), "Lower Level 1 time": (152, 24, 33, 25),
                    "Raise Level 6 time": (264, 144, 33, 25)}
        for name, rectangle in designed.items():
            button = screen.find("push button", name)
            check(button is not None and screen.rectangle(button) == rectangle,
                  f"'{name}' is at {button and screen.rectangle(button)}, not {rectangle}")
        check(screen.find("check box", "ROM U/ ROM E") is not None, "no check box")
        check(screen.times() == ["5"] * 6, f"displays start at {screen.times()}")
        save = screen.find("push button", "Save ROM")
        check(not save.getState().contains(screen.atspi.STATE_ENABLED), "Save ROM starts enabled")

        edited = edit_session(screen, screen.press, screen.choose, rom, original)

        screen.choose(os.path.join(folder, "missing.nes"))
        check_error_box(screen, title_of(program), "File not found.",
                        lambda alert: screen.press(screen.find("push button", "OK", root=alert)))
        screen.press(screen.find("push button", "Raise Level 1 time"))
        wait_for(lambda: screen.times()[0] == "70", what="Level 1 to go on to 70")
        check(process.poll() is None, "the program ended")
        check(holds(rom, edited), "the file changed after the failed open")

    took = time.monotonic() - started
    print(f"wayland end-to-end: {'FAILED' if failures else 'passed'} in {took:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
