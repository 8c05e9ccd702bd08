#!/usr/bin/env bash
# Fails, naming the files, when a C++ or Objective-C++ source differs from what .clang-format
# makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.mm')
clang-format --dry-run -Werror "${sources[@]}"
echo "format: ${#sources[@]} files as .clang-format makes them"
