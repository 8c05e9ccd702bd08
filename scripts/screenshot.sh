#!/usr/bin/env bash
# Renders the real main window, with its frame, on a private desktop (Xvfb and openbox) and
# saves it as a PNG (docs/screenshot.png by default). Build the program first with `make run`
# or `make test`. Needs: xvfb x11-xserver-utils openbox xdotool x11-apps x11-utils imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${PROGRAM:-build/app/vellmark}
output=${1:-docs/screenshot.png}

if [ -z "${VELLMARK_DESKTOP:-}" ]; then
  for tool in Xvfb xrdb openbox xdotool xwd xwininfo convert; do
    command -v "$tool" >/dev/null || {
      echo "missing $tool: apt-get install xvfb x11-xserver-utils openbox xdotool x11-apps x11-utils imagemagick" >&2
      exit 1
    }
  done
  [ -x "$program" ] || { echo "build the program first (make run)" >&2; exit 1; }
  exec /usr/bin/python3 tests/support/desktop_session.py --window-manager -- \
    env VELLMARK_DESKTOP=1 "$0" "$@"
fi

QT_QPA_PLATFORMTHEME=generic "$program" >/dev/null 2>&1 &
trap 'kill $! 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --limit 1 --name '^Vellmark$')
sleep 0.5 # let the first paint land
# The window manager's frame, with the title bar, is the parent of the program's window.
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
xwd -id "$frame" -silent | convert xwd:- "$output"
echo "saved $output"
