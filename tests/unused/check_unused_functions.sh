#!/usr/bin/env bash
# Fails on a function that nothing in the tree calls, naming each one (cppcheck's unusedFunction
# over every system's and toolkit's sources at once, the build folders left out).
#   check_unused_functions.sh CPPCHECK ROOT [LEFT_OUT_FOLDER...]
set -euo pipefail

cppcheck=$1
root=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

left_out=()
for folder in "$root"/build* "$@"; do
  [ -d "$folder" ] && left_out+=(-i "$folder")
done

# --library=googletest reads a test's body as a function, which the suppressions then pass.
"$cppcheck" --enable=unusedFunction --quiet --error-exitcode=1 --library=googletest \
  --library="$here/emscripten.cfg" \
  --suppress-xml="$here/suppressions.xml" --template='{file}:{line}: {message}' \
  -I "$root" "${left_out[@]}" "$root"
