#!/usr/bin/env bash
# The unused-function check on a small tree of its own: it names the helper nothing calls, and
# neither the called one nor a test's body.
#   check_unused_functions_test.sh CPPCHECK SCRATCH_FOLDER
set -euo pipefail

cppcheck=$1
tree=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$tree"
mkdir -p "$tree/lib" "$tree/lib/tests"
trap 'rm -rf "$tree"' EXIT
cat >"$tree/lib/lib.cpp" <<'SOURCE'
int calledHelper() { return 1; }
int forgottenHelper() { return 2; }
SOURCE
cat >"$tree/lib/tests/lib_test.cpp" <<'SOURCE'
#include <gtest/gtest.h>
int calledHelper();
TEST(Lib, CallsTheHelper) { EXPECT_EQ(calledHelper(), 1); }
SOURCE

status=0
output=$("$here/check_unused_functions.sh" "$cppcheck" "$tree" 2>&1) || status=$?
fail() { echo "$1; the check printed:"; echo "$output"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -q "lib/lib.cpp:2: The function 'forgottenHelper' is never used" <<<"$output" ||
  fail "forgottenHelper not named"
! grep -q "calledHelper\|CallsTheHelper" <<<"$output" || fail "a used function named"
