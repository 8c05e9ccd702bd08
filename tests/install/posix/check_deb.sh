#!/usr/bin/env bash
# Builds the Debian package of the build and checks it: its name, its fields, its files
# unpacked into a scratch root, stripped programs, and that apt can install it here.
#   check_deb.sh BUILD VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack -G DEB failed"
arch=$(dpkg --print-architecture)
deb=$work/out/vellmark_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vellmark ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt 6 libraries: $(field Depends)"
field Recommends | grep -q 'fonts-dejavu-core' || fail "Recommends: $(field Recommends)"

dpkg -x "$deb" "$work/root"
for path in usr/bin/vellmark usr/bin/vellmark-cli usr/share/applications/org.vellmark.Vellmark.desktop \
            usr/share/metainfo/org.vellmark.Vellmark.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/org.vellmark.Vellmark.png \
            usr/share/man/man1/vellmark-cli.1 usr/share/doc/vellmark/copyright; do
  [ -f "$work/root/$path" ] || fail "not in the package: $path"
done
grep -q "MIT License" "$work/root/usr/share/doc/vellmark/copyright" || fail "no licence"
for program in vellmark vellmark-cli; do
  if readelf -S "$work/root/usr/bin/$program" | grep -q -e '\.symtab' -e '\.debug_'; then
    fail "$program is not stripped"
  fi
done
apt-get install --simulate --no-download "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get cannot install it: $(cat "$work/apt.log")"
echo "deb: $(basename "$deb") built, unpacked and installable"
