#!/usr/bin/env bash
# Runs a Windows program under Wine, headless, with a Wine prefix of its own. As root it runs as
# the unprivileged user "nobody", whose prefix it is: root ignores the read-only attribute
# underneath, and the tests need it enforced.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]   run a program
#   wine-run.sh --prepare                    create the prefix (about 10 seconds)
#   wine-run.sh --stop                       end the prefix's wineserver
set -euo pipefail

home=${VELLMARK_WINE_HOME:?set VELLMARK_WINE_HOME to a folder for the Wine prefix}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

as_owner() {
  local env=(env HOME="$home" WINEPREFIX="$home/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${env[@]}" "$@"
  else
    "${env[@]}" "$@"
  fi
}

case "${1:-}" in
  --prepare)
    rm -rf "$home"
    mkdir -p "$home"
    cd "$home"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$home"
    as_owner "$wine" cmd /c exit >/dev/null 2>&1 || true
    [ -d "$home/prefix/drive_c" ] || { echo "no Wine prefix was created" >&2; exit 1; }
    ;;
  --stop)
    cd "$home"
    as_owner "$wineserver" -k 2>/dev/null || true
    ;;
  *)
    # The build folder may be closed to "nobody" (a clone under /root, say): run a copy.
    program=$1
    shift
    if [ "$(id -u)" -eq 0 ]; then
      mkdir -p "$home/programs"
      cp "$program" "$home/programs/"
      chmod -R a+rX "$home/programs"
      program="$home/programs/$(basename "$program")"
    fi
    cd "$home"
    as_owner "$wine" "$program" "$@"
    ;;
esac
