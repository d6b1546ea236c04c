#!/usr/bin/env bash
# The set-up script: on a system that is not Debian-like it lists the
# packages by role instead of failing half way; the lists are the ones
# .ci/run uses; an unknown role or command is refused.
#   setup_test.sh SOURCE
set -uo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvsetup-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'ID=otheros\nID_LIKE="elsewhere"\n' >"$scratch/os-release"
KV_OS_RELEASE=$scratch/os-release "$source/setup" install compiler cmake png terminal window tests \
  >"$scratch/out" 2>"$scratch/err"
grep -q "not Debian or Ubuntu" "$scratch/err" || fail "no word of the other system: $(cat "$scratch/err")"
for role in compiler cmake png terminal window tests; do
  grep -q "^  $role: " "$scratch/err" || fail "the role $role is not listed"
done
for name in GoogleTest SDL2 ncursesw libpng CMake libgtest-dev libsdl2-dev; do
  grep -q "$name" "$scratch/err" || fail "$name is not named"
done

# The packages of playing hold no test library; those of the tests do.
"$source/setup" packages compiler cmake png terminal window >"$scratch/play"
grep -qx "libgtest-dev" "$scratch/play" && fail "playing installs GoogleTest"
grep -qx "libsdl2-dev" "$scratch/play" || fail "playing does not install SDL2"
"$source/setup" packages tests | grep -qx "libgtest-dev" || fail "the tests do not install GoogleTest"

"$source/setup" packages nosuchrole >/dev/null 2>&1 && fail "an unknown role was taken"
"$source/setup" nosuchcommand >/dev/null 2>&1 && fail "an unknown command was taken"
grep -q "setup test" "$source/.ci/run" || fail ".ci/run does not run ./setup test"

[ $failures -eq 0 ] && echo "the set-up script lists and refuses as it should"
[ $failures -eq 0 ]
