#!/usr/bin/env bash
# Renders the real main window under a private Xvfb with a light window manager and saves it as
# a PNG (docs/screenshot.png by default). Needs: xvfb openbox xdotool x11-apps x11-utils imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${PROGRAM:-build/app/vellmark}
output=${1:-docs/screenshot.png}

for tool in Xvfb openbox xdotool xwd xwininfo convert; do
  command -v "$tool" >/dev/null || {
    echo "missing $tool: apt-get install xvfb openbox xdotool x11-apps x11-utils imagemagick" >&2
    exit 1
  }
done
[ -x "$program" ] || { echo "build the program first (make build)" >&2; exit 1; }

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 display <&"$displayfd"
export DISPLAY=":$display"

openbox >/dev/null 2>&1 &
pids+=($!)
# A window mapped while the window manager is still starting can stay unmapped.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
QT_QPA_PLATFORMTHEME=generic "$program" >/dev/null 2>&1 &
pids+=($!)

window=$(xdotool search --sync --onlyvisible --limit 1 --name '^Vellmark$')
sleep 0.5 # let the first paint land
# The window manager's frame, with the title bar, is the parent of the program's window.
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
xwd -id "$frame" -silent | convert xwd:- "$output"
echo "saved $output"
