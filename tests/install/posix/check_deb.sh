#!/usr/bin/env bash
# Builds the Debian package of the build and checks it: its name, its fields, its files
# unpacked into a scratch root, the copyright file and the changelog, stripped programs, and
# that apt can install it here.
#   check_deb.sh BUILD VERSION LICENSE [TOOLKIT_PACKAGE...]
# The window backend names its toolkit's packages (none for one without a toolkit).
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
licence=$3
toolkit=("${@:4}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack -G DEB failed"
arch=$(dpkg --print-architecture)
deb=$work/out/vellmark_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vellmark ] || fail "Package: $(field Package)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
# The window backend's toolkit, as dpkg-shlibdeps finds it; vellmark-cli keeps a replaced patch's
# access control list and extended attributes with them.
for library in "${toolkit[@]}" libacl1 libattr1; do
  field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done
field Recommends | grep -q 'fonts-dejavu-core' || fail "Recommends: $(field Recommends)"

dpkg -x "$deb" "$work/root"
for path in usr/bin/vellmark usr/bin/vellmark-cli usr/share/applications/org.vellmark.Vellmark.desktop \
            usr/share/metainfo/org.vellmark.Vellmark.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/org.vellmark.Vellmark.png \
            usr/share/man/man1/vellmark-cli.1.gz usr/share/doc/vellmark/copyright \
            usr/share/doc/vellmark/changelog.gz; do
  [ -f "$work/root/$path" ] || fail "not in the package: $path"
done
# Nothing else: no test program or test file goes into the package.
unexpected=$(cd "$work/root" && find . ! -type d | grep -v -E \
  '^\./usr/(bin/vellmark(-cli)?|share/(applications|bash-completion|doc/vellmark|icons/hicolor|man/man1|metainfo)/.+)$' || true)
[ -z "$unexpected" ] || fail "in the package, not the programs' own: $unexpected"

# The copyright file in Debian's machine-readable form, its licence the text of LICENSE.
copyright=$work/root/usr/share/doc/vellmark/copyright
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: not machine-readable: $(head -n 1 "$copyright")"
grep -qx 'Files: \*' "$copyright" || fail "copyright: no Files: * paragraph"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$licence")" "$copyright" || fail "copyright: holders"
sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/licence.text"
sed '1,/^Copyright (c) /d' "$licence" | sed '/./,$!d' >"$work/licence.wanted"
diff -u "$work/licence.wanted" "$work/licence.text" >&2 || fail "copyright: the Expat text is not LICENSE's"

# The changelog is this version's, and the metainfo's release notes are its latest entry: the
# same version, day and items.
zcat "$work/root/usr/share/doc/vellmark/changelog.gz" >"$work/changelog"
changelog() { dpkg-parsechangelog -l "$work/changelog" -S "$1"; }
[ "$(changelog Source)" = vellmark ] || fail "changelog: package $(changelog Source)"
[ "$(changelog Version)" = "$version" ] || fail "changelog: version $(changelog Version)"
metainfo=$work/root/usr/share/metainfo/org.vellmark.Vellmark.metainfo.xml
day=$(date -u -d "$(changelog Date)" +%F)
release=$(sed -n "/<release version=\"$version\" date=\"$day\">/,/<\/release>/p" "$metainfo")
[ -n "$release" ] || fail "metainfo: no release $version of $day: $(grep '<release ' "$metainfo")"
mapfile -t items < <(awk '
  /^  \* / { if (item != "") print item; item = substr($0, 5); next }
  /^    / { sub(/^ +/, ""); item = item " " $0; next }
  /^ -- / { exit }
  END { if (item != "") print item }' "$work/changelog")
[ ${#items[@]} -gt 0 ] || fail "changelog: no item"
[ "$(grep -c '<li>' <<<"$release")" = ${#items[@]} ] || fail "metainfo: not the changelog's ${#items[@]} items: $release"
for item in "${items[@]}"; do
  item=$(sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' <<<"$item")
  grep -qF "<li>$item</li>" <<<"$release" || fail "metainfo: no item '$item'"
done

for program in vellmark vellmark-cli; do
  if readelf -S "$work/root/usr/bin/$program" | grep -q -e '\.symtab' -e '\.debug_'; then
    fail "$program is not stripped"
  fi
done
apt-get install --simulate --no-download "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get cannot install it: $(cat "$work/apt.log")"
echo "deb: $(basename "$deb") built, unpacked and installable"
