#!/usr/bin/env bash
# Installs a package from npm into a folder of the build for the tests that use it: the BPS
# patcher bps, written apart from this program, and playwright-core, which drives Chromium from
# outside the page. Never fails: where it cannot be installed (no node, or no registry to reach: a
# network with the Debian archive alone, say), the reason is left in FOLDER/unavailable and those
# tests report themselves skipped with it.
#   install_npm_package.sh FOLDER PACKAGE VERSION NODE NPM
set -uo pipefail
folder=$1 package=$2 version=$3 node=$4 npm=$5

unavailable() {
  echo "$1" >"$folder/unavailable"
  echo "the npm package $package is not installed: $1"
  exit 0
}

mkdir -p "$folder"
rm -f "$folder/unavailable"
[ -x "$node" ] || unavailable "node was not found (make test installs Debian's nodejs)"
installed=$("$node" -p "require('$folder/node_modules/$package/package.json').version" 2>/dev/null)
if [ "$installed" = "$version" ]; then
  echo "$package $version is installed in $folder"
  exit 0
fi
[ -x "$npm" ] || unavailable "npm was not found (make test installs Debian's npm)"
# A registry out of reach fails in seconds, not after npm's minutes of retries. npm's cache and
# logs go into the folder too, not into ~/.npm.
if ! log=$(timeout 120 "$npm" install --prefix "$folder" --no-audit --no-fund --fetch-retries=1 \
             --fetch-timeout=20000 --cache "$folder/npm-cache" --logs-dir "$folder/npm-logs" \
             --update-notifier=false "$package@$version" 2>&1); then
  unavailable "npm could not install $package@$version: $(printf '%s\n' "$log" | grep -m1 -i err)"
fi
echo "$package $version installed in $folder"
