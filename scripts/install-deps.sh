#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; without root, prints the command.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgtest-dev
  fonts-liberation2
  valgrind strace
)

# `install-deps.sh bench` adds what the start-up benchmark needs.
if [ "${1:-}" = bench ]; then
  packages+=(xvfb libxcb1-dev libxcb-damage0-dev)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
# An empty fontconfig cache costs the window about 350 ms at every start; fill it once.
warm_font_cache() { fc-cache >/dev/null 2>&1 || true; }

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
