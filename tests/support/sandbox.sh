#!/usr/bin/env bash
# Runs a step of `make test` (a build, a suite of tests) in temporary folders of its own, by
# bubblewrap: an empty /tmp (a folder of the build, where the tests can make devices as in the
# system's), /var/tmp and /dev/shm, with X's socket folders in /tmp as a booted system has them,
# a runtime folder, a home folder and the desktop programs' folders there too; the user's home
# folder read-only, so that a write there fails where it is made; the clone and the compiler
# cache as they are. home_unchanged.py watches those folders from inside and fails the step,
# naming each entry, on whatever it leaves in them: what other programs of the machine write in
# theirs is never the step's. Every socket's folder is below /tmp then, short whatever the
# clone's path (a socket's path holds 107 bytes).
#   sandbox.sh COMMAND...
set -euo pipefail
support=$(cd "$(dirname "$0")" && pwd -P)
tree=$(cd "$support/../.." && pwd -P)

if [ "${1:-}" = --inside ]; then
  shift
  mkdir -m 1777 /tmp/.X11-unix /tmp/.ICE-unix
  mkdir -m 700 /tmp/runtime /tmp/home
  # VELLMARK_SANDBOX: where the tests' desktop folders go, the only ones they may leave things
  # in (cmake/testing.cmake); their temporary folder is this /tmp.
  mkdir -m 755 /tmp/desktop
  export TMPDIR=/tmp XDG_RUNTIME_DIR=/tmp/runtime HOME=/tmp/home VELLMARK_SANDBOX=/tmp/desktop
  exec "$support/home_unchanged.py" run --apart /tmp/desktop -- "$@"
fi

if ! command -v bwrap >/dev/null; then
  echo "sandbox.sh: bubblewrap is missing (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi
mkdir -p "$tree/build"
temp=$(mktemp -d "$tree/build/sandbox-tmp.XXXXXX")
chmod 1777 "$temp"
mounts=(--dev-bind / / --dev-bind "$temp" /tmp)
for folder in /var/tmp /dev/shm; do
  [ -d "$folder" ] && mounts+=(--perms 1777 --tmpfs "$folder")
done
# The home folder by HOME and as programs find it without HOME.
for folder in "${HOME:-}" "$(getent passwd "$(id -u)" | cut -d: -f6)"; do
  [ -d "$folder" ] && [ "$folder" != / ] && mounts+=(--ro-bind "$folder" "$folder")
done
mounts+=(--bind "$tree" "$tree")
[ -n "${CCACHE_DIR:-}" ] && [ -d "$CCACHE_DIR" ] && mounts+=(--bind "$CCACHE_DIR" "$CCACHE_DIR")
# npm's settings (a registry, a proxy) stay the user's, read from the home folder.
[ -f "${HOME:-}/.npmrc" ] && mounts+=(--setenv NPM_CONFIG_USERCONFIG "$HOME/.npmrc")
# The desktop the suite was started from is not its own: the tests make theirs.
status=0
bwrap "${mounts[@]}" --unsetenv DISPLAY --unsetenv WAYLAND_DISPLAY \
  --unsetenv DBUS_SESSION_BUS_ADDRESS --unsetenv XAUTHORITY --unsetenv SESSION_MANAGER \
  -- "$support/sandbox.sh" --inside "$@" || status=$?
# Checked inside already: what is left there has been reported.
chmod -R u+rwX "$temp" 2>/dev/null || true
rm -rf "$temp"
exit "$status"
