#!/usr/bin/python3
"""The real window at 96 and at 144 dots per inch, on a private X server with no window manager:
at 96 it has its designed client area; at 144 its content is scaled while its position stays
where it was designed, in screen pixels.

    dpi_e2e.py PROGRAM
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

DESIGNED_POSITION = (301, 245)
DESIGNED_SIZE = (361, 257)


def geometry(session, window):
    """The window's position on the screen and its size, as xdotool reports them."""
    lines = session.run("xdotool", "getwindowgeometry", window).splitlines()
    position = lines[1].split("Position:")[1].split()[0]
    size = lines[2].split("Geometry:")[1].split()[0]
    return tuple(int(v) for v in position.split(",")), tuple(int(v) for v in size.split("x"))


def main(program):
    failures = []
    for dpi in (96, 144):
        with DesktopSession(window_manager=False, accessibility=False, dpi=dpi) as session:
            session.start([program], QT_QPA_PLATFORMTHEME="generic")
            window = wait_for(lambda: session.query(
                "xdotool", "search", "--onlyvisible", "--name", "^Vellmark$").split(), 15,
                "the main window")[0]
            position, size = geometry(session, window)
            print(f"{dpi} dots per inch: at {position}, {size[0]} x {size[1]}")
            if position != DESIGNED_POSITION:
                failures.append(f"at {dpi} dpi the window is at {position}")
            if dpi == 96 and size != DESIGNED_SIZE:
                failures.append(f"at 96 dpi the client area is {size}")
            if dpi == 144 and not all(1.3 <= s / d <= 1.6 for s, d in zip(size, DESIGNED_SIZE)):
                failures.append(f"at 144 dpi the client area is {size}, not scaled with the text")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
