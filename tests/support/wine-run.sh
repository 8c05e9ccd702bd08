#!/usr/bin/env bash
# Runs a Windows program under Wine, on a private X display, with a Wine prefix of its own. As root it runs as
# the unprivileged user "nobody", whose prefix it is: root ignores the read-only attribute
# underneath, and the tests need it enforced.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]   run a program (or one of Wine's own: msiexec, reg)
#   wine-run.sh --prepare                    start the display and create the prefix on it
#                                            (about 10 seconds)
#   wine-run.sh --stop                       end the prefix's wineserver and the display, and
#                                            remove the prefix
set -euo pipefail

home=${VELLMARK_WINE_HOME:?set VELLMARK_WINE_HOME to a folder for the Wine prefix}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

as_owner() {
  # TMPDIR: the wineserver's socket folder goes inside the prefix's folder, and goes with it.
  local env=(env HOME="$home" WINEPREFIX="$home/prefix" TMPDIR="$home/tmp" WINEDEBUG=${WINEDEBUG:--all}
             WINEDLLOVERRIDES="mscoree,mshtml=" ${DISPLAY:+DISPLAY="$DISPLAY"})
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${env[@]}" "$@"
  else
    "${env[@]}" "$@"
  fi
}

case "${1:-}" in
  --prepare)
    rm -rf "$home"
    mkdir -p "$home/tmp"
    cd "$home"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$home" "$home/tmp"
    # Wine's desktop process keeps the display it was started with: the prefix is made on it.
    exec {ready}<> <(:)
    setsid Xvfb -displayfd "$ready" -noreset -screen 0 1280x1024x24 -nolisten tcp \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$home/xvfb.pid"
    read -r -t 10 display <&"$ready" || { echo "Xvfb did not start" >&2; exit 1; }
    echo "$display" >"$home/display"
    export DISPLAY=":$display"
    # A window manager, so that windows are activated and focused as on a desktop.
    setsid openbox </dev/null >/dev/null 2>&1 &
    echo $! >"$home/openbox.pid"
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.05
    done
    as_owner "$wine" cmd /c exit >/dev/null 2>&1 || true
    [ -d "$home/prefix/drive_c" ] || { echo "no Wine prefix was created" >&2; exit 1; }
    ;;
  --stop)
    [ -d "$home" ] || exit 0
    cd "$home"
    as_owner "$wineserver" -k 2>/dev/null || true
    as_owner "$wineserver" -w 2>/dev/null || true
    for pid in openbox xvfb; do
      [ -f "$home/$pid.pid" ] && kill "$(cat "$home/$pid.pid")" 2>/dev/null || true
    done
    # Some 700 MB, made anew by every run: nothing to keep.
    cd /
    rm -rf "$home"
    ;;
  *)
    # The build folder may be closed to "nobody" (a clone under /root, say): run a copy, with
    # the programs beside it that it starts. A name that is no file is one of Wine's own
    # programs (msiexec, reg), run as it is.
    program=$1
    shift
    if [ "$(id -u)" -eq 0 ] && [ -f "$program" ]; then
      mkdir -p "$home/programs"
      cp "$(dirname "$program")"/*.exe "$home/programs/"
      chmod -R a+rX "$home/programs"
      program="$home/programs/$(basename "$program")"
    fi
    cd "$home"
    export DISPLAY=":$(cat "$home/display")"
    as_owner "$wine" "$program" "$@"
    ;;
esac
