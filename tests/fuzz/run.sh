#!/usr/bin/env bash
# Runs every fuzz harness for the given seconds (default 10) from its seed
# corpus, in a clang build of its own: tests/fuzz/run.sh [SECONDS] [BUILD_DIR]
#
# Exits 1 when any harness fails (a crash, a time-out, running out of memory,
# or the fuzzer itself not running); the input that made it fail is kept as
# BUILD_DIR/crash-HARNESS-* and named. Inputs kept
# by an earlier run are removed first, so what is there afterwards is this
# run's. The working corpora are temporary and always removed.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF >/dev/null
jobs=${KV_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" -j"$jobs" --target fuzz_statements fuzz_frames fuzz_pictures fuzz_settings fuzz_keys fuzz_journal >/dev/null
# The key harness plays the built course.
harnesses="statements frames pictures settings keys journal"
if ! cmake --build "$build" -j"$jobs" >/dev/null 2>&1 || [ ! -f "$build/KV12/KV12.CFG" ]; then
  echo "the course data did not build: the keys harness is left out"
  harnesses="statements frames pictures settings journal"
fi
export KV_FUZZ_COURSE="$PWD/$build/KV12/KV12"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()
for harness in $harnesses; do
  rm -f "$build"/crash-"$harness"-*
  work="$scratch/$harness"
  mkdir -p "$work/corpus"
  cp tests/fuzz/corpus/"$harness"/* "$work/corpus/"
  echo "== $harness: $seconds s"
  status=0
  # The harness's own temporary files go into the scratch folder too.
  TMPDIR="$work" "$build/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -seed="${KV_FUZZ_SEED:-1}" \
    -max_len=20000 -timeout=20 -print_final_stats=1 -artifact_prefix="$build/crash-$harness-" \
    "$work/corpus" >"$work/log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|crash-|Done' "$work/log" || true
  kept=$(ls "$build"/crash-"$harness"-* 2>/dev/null || true)
  if [ "$status" -ne 0 ] || [ -n "$kept" ]; then
    echo "FAILED: $harness (exit status $status)${kept:+; the input is kept: $kept}"
    [ -n "$kept" ] || tail -n 20 "$work/log"
    failed+=("$harness")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz harnesses that failed: ${failed[*]}"
  exit 1
fi
echo "every harness ran clean"
