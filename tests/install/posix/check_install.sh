#!/usr/bin/env bash
# Installs the build into a fresh folder and checks that everything lands where the desktop
# looks, that the launcher entry and the metainfo validate, and that AppStream's composer
# accepts the application with its icons.
#   check_install.sh BUILD
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >/dev/null
id=org.vellmark.Vellmark
for path in bin/vellmark bin/vellmark-cli \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg \
            share/man/man1/vellmark.1.gz share/man/man1/vellmark-cli.1.gz \
            share/bash-completion/completions/vellmark-cli share/doc/vellmark/copyright \
            share/doc/vellmark/changelog.gz; do
  [ -f "$root/usr/$path" ] || fail "not installed: $path"
done
for page in vellmark vellmark-cli; do
  [ ! -e "$root/usr/share/man/man1/$page.1" ] || fail "$page.1 is installed uncompressed too"
done
# gzip -9n: no name and no time stamp in the header (so that each build makes the same bytes),
# the best compression flagged, made on Unix.
for path in share/man/man1/vellmark.1.gz share/man/man1/vellmark-cli.1.gz share/doc/vellmark/changelog.gz; do
  header=$(od -An -tx1 -N10 "$root/usr/$path" | tr -d ' \n')
  [ "$header" = 1f8b0800000000000203 ] || fail "$path is not compressed with gzip -9n: $header"
done
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size} px icon"
  # The PNG signature, then the IHDR chunk with the width and height.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  printf -v wanted '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size"
  [ "$header" = "$wanted" ] || fail "the ${size} px icon is not a ${size} x ${size} PNG: $header"
done

said=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) ||
  fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net --pedantic "$metainfo")"

# The composer drops an application it cannot show (no icon of at least 64 px, say).
composed=$(appstreamcli compose --no-net --origin=vellmark --result-root="$root/composed" \
             --prefix=/usr "$root" 2>&1) || fail "appstreamcli compose: $composed"
catalog=$(find "$root/composed" -name 'vellmark.xml.gz' | head -n 1)
[ -n "$catalog" ] || fail "appstreamcli compose made no catalog: $composed"
zcat "$catalog" | grep -q "<id>$id</id>" || fail "appstreamcli compose dropped $id: $composed"
find "$root/composed" -path '*icons*' -name "*.png" | grep -q . || fail "no icons in the catalog"

# Man pages render without a warning.
for page in vellmark vellmark-cli; do
  warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
zcat "$root/usr/share/man/man1/vellmark.1.gz" | grep -qxF '.SH EXIT STATUS' || fail "vellmark.1 has no EXIT STATUS"

# The completion offers the commands, the options and the region values.
complete_line() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vellmark_cli
           printf "%s\n" "${COMPREPLY[@]}"' _ "$root/usr/share/bash-completion/completions/vellmark-cli" "$@"
}
[ "$(complete_line vellmark-cli s | sort | tr '\n' ' ')" = "set show " ] || fail "completion of commands"
[ "$(complete_line vellmark-cli show game.nes --region "" | tr '\n' ' ')" = "U E " ] ||
  fail "completion of region values"
complete_line vellmark-cli patch game.nes --f | grep -qx -- --force || fail "completion of --force"
complete_line vellmark-cli show game.nes --v | grep -qx -- --values || fail "completion of --values"
complete_line vellmark-cli set game.nes --a | grep -qx -- --any-file || fail "completion of --any-file"
complete_line vellmark-cli i | grep -qx info || fail "completion of info"
echo "install: every file in place and valid"
