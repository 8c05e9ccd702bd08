#!/usr/bin/env bash
# Runs Windows programs under Wine for the tests, in a pool of workers inside the build folder. A
# worker is a Wine prefix on a private X display (Xvfb with openbox), made the first time a test
# needs one and kept until the run ends. Each test holds a free worker while it runs (a lock on
# the worker), so tests run side by side and no two share a display: real input goes to the
# focused window of the test's own display. As root the programs run as the unprivileged user
# "nobody", who owns the prefixes: root ignores the read-only attribute, and the tests need it
# enforced.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]  run a program (or one of Wine's own: msiexec, reg)
#                                           in a free worker
#   wine-run.sh --hold COMMAND...           run a command that starts programs through
#                                           wine-run.sh, all in one worker, whose folder it
#                                           finds in VELLMARK_WINE_HOME
#   wine-run.sh --stop                      end every worker's programs and display, and remove
#                                           the pool
#   wine-run.sh --prepare                   the same before a run: what a run cut short left goes
# VELLMARK_WINE_POOL names the pool's folder; VELLMARK_WINE_WORKERS caps the workers (default:
# one a core).
set -euo pipefail

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
wine_dll_overrides="mscoree,mshtml=;winemenubuilder.exe=d"
workers=${VELLMARK_WINE_WORKERS:-$(nproc)}
as_root=false
[ "$(id -u)" -eq 0 ] && as_root=true

as_owner() {
  # TMPDIR: the wineserver's socket folder goes inside the worker's folder, and goes with it.
  # WINEDLLOVERRIDES: no .NET or Gecko to install, and no menu builder, which would write a
  # launcher, a menu and icons for each shortcut the installer makes into the desktop's folders
  # (XDG_DATA_HOME, XDG_CONFIG_HOME), and leave them there.
  local env=(env HOME="$home" WINEPREFIX="$home/prefix" TMPDIR="$home/tmp" WINEDEBUG="${WINEDEBUG:--all}"
             WINEDLLOVERRIDES="$wine_dll_overrides" DISPLAY=":$(cat "$home/display" 2>/dev/null)")
  if $as_root; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${env[@]}" "$@"
  else
    "${env[@]}" "$@"
  fi
}

# The pool's folder. "nobody" has to reach it: a build folder below a folder closed to others
# (a clone under /root) cannot hold it, so the pool goes to /tmp then, under the name of the
# link to it that the build folder keeps, and goes from there with the run and with `make clean`.
find_pool() {
  local link=${VELLMARK_WINE_POOL:?set VELLMARK_WINE_POOL to a folder for the Wine prefixes}
  if [ -L "$link" ]; then
    pool=$(readlink "$link")
  elif [ -d "$link" ] || ! $as_root ||
    setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$(dirname "$link")"; then
    pool=$link
  else
    pool=/tmp/vellmark-wine-$(printf %s "$link" | md5sum | cut -d' ' -f1)
    ln -sfn "$pool" "$link"
  fi
  mkdir -p "$pool"
  chmod 755 "$pool"
}

# Ends a worker's programs and display, and removes it.
end_worker() {
  [ -d "$home" ] || return 0
  as_owner "$wineserver" -k 2>/dev/null || true
  as_owner "$wineserver" -w 2>/dev/null || true
  for pid in openbox xvfb; do
    [ -f "$home/$pid.pid" ] && kill "$(cat "$home/$pid.pid")" 2>/dev/null || true
  done
  rm -rf "$home"
}

# Makes a worker: its display, then its prefix, a copy of the pool's, and Wine up on the display
# (Wine's desktop process keeps the display it was started with).
make_worker() {
  end_worker
  mkdir -p "$home/tmp"
  $as_root && chown nobody:nogroup "$home" "$home/tmp"
  local ready display
  exec {ready}<> <(:)
  setsid Xvfb -displayfd "$ready" -noreset -screen 0 1280x1024x24 -nolisten tcp \
    </dev/null >/dev/null 2>&1 {lock}>&- &
  echo $! >"$home/xvfb.pid"
  read -r -t 20 display <&"$ready" || { echo "Xvfb did not start" >&2; exit 1; }
  exec {ready}>&-
  echo "$display" >"$home/display"
  # A window manager, so that windows are activated and focused as on a desktop.
  DISPLAY=":$display" setsid openbox </dev/null >/dev/null 2>&1 {lock}>&- &
  echo $! >"$home/openbox.pid"
  for _ in $(seq 200); do
    DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  make_template
  # Wine's own DLLs, most of a prefix's 700 MB, are shared by hard links: nothing writes them.
  local system=prefix/drive_c/windows/system32
  tar -C "$pool/template" --exclude="$system" -cf - prefix | tar -C "$home" -xpf -
  cp -al "$pool/template/$system" "$home/$system"
  start_wine
  touch "$home/made"
}

