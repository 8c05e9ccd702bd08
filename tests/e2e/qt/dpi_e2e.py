#!/usr/bin/python3
"""The real window at 96 and at 144 dots per inch, on a private X server with no window manager:
at 96 it has its designed client area; at 144 its content is scaled while its position stays
where it was designed, in screen pixels. And with only Liberation Sans installed, whose text
height at 11 pixels is 12, not 13, the window scales itself by 12/13 at 96 dots per inch.

    dpi_e2e.py PROGRAM
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

DESIGNED_POSITION = (301, 245)
DESIGNED_SIZE = (361, 257)
LIBERATION = "/usr/share/fonts/truetype/liberation2"


def only_liberation(folder):
    """A fontconfig setup that knows Liberation's faces and nothing else."""
    setup = os.path.join(folder, "fonts.conf")
    with open(setup, "w") as out:
        out.write(f"<?xml version='1.0'?><!DOCTYPE fontconfig SYSTEM 'fonts.dtd'><fontconfig>"
                  f"<dir>{LIBERATION}</dir><cachedir>{folder}</cachedir></fontconfig>")
    return setup


def geometry(session, window):
    """The window's position on the screen and its size, as xdotool reports them."""
    lines = session.run("xdotool", "getwindowgeometry", window).splitlines()
    position = lines[1].split("Position:")[1].split()[0]
    size = lines[2].split("Geometry:")[1].split()[0]
    return tuple(int(v) for v in position.split(",")), tuple(int(v) for v in size.split("x"))


def main(program):
    failures = []
    fonts = tempfile.TemporaryDirectory()
    cases = [(96, {}, DESIGNED_SIZE), (144, {}, None),
             (96, {"FONTCONFIG_FILE": only_liberation(fonts.name)}, (333, 237))]
    for dpi, environment, wanted in cases:
        with DesktopSession(window_manager=False, accessibility=False, dpi=dpi) as session:
            session.start([program], QT_QPA_PLATFORMTHEME="generic", **environment)
            window = wait_for(lambda: session.query(
                "xdotool", "search", "--onlyvisible", "--name", "^Vellmark$").split(), 15,
                "the main window")[0]
            position, size = geometry(session, window)
            what = f"{dpi} dots per inch{' with Liberation only' if environment else ''}"
            print(f"{what}: at {position}, {size[0]} x {size[1]}")
            if position != DESIGNED_POSITION:
                failures.append(f"at {what} the window is at {position}")
            if wanted and size != wanted:
                failures.append(f"at {what} the client area is {size}, not {wanted}")
            if not wanted and not all(1.3 <= s / d <= 1.6 for s, d in zip(size, DESIGNED_SIZE)):
                failures.append(f"at {what} the client area is {size}, not scaled with the text")
    fonts.cleanup()
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
