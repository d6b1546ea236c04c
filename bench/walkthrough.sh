#!/bin/sh
# Times whole runs of the player: the walkthrough of the entire course and a
# run that ends at the first menu, headless on the virtual clock, with the
# wall time, the CPU time and the peak memory of the player's process.
#
#   bench/walkthrough.sh [BUILD-DIR] [benchmark options...]
#
# Builds the player, the benchmark and (where the build has them) the course
# data in BUILD-DIR (default: build), then runs bench/walkthrough_bench. The
# built course is played when it is there, the end-to-end fixture otherwise.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build"}
[ $# -gt 0 ] && shift

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets="kvplay walkthrough_bench"
for data in kv_course_frames kv_course_pictures; do
    if cmake --build "$build_dir" --target help | grep -q "^\.\.\. $data\$"; then
        targets="$targets $data"
    fi
done
# shellcheck disable=SC2086 # the targets are words
cmake --build "$build_dir" --target $targets -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
exec "$build_dir/bench/walkthrough_bench" --benchmark_counters_tabular=true "$@"
