#!/usr/bin/env bash
# Stops `make run` with one clear line when there is no display for the window to open on.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "make run: no display to open the window on: run it in a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)" >&2
  exit 1
fi
