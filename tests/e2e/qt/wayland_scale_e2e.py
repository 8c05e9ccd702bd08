#!/usr/bin/python3
"""The real window on a Wayland output of scale 2 (a headless weston): drawn at the output's
resolution, not upscaled by the compositor. The window tells the compositor its buffers are at
scale 2 and draws them at twice its designed client area (the window's frame around it), once:
the compositor's logical pixels are the window's pixels, so it is laid out as at 96 dots per
inch and its text is drawn with the output's pixels. Read from the client's own protocol log.

    wayland_scale_e2e.py PROGRAM
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

DESIGNED_SIZE = (361, 257)
FRAME_ROOM = 80  # at most, for the frame Qt draws around the window on each axis


def main(program):
    failures = []
    with DesktopSession(wayland=True, accessibility=False, scale=2) as session:
        environment = dict(session.env, WAYLAND_DEBUG="client", QT_IM_MODULE="compose",
                           QT_QPA_PLATFORMTHEME="generic")
        log = os.path.join(session.runtime.name, "protocol.log")
        with open(log, "w") as out:
            process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                                       stderr=out)
        buffers = re.compile(r"create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),")

        def drawn():
            with open(log) as text:
                return [tuple(map(int, m.groups())) for m in buffers.finditer(text.read())]

        sizes = wait_for(drawn, 15, "the window's first buffer")
        time.sleep(0.5)  # a second buffer, if any, for the same window
        with open(log) as text:
            protocol = text.read()
        process.terminate()
        process.wait(10)
    scales = set(re.findall(r"set_buffer_scale\((\d+)\)", protocol))
    print(f"buffer scales {sorted(scales)}, buffers {drawn_sizes(sizes)}")
    if scales != {"2"}:
        failures.append(f"the window's buffer scales are {sorted(scales)}, not 2")
    width, height = max(sizes)
    wanted = (2 * DESIGNED_SIZE[0], 2 * DESIGNED_SIZE[1])
    if not (wanted[0] <= width <= wanted[0] + FRAME_ROOM and
            wanted[1] <= height <= wanted[1] + FRAME_ROOM):
        failures.append(f"the window draws a {width} x {height} buffer, not {wanted[0]} x "
                        f"{wanted[1]} and its frame")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


def drawn_sizes(sizes):
    return ", ".join(f"{w} x {h}" for w, h in sizes)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
