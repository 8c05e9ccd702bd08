#!/usr/bin/python3
"""The real window under a headless Wayland compositor (weston): it starts, shows every control
at its designed place, and a whole edit session works through its real dialogs. A headless
weston has no seat, so nothing can type or click; the test acts through the controls' AT-SPI
actions and the name box's editable text, and reads the rest over AT-SPI and from the file.

    wayland_e2e.py PROGRAM
"""

import os
import random
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

TABLE_U = 9022
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)


class Accessible:
    def __init__(self, session, name):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        import pyatspi
        self.atspi = pyatspi
        self.name = name
        self.app = wait_for(self._application, 15, "the program on AT-SPI")

    def _application(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == self.name:
                return app
        return None

    def nodes(self, root=None):
        found, stack = [], [root or self.app]
        while stack:
            node = stack.pop()
            try:
                if node is not None:
                    stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
                    found.append(node)
            except Exception:  # a window closing under the walk: its nodes are gone
                pass
        return found

    def find(self, role, name=None, root=None, description=None):
        for node in self.nodes(root):
            try:
                if node.getRoleName() == role and (name is None or node.name == name) and \
                        (description is None or node.description == description):
                    return node
            except Exception:
                pass
        return None

    def press(self, node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    def rectangle(self, node):
        box = node.queryComponent().getExtents(self.atspi.WINDOW_COORDS)
        return box.x, box.y, box.width, box.height

    def times(self):
        shown = []
        for level in range(1, 7):
            display = self.find("label", description=f"Level {level} time in seconds")
            shown.append(display.name if display else None)
        return shown

    def open_name(self, path):
        """Open ROM..., the name into the real dialog's name box, then its Open button."""
        self.press(self.find("push button", "Open ROM..."))
        dialog = wait_for(lambda: self.find("dialog", "Open"), what="the Open dialog")
        name_box = wait_for(lambda: self.find("text", "File name:", root=dialog), what="the name box")
        name_box.queryEditableText().setTextContents(path)
        self.press(self.find("push button", "Open", root=dialog))
        wait_for(lambda: self.find("dialog", "Open") is None, what="the Open dialog to close")


def main(program):
    started = time.monotonic()
    title = os.path.basename(program).split(".")[0]
    title = title[:1] + title[1:].lower()
    with tempfile.TemporaryDirectory() as folder, DesktopSession(wayland=True) as session:
        rom = os.path.join(folder, "rom.nes")
        original = bytearray(random.Random(5).randbytes(16 * 1024))
        original[TABLE_U:TABLE_U + 6] = bytes([60, 61, 62, 63, 64, 65])
        with open(rom, "wb") as out:
            out.write(original)
        # Qt 6.4's Wayland text input dereferences the seat, which a headless weston lacks; the
        # compose input method needs none.
        process = session.start([program], QT_IM_MODULE="compose", QT_ACCESSIBILITY="1",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORMTHEME="generic")
        screen = Accessible(session, os.path.basename(program))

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

        screen.open_name(rom)
        wait_for(lambda: screen.times() == ["60", "61", "62", "63", "64", "65"], what="the six times")
        for level in range(1, 7):
            screen.press(screen.find("push button", f"Raise Level {level} time"))
        screen.press(screen.find("push button", "Lower Level 3 time"))
        expected = ["65", "66", "62", "68", "69", "70"]
        wait_for(lambda: screen.times() == expected, what=f"the times {expected}")
        screen.press(screen.find("push button", "Save ROM"))
        edited = bytearray(original)
        edited[TABLE_U:TABLE_U + 6] = bytes(int(t) for t in expected)

        def saved():
            with open(rom, "rb") as saved_file:
                return saved_file.read() == edited
        wait_for(saved, what="the saved table")

        screen.open_name(os.path.join(folder, "missing.nes"))
        alert = wait_for(lambda: screen.find("alert"), what="the error box")
        check(alert.name == title, f"error box captioned '{alert.name}', not '{title}'")
        check(screen.find("label", "File not found.", root=alert) is not None,
              "the error box does not read 'File not found.'")
        screen.press(screen.find("push button", "OK", root=alert))
        wait_for(lambda: screen.find("alert") is None, what="the error box to close")
        screen.press(screen.find("push button", "Raise Level 1 time"))
        wait_for(lambda: screen.times()[0] == "70", what="Level 1 to go on to 70")
        check(process.poll() is None, "the program ended")
        with open(rom, "rb") as after:
            check(after.read() == edited, "the file changed after the failed open")

    took = time.monotonic() - started
    print(f"wayland end-to-end: {'FAILED' if failures else 'passed'} in {took:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
