"""What the end-to-end tests share: the program as a screen reader meets it over AT-SPI, the
checks they collect, and the edit session every desktop must carry through."""

import os
import random
import sys

from desktop_session import wait_for

TABLE_U = 9022
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)


def title_of(program):
    """The application title: the executable's name up to its first full stop, the rest lower."""
    name = os.path.basename(program).split(".")[0]
    return name[:1] + name[1:].lower()


def write_rom(path, seed):
    """A ROM of random bytes with the times 60 to 65 in its (U) table."""
    original = bytearray(random.Random(seed).randbytes(16 * 1024))
    original[TABLE_U:TABLE_U + 6] = bytes([60, 61, 62, 63, 64, 65])
    with open(path, "wb") as out:
        out.write(original)
    return original


def holds(path, contents):
    with open(path, "rb") as file:
        return file.read() == contents


class AccessibleProgram:
    """The program's accessible tree on the session's accessibility bus."""

    def __init__(self, session, program_name):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        if "DISPLAY" in session.env:
            os.environ["DISPLAY"] = session.env["DISPLAY"]
        import pyatspi  # connects to the session's accessibility bus
        self.atspi = pyatspi
        self.app = wait_for(lambda: self._application(program_name), 15, "the program on AT-SPI")

    def _application(self, name):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None

    def nodes(self, root=None):
        """Every accessible below root; a window closing under the walk takes its nodes along."""
        found, stack = [], [root or self.app]
        while stack:
            node = stack.pop()
            try:
                if node is not None:
                    stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
                    found.append(node)
            except Exception:
                pass
        return found

    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def find(self, role, name=None, description=None, root=None):
        for node in self.nodes(root):
            try:
                if node.getRoleName() == role and (name is None or node.name == name) and \
                        (description is None or node.description == description):
                    return node
            except Exception:
                pass
        return None

    def rectangle(self, node):
        box = node.queryComponent().getExtents(self.atspi.WINDOW_COORDS)
        return box.x, box.y, box.width, box.height

    def times(self):
        shown = []
        for level in range(1, 7):
            display = self.find("label", description=f"Level {level} time in seconds")
            shown.append(display.name if display else None)
        return shown


def edit_session(screen, click, choose, rom, original):
    """Opens the ROM, steps every level and saves: exactly the six bytes of the table change.
    click(node) presses a control; choose(path) opens a name through the Open dialog. Returns
    what the file holds afterwards."""
    choose(rom)
    wait_for(lambda: screen.times() == ["60", "61", "62", "63", "64", "65"], what="the six times")
    # Each click is seen through before the next, as a person sees it: a button pressed through
    # its accessible action clicks a moment later and takes no second press meanwhile.
    steps = [(f"Raise Level {level} time", level, str(59 + level + 5)) for level in range(1, 7)]
    steps += [("Lower Level 3 time", 3, "62"), ("Lower Level 3 time", 3, "57")]
    for button, level, shown in steps:
        click(screen.find("push button", button))
        wait_for(lambda: screen.times()[level - 1] == shown, what=f"Level {level} at {shown}")
    expected = ["65", "66", "57", "68", "69", "70"]
    check(screen.times() == expected, f"the times are {screen.times()}, not {expected}")
    click(screen.find("push button", "Save ROM"))
    edited = bytearray(original)
    edited[TABLE_U:TABLE_U + 6] = bytes(int(t) for t in expected)
    wait_for(lambda: holds(rom, edited), what="the saved table")
    return edited


def check_error_box(screen, title, text, dismiss):
    """The error box reads text, captioned with the title; dismiss(alert) closes it."""
    alert = wait_for(lambda: screen.find("alert"), what=f"the error box '{text}'")
    check(alert.name == title, f"error box captioned '{alert.name}', not '{title}'")
    check(screen.find("label", text, root=alert) is not None, f"the error box does not read '{text}'")
    dismiss(alert)
    wait_for(lambda: screen.find("alert") is None, what="the error box to close")
