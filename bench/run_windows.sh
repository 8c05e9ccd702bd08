#!/usr/bin/env bash
# The Windows pair of the start-up benchmark: the bare Win32 window (A) against Vellmark.exe (B),
# both under Wine on the same private Xvfb, interleaved, timed from outside by first_paint.
#   run_windows.sh LINUX_BUILD WINDOWS_BUILD [first_paint options]
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
shift 2

if [ -z "${VELLMARK_DESKTOP:-}" ]; then
  exec /usr/bin/python3 tests/support/desktop_session.py -- \
    env VELLMARK_DESKTOP=1 "$0" "$linux" "$windows" "$@"
fi
work=$(mktemp -d)
# TMPDIR: the wineserver's socket folder goes inside the work folder, and goes with it.
export WINEPREFIX=$work/prefix TMPDIR=$work/tmp WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$WINEPREFIX" "$TMPDIR"
# One wineserver for every run, as on a desktop where Wine is already up.
/usr/lib/wine/wineserver -p
/usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 </dev/null || true
for name in baseline:bench/win32/baseline_win32.exe vellmark:app/Vellmark.exe; do
  printf '#!/bin/sh\nexec /usr/lib/wine/wine64 %s\n' "$windows/${name#*:}" >"$work/${name%%:*}"
  chmod +x "$work/${name%%:*}"
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
/usr/lib/wine/wine64 --version
echo "Vellmark.exe: $(stat -c %s "$windows/app/Vellmark.exe") bytes"
"$linux/bench/qt/first_paint" "$@" "$work/baseline" "$work/vellmark"
