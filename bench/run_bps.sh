#!/usr/bin/env bash
# A BPS patch of a 1 GiB ROM of random bytes: the zlib reference (A), which reads the file once
# into page-aligned memory and takes the two CRC-32s the patch carries, the same reading into
# memory 16 bytes past a page (A'), and vellmark-cli patch (B). Runs A A' B A A' B ... from the
# page cache after a warm-up, checks that the patch carries the reference's CRC-32s, and prints
# the medians of time and peak resident memory and B's time over A's.
#   run_bps.sh BUILD [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/file_bench.sh
file_bench_setup "$@"
times=(60 55 70 80 90 95)
reference=("$build/bench/bps_reference" "$rom" "${times[@]}")
misaligned=("$build/bench/bps_reference" --misaligned "$rom" "${times[@]}")
patch=("$build/cli/vellmark-cli" patch "$rom" "${times[@]}" -o "$work/p.bps" --force --any-file
       --region U)

measure "${reference[@]}" >/dev/null
expected=$(cat "$work/out")
measure "${patch[@]}" >/dev/null
crcs=$(od -An -tx4 -j $(($(stat -c %s "$work/p.bps") - 12)) -N 8 "$work/p.bps" | xargs)
if [ "$crcs" != "$expected" ]; then
  echo "the patch's CRC-32s ($crcs) are not the reference's ($expected)" >&2
  exit 1
fi

interleave "$rounds" reference misaligned patch
echo "BPS patch of a 1 GiB ROM, medians of $rounds rounds ($(stat -c %s "$work/p.bps")-byte patch):"
row "A  zlib reference (one read, two CRC-32s)" reference
row "A' the same, read 16 bytes past a page" misaligned
row "B  vellmark-cli patch ... -o p.bps" patch
awk -v a="$(median reference 1)" -v b="$(median patch 1)" 'BEGIN { printf "  B/A: %.2f\n", b / a }'
