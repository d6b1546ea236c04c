#!/usr/bin/env bash
# Builds Release and reports every performance figure in one run: the machine,
# the microbenchmarks, whole runs of the course (the walkthrough against a run
# that only starts, and N walkthroughs at once), a million random keys, and the
# bytes the terminal host sends over the walkthrough.
#
#   bench/report.sh [BUILD-DIR]     (default: build-release)
#
# Set KV_REPORT_QUICK=1 for a short pass (fewer repetitions, no million keys,
# no terminal bytes) when only checking that the report still runs.
#
# A benchmark that crashes or fails is reported in its section and the report
# goes on; it then exits 1, naming every one that failed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-release"}
quick=${KV_REPORT_QUICK:-0}
jobs=$(nproc 2>/dev/null || echo 2)

section() { printf '\n== %s ==\n\n' "$1"; }

# Every player the report starts keeps its journal in a folder of the
# report's own, never in the user's.
XDG_DATA_HOME=$(mktemp -d "${TMPDIR:-/tmp}/kvreport-XXXXXX")
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

failed=()
# measure NAME COMMAND...: runs one measurement; a failure is said at once and
# remembered for the exit status.
measure() {
    local name=$1 status=0
    shift
    "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED: $name (exit status $status)"
        failed+=("$name")
    fi
}

section "Machine"
echo "date:     $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "kernel:   $(uname -srm)"
if [ -r /etc/os-release ]; then
    # shellcheck disable=SC1091 # the system's own file
    . /etc/os-release
    echo "system:   ${PRETTY_NAME:-unknown}"
fi
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
echo "cpu:      ${cpu:-unknown}, $jobs logical processors online"
memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo 2>/dev/null)
echo "memory:   ${memory:-unknown}"
echo "compiler: $(${CXX:-c++} --version 2>/dev/null | head -n 1)"
echo "load:     $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null) (1, 5, 15 minutes)"

section "Build (Release, $build_dir)"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON >/dev/null
available=$(cmake --build "$build_dir" --target help)
targets="kvplay walkthrough_keys whole_runs"
for target in kvplay-window kv_course_frames kv_course_pictures \
    engine_bench screen_bench primitives_bench pictures_bench render_bench walkthrough_bench journal_bench; do
    if echo "$available" | grep -q "^\.\.\. $target\$"; then targets="$targets $target"; fi
done
# shellcheck disable=SC2086 # the targets are words
cmake --build "$build_dir" --target $targets -j"$jobs" >/dev/null
echo "built: $targets"

bench=$build_dir/bench
repetitions=5
[ "$quick" = 1 ] && repetitions=1
# micro PROGRAM HEADING [OPTION]...
micro() {
    program=$1 heading=$2
    shift 2
    [ -x "$bench/$program" ] || { echo "($program was not built)"; return 0; }
    section "$heading"
    measure "$program" micro_table "$bench/$program" --benchmark_counters_tabular=true \
        --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 "$@"
}
# The table of a Google Benchmark program without its spread rows; the
# program's own exit status is kept (a row filter that keeps nothing is not a
# failure).
micro_table() {
    "$@" 2>&1 | sed -n '/^---/,$p' | { grep -v '_stddev\|_cv' || [ $? -eq 1 ]; }
}
micro engine_bench "Engine: tokens, lookup, COMPUT"
micro screen_bench "Screen: DISPLY and text"
micro primitives_bench "Graphics primitives: FILL, CLRFIL, lines"
micro pictures_bench "Pictures: decode and show"
micro render_bench "Rendering the screen: RGB, text, PNG"
micro journal_bench "The journal: a key with its sync, a clock reading, the walkthrough's replay"

section "Whole runs of the course (headless, virtual clock)"
whole_repetitions=15 parallel=1,16,64,256
[ "$quick" = 1 ] && whole_repetitions=3 parallel=1,16
measure whole_runs "$bench/whole_runs" --repetitions="$whole_repetitions" --parallel="$parallel"

if [ "$quick" != 1 ] && [ -x "$bench/walkthrough_bench" ]; then
    section "A million random keys (memory after 100,000 keys and after 1,000,000)"
    measure "walkthrough_bench (random keys)" micro_table "$bench/walkthrough_bench" \
        --benchmark_filter=RandomKeys --benchmark_counters_tabular=true
fi

if [ "$quick" != 1 ]; then
    section "The terminal host's bytes"
    if command -v tmux >/dev/null; then
        measure terminal_bytes "$source_dir/bench/terminal_bytes.sh" "$build_dir"
    else
        echo "(tmux is not installed)"
    fi
fi

if [ "$quick" != 1 ]; then
    section "Waiting: CPU of each host at each kind of wait"
    if command -v tmux >/dev/null && command -v Xvfb >/dev/null; then
        measure idle_cpu "$source_dir/bench/idle_cpu.sh" "$build_dir"
    else
        echo "(tmux and Xvfb are needed)"
    fi
fi

if [ "$quick" != 1 ]; then
    section "The class report: kvplay --report over 250, 500 and 1,000 journals"
    measure report_bench "$source_dir/bench/report_bench.sh" "$build_dir"
fi

if [ ${#failed[@]} -gt 0 ]; then
    printf '\n%s\n' "FAILED: ${failed[*]}"
    exit 1
fi