# The pool's prefix, made once (about 10 seconds) on the display of the first worker that needs
# it, and copied into every worker once its wineserver has saved it and ended.
make_template() {
  local worker=$home template
  exec {template}>>"$pool/template.lock"
  flock "$template"
  home=$pool/template
  if [ ! -f "$home/made" ]; then
    rm -rf "$home"
    mkdir -p "$home/tmp" "$home/prefix"
    $as_root && chown nobody:nogroup "$home" "$home/tmp" "$home/prefix"
    cp "$worker/display" "$home/display"
    # Without a wait at the end: it ends as soon as the prefix is made.
    as_owner "$wineserver" -p0 </dev/null >/dev/null 2>&1 {lock}>&- {template}>&-
    as_owner "$wine" cmd /c exit </dev/null >/dev/null 2>&1 {lock}>&- {template}>&- || true
    as_owner "$wineserver" -w
    [ -d "$home/prefix/drive_c" ] || { echo "no Wine prefix was created" >&2; exit 1; }
    touch "$home/made"
  fi
  exec {template}>&-
  home=$worker
}

# One wineserver for the worker's life, with Wine's own processes, as on a desktop where Wine is
# already up; none of them holds a test's output open (the test would not end before they do).
start_wine() {
  as_owner "$wineserver" -p </dev/null >/dev/null 2>&1 {lock}>&-
  as_owner "$wine" cmd /c exit </dev/null >/dev/null 2>&1 {lock}>&- || true
}

# Takes the first free worker, making it if it is not there, and holds it until this script
# ends: home is its folder, lock the descriptor holding it.
take_worker() {
  find_pool
  while :; do
    for number in $(seq "$workers"); do
      exec {lock}>>"$pool/worker-$number.lock"
      if flock -n "$lock"; then
        home=$pool/worker-$number
        if [ ! -f "$home/made" ] || ! kill -0 "$(cat "$home/xvfb.pid")" 2>/dev/null; then
          make_worker
        elif [ -f "$home/busy" ]; then
          # The last test here was cut short: end what it left running on the display.
          as_owner "$wineserver" -k 2>/dev/null || true
          as_owner "$wineserver" -w 2>/dev/null || true
          start_wine
        fi
        touch "$home/busy"
        return
      fi
      exec {lock}>&-
    done
    sleep 0.1
  done
}

# Runs a command in a worker: the one this command is already in, or a free one.
in_worker() {
  if [ -n "${VELLMARK_WINE_HOME:-}" ]; then
    home=$VELLMARK_WINE_HOME
    "$@"
    return
  fi
  take_worker
  local status=0
  VELLMARK_WINE_HOME=$home "$@" {lock}>&- || status=$?
  rm -f "$home/busy"
  return "$status"
}

run_program() {
  # The build folder may be closed to "nobody" (a clone under /root, say): run a copy, with
  # the programs beside it that it starts, in a folder of the worker's for the program's folder
  # (a program of the same name in another folder is another file). A file that differs is
  # copied beside and renamed into place, never rewritten where it lies: a program an earlier
  # test started from it may still be ending, and one started meanwhile would find it empty
  # (of which Wine says only "ShellExecuteEx failed: File not found."). A name that is no file
  # is one of Wine's own programs (msiexec, reg), run as it is.
  local program=$1
  shift
  if $as_root && [ -f "$program" ]; then
    local source folder file copy
    source=$(dirname "$program")
    folder=$home/programs/$(printf %s "$source" | md5sum | cut -c1-16)
    mkdir -p "$folder" || return
    for file in "$source"/*.exe; do
      copy=$folder/$(basename "$file")
      cmp -s "$file" "$copy" && continue
      { cp "$file" "$copy.new" && chmod a+r "$copy.new" && mv -f "$copy.new" "$copy"; } || return
    done
    chmod a+rx "$home/programs" "$folder" || return
    program=$folder/$(basename "$program")
  fi
  cd "$home"
  as_owner "$wine" "$program" "$@"
}

case "${1:-}" in
  --hold)
    shift
    in_worker "$@"
    ;;
  --prepare | --stop)
    [ -e "$VELLMARK_WINE_POOL" ] || [ -L "$VELLMARK_WINE_POOL" ] || exit 0
    find_pool
    # Side by side, each once the test holding it, if any, has ended (in another run of the same
    # build, say). Made anew by every run: nothing to keep.
    for lockfile in "$pool"/worker-*.lock; do
      [ -e "$lockfile" ] || continue
      (
        exec {lock}>>"$lockfile"
        flock -w 60 "$lock" || true
        home=${lockfile%.lock}
        end_worker
      ) &
    done
    wait
    home=$pool/template  # its wineserver, when a run was cut short while making it
    end_worker
    cd /
    rm -rf "$pool"
    rm -f "$VELLMARK_WINE_POOL"  # the link to a pool in /tmp
    ;;
  *)
    in_worker run_program "$@"
    ;;
esac
