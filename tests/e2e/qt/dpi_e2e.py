#!/usr/bin/python3
"""The real window at 96, 144 and 192 dots per inch, on a private X server with no window manager:
at 96 it has its designed client area; at 144 and 192 its content is scaled while its position
stays where it was designed, in screen pixels. Qt's own scale variables count as a resolution
and never scale a second time: QT_SCALE_FACTOR=2 on a 96-dot screen gives the 192-dot window,
as it does on a 192-dot screen, and QT_SCREEN_SCALE_FACTORS=1.5 the 144-dot one. Without the
Xft.dpi resource the X screen's own resolution counts. And with only
Liberation Sans installed, whose text height at 11 pixels is 12, not 13, the window scales
itself by 12/13 at 96 dots per inch.

    dpi_e2e.py PROGRAM
"""

import os
import sys
import tempfile
import time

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


def shown(program, dpi, environment):
    """Where the window shows and how large its client area is. A resolution given as text is
    the X screen's alone, with no Xft.dpi resource."""
    xft = not isinstance(dpi, str)
    with DesktopSession(window_manager=False, accessibility=False, dpi=int(dpi), xft_dpi=xft) as session:
        session.start([program], QT_QPA_PLATFORMTHEME="generic", **environment)
        window = wait_for(lambda: session.query(
            "xdotool", "search", "--onlyvisible", "--name", "^Vellmark$").split(), 15,
            "the main window")[0]
        # The same twice running, on a busy machine too.
        seen = [geometry(session, window)]
        for _ in range(50):
            time.sleep(0.1)
            seen.append(geometry(session, window))
            if seen[-1] == seen[-2]:
                break
        return seen[-1]


def main(program):
    failures = []
    fonts = tempfile.TemporaryDirectory()
    liberation = {"FONTCONFIG_FILE": only_liberation(fonts.name)}
    # What each start must show: a size, or the size another start showed.
    cases = [("96", 96, {}, DESIGNED_SIZE),
             ("144", 144, {}, None),
             ("192", 192, {}, None),
             ("an X screen of 144 without Xft.dpi", "144", {}, "144"),
             ("QT_SCALE_FACTOR=2 at 96", 96, {"QT_SCALE_FACTOR": "2"}, "192"),
             ("QT_SCALE_FACTOR=2 at 192", 192, {"QT_SCALE_FACTOR": "2"}, "192"),
             ("QT_SCREEN_SCALE_FACTORS=1.5 at 96", 96, {"QT_SCREEN_SCALE_FACTORS": "1.5"}, "144"),
             ("96 with Liberation only", 96, liberation, (333, 237))]
    sizes = {}
    for what, dpi, environment, wanted in cases:
        position, size = shown(program, dpi, environment)
        sizes[what] = size
        print(f"{what}: at {position}, {size[0]} x {size[1]}")
        if position != DESIGNED_POSITION:
            failures.append(f"at {what} the window is at {position}")
        if isinstance(wanted, str):
            if size != sizes[wanted]:
                failures.append(f"at {what} the client area is {size}, not {sizes[wanted]} as at {wanted}")
        elif wanted and size != wanted:
            failures.append(f"at {what} the client area is {size}, not {wanted}")
        elif not wanted:
            ratio = dpi / 96
            if not all(0.9 * ratio <= s / d <= 1.1 * ratio for s, d in zip(size, DESIGNED_SIZE)):
                failures.append(f"at {what} the client area is {size}, not scaled with the text")
    fonts.cleanup()
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
