#!/usr/bin/env bash
# Installs the Debian packages that are missing; without root, prints the command to run.
#   install-deps.sh [test] [bench] [screenshot] [web]   (building and running need none of them)
set -euo pipefail

# The window backends' toolkits, as each backend's folder names their Debian packages in a file
# `debian-packages` (today Qt's).
root=$(cd "$(dirname "$0")/.." && pwd)
read -r -a toolkit <<<"$(sed 's/#.*//' "$root"/platform/window/*/debian-packages | tr '\n' ' ')"
packages=(cmake g++ make pkg-config zlib1g-dev nettle-dev nlohmann-json3-dev libacl1-dev libattr1-dev
          "${toolkit[@]}"
          librsvg2-bin fonts-dejavu-core fonts-liberation2)
for group in "$@"; do
  case "$group" in
    test)
      # bubblewrap gives each suite temporary folders of its own (tests/support/sandbox.sh).
      packages+=(libgtest-dev valgrind strace bubblewrap
                 python3 xvfb x11-xserver-utils openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi
                 weston desktop-file-utils appstream appstream-compose dpkg-dev groff-base
                 lintian devscripts clang-format cppcheck
                 googletest g++-mingw-w64-x86-64 libz-mingw-w64-dev wine64 icoutils netpbm wixl msitools
                 python3-olefile nodejs emscripten chromium python3-fonttools diffoscope)
      # npm installs the BPS patcher some tests apply patches with; some nodejs packages carry it.
      command -v npm >/dev/null || packages+=(npm) ;;
    bench)
      packages+=(xvfb x11-xserver-utils libxcb1-dev libxcb-damage0-dev nodejs chromium) ;;
    web)
      # The page: emscripten (with Node for its tools), GoogleTest's sources for its tests' build,
      # fontTools to cut the face, Chromium to lay the window out into the page's shell.
      packages+=(emscripten nodejs googletest python3-fonttools python3 chromium) ;;
    screenshot)
      packages+=(python3 xvfb x11-xserver-utils openbox xdotool x11-utils x11-apps netpbm) ;;
    *)
      echo "unknown group: $group" >&2
      exit 2 ;;
  esac
done

# An empty fontconfig cache costs the window about 350 ms at every start; fill it once.
warm_font_cache() { fc-cache >/dev/null 2>&1 || true; }

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  warm_font_cache
  exit 0
fi

command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo $command" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$command
warm_font_cache
