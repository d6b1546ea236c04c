#!/usr/bin/env bash
# Runs every fuzz harness for the given seconds (default 10) from its seed
# corpus, in a clang build of its own: tests/fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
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
status=0
for harness in $harnesses; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/"$harness"/* "$work"/
  echo "== $harness: $seconds s"
  if ! "$build/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -seed="${KV_FUZZ_SEED:-1}" -max_len=20000 -timeout=20 \
        -print_final_stats=1 -artifact_prefix="$build/crash-$harness-" "$work" 2>&1 |
        grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|crash-|Done'; then
    :
  fi
  if ls "$build"/crash-"$harness"-* >/dev/null 2>&1; then status=1; fi
  rm -rf "$work"
done
exit $status
