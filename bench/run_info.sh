#!/usr/bin/env bash
# info on a 1 GiB file of random bytes: the reference (A), which reads the file once into
# page-aligned memory and feeds zlib's CRC-32 and Nettle's MD5 and SHA-1, the same reading into
# memory 16 bytes past a page (A'), and vellmark-cli info --json (B). Runs A A' B A A' B ... from
# the page cache after a warm-up, checks that B's hashes are A's, and prints the medians of time
# and peak resident memory beside the bounds B is held to: 32 MB, and 1.2 times A's time; exits 1
# when B misses either.
#   run_info.sh BUILD [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/file_bench.sh
file_bench_setup "$@"
reference=("$build/bench/info_reference" "$rom")
misaligned=("$build/bench/info_reference" --misaligned "$rom")
info=("$build/cli/vellmark-cli" info --json "$rom")

measure "${reference[@]}" >/dev/null
expected=$(cat "$work/out")
measure "${info[@]}" >/dev/null
hash() { sed -n "s/^    \"$1\": \"\\([0-9a-f]*\\)\",\$/\\1/p" "$work/out"; }
found="$(hash crc32) $(hash md5) $(hash sha1)"
if [ "$found" != "$expected" ]; then
  echo "info's hashes ($found) are not the reference's ($expected)" >&2
  exit 1
fi

interleave "$rounds" reference misaligned info
echo "info of a 1 GiB file, medians of $rounds rounds:"
row "A  reference (one read: CRC-32, MD5, SHA-1)" reference
row "A' the same, read 16 bytes past a page" misaligned
row "B  vellmark-cli info --json" info
awk -v a="$(median reference 1)" -v b="$(median info 1)" -v m="$(median info 2)" 'BEGIN {
  printf "  B/A: %.2f (at most 1.20: %s); B peak %.1f MB (at most 32: %s)\n",
    b / a, b / a <= 1.2 ? "yes" : "NO", m / 1024, m / 1024 <= 32 ? "yes" : "NO"
  exit (b / a <= 1.2 && m / 1024 <= 32) ? 0 : 1
}'
