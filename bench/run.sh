#!/usr/bin/env bash
# Runs the start-up benchmark on a private Xvfb: the bare Qt window (A) against vellmark (B).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true

if [ -z "${VELLMARK_DESKTOP:-}" ]; then
  exec /usr/bin/python3 tests/support/desktop_session.py -- \
    env VELLMARK_DESKTOP=1 "$0" "$build" "$@"
fi
unset QT_QPA_PLATFORM

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "Qt $(qtpaths6 --qt-version 2>/dev/null || echo "of unknown version")"
"$build/bench/qt/first_paint" "$@" "$build/bench/qt/baseline_window" "$build/app/vellmark"
