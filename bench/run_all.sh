#!/usr/bin/env bash
# Every benchmark of `make bench` in turn, each to its end whatever the others gave; then a line
# naming those that missed their bound, and exit 1 if any did.
#   run_all.sh LINUX_BUILD WINDOWS_BUILD WEB_BUILD
set -uo pipefail
cd "$(dirname "$0")/.."
linux=$1 windows=$2 web=$3
missed=()
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" || missed+=("$name")
}
run "start-up, Linux" bench/run.sh "$linux" --pairs 20 --warmup 3 --bound 1.05
run "BPS patch of 1 GiB" bench/run_bps.sh "$linux" --rounds 5
run "info of 1 GiB" bench/run_info.sh "$linux" --rounds 5
run "start-up, Windows" bench/run_windows.sh "$linux" "$windows" --pairs 30 --warmup 3 --bound 1.05
run "the page's first visit" node bench/html/first_paint.mjs "$web/page" "$web" --pairs 40 --warmup 3
if [ ${#missed[@]} -gt 0 ]; then
  printf 'bounds missed: %s\n' "$(IFS=';'; echo "${missed[*]}" | sed 's/;/; /g')"
  exit 1
fi
echo "every bound kept"
