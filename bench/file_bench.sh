# What the file benchmarks share, sourced by run_bps.sh and run_info.sh: their arguments, a 1 GiB
# file of random bytes in a folder of the build's own, removed on exit; runs measured from
# outside; medians.
#   file_bench_setup BUILD [--rounds N]   sets build, rounds, work and rom
file_bench_setup() {
  build=${1:-build}
  shift || true
  rounds=3
  while [ $# -gt 0 ]; do
    case "$1" in
      --rounds) rounds=$2; shift 2 ;;
      *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
  done
  work=$(mktemp -d "$build/bench-files.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  rom=$work/big.nes
  head -c 1G /dev/urandom >"$rom"
}

# One run: "seconds kilobytes" of its wall time and peak resident memory; its output in $work/out.
measure() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" && cat "$work/time"; }

# Runs each named array's command once to warm up, then N rounds of all of them in turn, each
# round's figures appended to $work/<name>.
#   interleave N NAME...
interleave() {
  local rounds=$1 name
  shift
  for name in "$@"; do
    local -n command=$name
    measure "${command[@]}" >/dev/null
    : >"$work/$name"
  done
  for _ in $(seq "$rounds"); do
    for name in "$@"; do
      local -n command=$name
      measure "${command[@]}" >>"$work/$name"
    done
  done
}

# The median of one column (1: seconds, 2: kilobytes) of a named run's figures.
median() { sort -n -k"$2" "$work/$1" | awk -v k="$2" '{v[NR] = $k} END {print v[int((NR + 1) / 2)]}'; }

# A row of the table: label, then the medians of the named run.
row() { awk -v l="$1" -v t="$(median "$2" 1)" -v m="$(median "$2" 2)" \
  'BEGIN { printf "  %-52s %6.2f s %7.1f MB\n", l, t, m / 1024 }'; }
