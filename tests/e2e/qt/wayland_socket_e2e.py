#!/usr/bin/python3
"""The window where X works and WAYLAND_DISPLAY names a socket that is no compositor: one that
closes each connection, one that answers with bytes of no protocol, one that never answers, one
that answers the first request as a compositor and then breaks the connection. Qt would try
Wayland first and end with status 1 and no word, or wait for ever; the window starts on X
instead, or, where Qt has already started on Wayland, ends with Qt's own words on the broken
connection: never without a word.

    wayland_socket_e2e.py PROGRAM
"""

import os
import socket
import struct
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import DesktopSession, wait_for  # noqa: E402


def serve(listener, answer):
    """Takes every connection and does with it what `answer` does, until the listener closes."""
    def loop():
        held = []
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            held.append(connection)
            answer(connection)
    threading.Thread(target=loop, daemon=True).start()


def closed(connection):
    connection.close()


def no_protocol(connection):
    connection.sendall(b"HTTP/1.0 400 Bad Request\r\n\r\n")
    connection.close()


def silent(connection):
    pass  # held open, never read


def answers_then_breaks(connection):
    """Answers the first wl_display.sync it is sent, as a compositor would, then closes."""
    connection.settimeout(5)
    try:
        request = connection.recv(12)
        if len(request) == 12:
            new_id = struct.unpack("<3I", request)[2]
            connection.sendall(struct.pack("<3I", new_id, 12 << 16, 0))
    except OSError:
        pass
    connection.close()


def main(program):
    failures = []
    with tempfile.TemporaryDirectory() as folder, DesktopSession(window_manager=False,
                                                                 accessibility=False) as session:
        for answer in (closed, no_protocol, silent, answers_then_breaks):
            path = os.path.join(folder, answer.__name__)
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            listener.bind(path)
            listener.listen(8)
            serve(listener, answer)
            process = session.start([program], stderr=subprocess.PIPE, WAYLAND_DISPLAY=path)
            try:
                shown = wait_for(lambda: process.poll() is not None or session.query(
                    "xdotool", "search", "--onlyvisible", "--name", "^Vellmark$").strip(),
                    20, "the window or the program's end")
                said = process.stderr.read().decode() if process.poll() is not None else ""
                if process.poll() is not None and not said.strip():
                    failures.append(f"{answer.__name__}: ended with {process.returncode} and no word")
                elif process.poll() is not None:
                    print(f"{answer.__name__}: ended with {process.returncode}, saying {said!r}")
                else:
                    print(f"{answer.__name__}: the window is on X ({shown.split()[0]})")
            finally:
                if process.poll() is None:
                    process.terminate()
                    process.wait(10)
                process.stderr.close()
                listener.close()
    for failure in failures:
        print("FAIL:", failure)
    print(f"wayland_socket_e2e: {'FAILED' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
