#!/usr/bin/python3
"""A private desktop for the end-to-end tests, the screenshot and the benchmark: Xvfb at a
chosen resolution (or a headless weston), optionally a D-Bus session with the AT-SPI buses and
openbox. Every process
started here is stopped again, also when a test fails.

    desktop_session.py [--wayland] [--window-manager] [--accessibility] [--dpi N] -- COMMAND...

runs COMMAND on such a desktop and exits with its status."""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time


def wait_for(condition, timeout=10.0, what="condition"):
    """Polls until condition() returns something true, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(0.02)


class DesktopSession:
    def __init__(self, window_manager=True, accessibility=True, dpi=96, wayland=False, scale=1,
                 xft_dpi=True):
        self.wayland = wayland
        self.xft_dpi = xft_dpi  # whether the desktop sets the Xft.dpi resource too
        self.scale = scale  # the Wayland output's
        self.window_manager = window_manager and not wayland  # a compositor is its own
        self.accessibility = accessibility
        self.dpi = dpi
        self.processes = []  # started in order, stopped in reverse
        self.launcher = None
        self.runtime = None  # the session's runtime folder (XDG_RUNTIME_DIR)
        self.env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "SESSION_MANAGER"):
            self.env.pop(name, None)

    def __enter__(self):
        try:
            if self.wayland:
                self._start_wayland()
            else:
                self._start_x()
            if self.accessibility:
                self._start_buses()
            if self.window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self, command, stderr=subprocess.DEVNULL, **extra_env):
        """Starts a program on the desktop in a process group of its own; a variable given as
        None is taken out of its environment."""
        env = {name: value for name, value in dict(self.env, **extra_env).items()
               if value is not None}
        process = subprocess.Popen(command, env=env, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        self.processes.append(process)
        return process

    def run(self, *command):
        return subprocess.run(command, env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def query(self, *command):
        """A command's output, empty when it fails (as searches that find nothing do)."""
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def stop(self):
        # The launcher's own dbus-daemon goes first, so that the launcher reaps it.
        if self.launcher and self.launcher.poll() is None:
            children = self.query("pgrep", "-P", str(self.launcher.pid)).split()
            for child in children:
                try:
                    os.kill(int(child), signal.SIGTERM)
                except ProcessLookupError:
                    pass
            try:
                wait_for(lambda: not self.query("pgrep", "-P", str(self.launcher.pid)).split(), 3)
            except TimeoutError:
                pass
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes.clear()
        if self.runtime:
            self.runtime.cleanup()
            self.runtime = None

    def _start_x(self):
        read_end, write_end = os.pipe()
        # -noreset keeps the resources below when the last client leaves.
        command = ["Xvfb", "-displayfd", str(write_end), "-noreset", "-dpi", str(self.dpi),
                   "-screen", "0", "1280x1024x24", "-nolisten", "tcp"]
        xvfb = subprocess.Popen(
            command,
            pass_fds=(write_end,), start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            display = ready.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        # A runtime folder of the session's own, as a desktop gives: without one Qt makes
        # /tmp/runtime-$USER and leaves it there.
        self.runtime = tempfile.TemporaryDirectory(prefix="vellmark-runtime-")
        self.env["XDG_RUNTIME_DIR"] = self.runtime.name
        # Toolkits take the resolution from the Xft.dpi resource, as a desktop sets it.
        if self.xft_dpi:
            subprocess.run(["xrdb", "-merge", "-"], input=f"Xft.dpi: {self.dpi}\n", text=True,
                           env=self.env, check=True)

    def _start_wayland(self):
        """A headless weston with its desktop shell, in a runtime folder of its own."""
        self.runtime = tempfile.TemporaryDirectory(prefix="vellmark-wayland-")
        self.env.update(XDG_RUNTIME_DIR=self.runtime.name, WAYLAND_DISPLAY="wayland-vellmark",
                        QT_QPA_PLATFORM="wayland")
        self.processes.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-vellmark",
             "--width=1280", "--height=1024", "--idle-time=0", f"--scale={self.scale}"],
            env=self.env, start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        socket = os.path.join(self.runtime.name, "wayland-vellmark")
        wait_for(lambda: os.path.exists(socket), what="weston")

    def _start_buses(self):
        read_end, write_end = os.pipe()
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
            pass_fds=(write_end,), env=self.env, start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(bus)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = ready.readline().strip()
        # Qt registers with AT-SPI only when org.a11y.Bus is on the session bus.
        self.launcher = self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for(lambda: self._has_bus_name("org.a11y.Bus"), what="the accessibility bus")
        self.start(["/usr/libexec/at-spi2-registryd"])
        wait_for(lambda: self._has_bus_name("org.a11y.atspi.Registry", accessibility=True),
                 what="the AT-SPI registry")

    def _has_bus_name(self, name, accessibility=False):
        address = self.accessibility_bus_address() if accessibility else None
        command = ["dbus-send", "--print-reply"]
        command += [f"--bus={address}"] if address else ["--session"]
        command += ["--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", f"string:{name}"]
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and "boolean true" in result.stdout

    def accessibility_bus_address(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            return None
        return result.stdout.split('"')[1]

    def _start_window_manager(self):
        # Its log goes to the session's runtime folder, not to the home folder's cache.
        self.start(["openbox"], XDG_CACHE_HOME=self.runtime.name)
        # A window mapped while the window manager is still starting can stay unmapped.
        wait_for(lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True, text=True).stdout, what="openbox")


def main():
    parser = argparse.ArgumentParser(description="Runs a command on a private X desktop.")
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--accessibility", action="store_true")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--wayland", action="store_true", help="a headless weston in place of X")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()
    with DesktopSession(options.window_manager, options.accessibility, options.dpi,
                        options.wayland) as session:
        return subprocess.run(options.command, env=session.env).returncode


if __name__ == "__main__":
    sys.exit(main())
