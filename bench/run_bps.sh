#!/usr/bin/env bash
# A BPS patch of a 1 GiB ROM of random bytes: the zlib reference (A), which reads the file once
# and takes the two CRC-32s the patch carries, against vellmark-cli patch (B). Runs A B A B ...
# from the page cache after a warm-up, checks that both agree on the CRC-32s, and prints the
# medians of time and peak resident memory and B's time over A's.
#   run_bps.sh BUILD [--pairs N]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
pairs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) pairs=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d "$build/bench-bps.XXXXXX")
trap 'rm -rf "$work"' EXIT
rom=$work/big.nes
times=(60 55 70 80 90 95)
head -c 1G /dev/urandom >"$rom"
reference=("$build/bench/bps_reference" "$rom" "${times[@]}")
patch=("$build/cli/vellmark-cli" patch "$rom" "${times[@]}" -o "$work/p.bps" --force --any-file)

# One run: "seconds kilobytes" of its wall time and peak resident memory.
measure() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" && cat "$work/time"; }

# The warm-up, which also brings the file into the page cache.
measure "${reference[@]}" >/dev/null
expected=$(cat "$work/out")
measure "${patch[@]}" >/dev/null
crcs=$(od -An -tx4 -j $(($(stat -c %s "$work/p.bps") - 12)) -N 8 "$work/p.bps" | xargs)
if [ "$crcs" != "$expected" ]; then
  echo "the patch's CRC-32s ($crcs) are not the reference's ($expected)" >&2
  exit 1
fi

: >"$work/a"
: >"$work/b"
for _ in $(seq "$pairs"); do
  measure "${reference[@]}" >>"$work/a"
  measure "${patch[@]}" >>"$work/b"
done
median() { sort -n -k"$2" "$1" | awk -v k="$2" '{v[NR] = $k} END {print v[int((NR + 1) / 2)]}'; }
a_time=$(median "$work/a" 1) b_time=$(median "$work/b" 1)
a_memory=$(median "$work/a" 2) b_memory=$(median "$work/b" 2)
echo "BPS patch of a 1 GiB ROM, medians of $pairs pairs ($(stat -c %s "$work/p.bps")-byte patch):"
awk -v at="$a_time" -v am="$a_memory" -v bt="$b_time" -v bm="$b_memory" 'BEGIN {
  printf "  %-40s %6.2f s %7.1f MB\n", "A zlib reference (one read, two CRC-32s)", at, am / 1024
  printf "  %-40s %6.2f s %7.1f MB\n", "B vellmark-cli patch ... -o p.bps", bt, bm / 1024
  printf "  B/A: %.2f\n", bt / at
}'
