#!/usr/bin/env bash
# Configure never fails for a missing optional part: with GoogleTest, Google
# Benchmark, libpng, ncursesw and SDL2 all hidden, and fuzzing asked for with
# a compiler that cannot do it, configure still succeeds and its summary says
# for each part that it is not built, and why.
#   configure_test.sh SOURCE
set -uo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvconfigure-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake -S "$source" -B "$scratch/build" -DCMAKE_CXX_COMPILER=g++ -DKV_FUZZ=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "configure failed"; }
summary=$(sed -n '/the parts of this build/,$p' "$scratch/log")
while IFS='|' read -r part why; do
  grep -q -- "-- *$part *not built: .*$why" <<<"$summary" || fail "the summary does not say: $part not built ($why)"
done <<'PARTS'
terminal host|ncursesw
window host|SDL2
PNG|libpng
tests|GoogleTest not found
benchmarks|Google Benchmark not found
fuzzing|needs clang
desktop entry|window host
PARTS
grep -q "play" "$scratch/build/Makefile" || fail "no play target without the optional parts"

# Configured for the play build (as ./setup does), the parts it leaves out are
# said to be configured, not built; the next configure is an ordinary one.
cmake -S "$source" -B "$scratch/play" -DKV_SUMMARY_FOR=play >"$scratch/play.log" 2>&1 ||
  { cat "$scratch/play.log"; fail "configure for the play build failed"; }
grep -q -- "-- *tests *\(not built\|configured, not built\): " "$scratch/play.log" ||
  fail "for the play build the summary does not say the tests are not built: $(grep -- '-- *tests' "$scratch/play.log")"
grep -q -- "-- *tests *built: " "$scratch/play.log" && fail "for the play build the summary says the tests are built"
grep -q -- "-- *terminal host *\(built\|not built\): " "$scratch/play.log" || fail "the play build's summary has no terminal host"
cmake -S "$source" -B "$scratch/play" >"$scratch/again.log" 2>&1 || fail "the second configure failed"
grep -q -- "configured, not built" "$scratch/again.log" && fail "the play build's summary stuck to the next configure"
[ $failures -eq 0 ] && { echo "$summary"; echo "configure goes on without every optional part"; }
[ $failures -eq 0 ]
