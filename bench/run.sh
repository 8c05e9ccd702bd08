#!/usr/bin/env bash
# Runs the start-up benchmark under a private Xvfb: the bare Qt window (A) against vellmark (B).
set -euo pipefail
build=${1:-build}
shift || true

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 10 display <&"$displayfd"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
"$build/bench/first_paint" "$@" "$build/bench/baseline_window" "$build/app/vellmark"
