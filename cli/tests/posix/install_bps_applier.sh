#!/usr/bin/env bash
# Installs the npm package bps, a BPS patcher written apart from this program, into a folder of
# the build for the tests that apply patches with it. Never fails: where it cannot be installed
# (no node, or no registry to reach: a network with the Debian archive alone, say), the reason
# is left in FOLDER/unavailable and those tests report themselves skipped with it.
#   install_bps_applier.sh FOLDER VERSION NODE NPM
set -uo pipefail
folder=$1 version=$2 node=$3 npm=$4

unavailable() {
  echo "$1" >"$folder/unavailable"
  echo "the npm package bps is not installed: $1"
  exit 0
}

mkdir -p "$folder"
rm -f "$folder/unavailable"
[ -x "$node" ] || unavailable "node was not found (make test installs Debian's nodejs)"
package=$folder/node_modules/bps/package.json
installed=$("$node" -p "require('$package').version" 2>/dev/null)
if [ "$installed" = "$version" ]; then
  echo "bps $version is installed in $folder"
  exit 0
fi
[ -x "$npm" ] || unavailable "npm was not found (make test installs Debian's npm)"
# A registry out of reach fails in seconds, not after npm's minutes of retries. npm's cache and
# logs go into the folder too, not into ~/.npm.
if ! log=$(timeout 120 "$npm" install --prefix "$folder" --no-audit --no-fund --fetch-retries=1 \
             --fetch-timeout=20000 --cache "$folder/npm-cache" --logs-dir "$folder/npm-logs" \
             --update-notifier=false "bps@$version" 2>&1); then
  unavailable "npm could not install bps@$version: $(printf '%s\n' "$log" | grep -m1 -i err)"
fi
echo "bps $version installed in $folder"
