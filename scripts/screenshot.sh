#!/usr/bin/env bash
# Renders the real main window, with its frame, on a private desktop (Xvfb and openbox) and
# saves it as a PNG (docs/screenshot.png by default). Build the program first with `make run`
# or `make test`; the tools it needs beyond those are installed as `make` installs its own.
#   screenshot.sh [OUTPUT.png]                 at 96 dots per inch
#   DPI=144 screenshot.sh docs/screenshot-144dpi.png
set -euo pipefail
cd "$(dirname "$0")/.."
program=${PROGRAM:-build/app/vellmark}
output=${1:-docs/screenshot.png}

if [ -z "${VELLMARK_DESKTOP:-}" ]; then
  scripts/install-deps.sh screenshot
  [ -x "$program" ] || { echo "build the program first (make run)" >&2; exit 1; }
  exec /usr/bin/python3 tests/support/desktop_session.py --window-manager --dpi "${DPI:-96}" -- \
    env VELLMARK_DESKTOP=1 "$0" "$@"
fi

QT_QPA_PLATFORMTHEME=generic "$program" >/dev/null 2>&1 &
trap 'kill $! 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --limit 1 --name '^Vellmark$')
sleep 0.5 # let the first paint land
# The window manager's frame, with the title bar, is the parent of the program's window.
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
xwd -id "$frame" -silent | xwdtopnm -quiet | pnmtopng >"$output"
echo "saved $output"
