#!/usr/bin/env bash
# The Debian package as Debian's own tools judge it: lintian finds no error and no warning, and
# hardening-check finds both programs, stripped as they are packaged, position-independent,
# with the stack protector, relocations read-only after start-up and every symbol bound then.
#   check_deb_policy.sh BUILD VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack -G DEB failed"
deb=$work/out/vellmark_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

# lintian exits with 1 for a tag of a level it fails on, with 2 when it could not check at all.
# It leaves a cache file in TMPDIR: the scratch folder's.
status=0
TMPDIR=$work lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  status=$?
complaints=$(grep -E '^[EW]: ' "$work/lintian.log" || true)
[ -z "$complaints" ] || fail "lintian: $complaints"
[ "$status" -eq 0 ] || fail "lintian exited with $status: $(cat "$work/lintian.log")"

# Not Fortify Source: a program may call no function it can check.
dpkg -x "$deb" "$work/root"
for program in vellmark vellmark-cli; do
  report=$(hardening-check "$work/root/usr/bin/$program" 2>&1 || true)
  for feature in "Position Independent Executable" "Stack protected" "Read-only relocations" \
                 "Immediate binding"; do
    grep -qx " $feature: yes" <<<"$report" || fail "$program: $feature: $report"
  done
done
echo "deb policy: nothing for lintian to warn of; both programs hardened"
