#!/bin/bash
# What the class report costs: kvplay --report over 250, 500 and 1,000 journals
# of whole timed tests (six sections, each worked to its end or until its
# time ran out, about 1,450 keys and 2 h 40 min on the virtual clock a
# journal), on every core and, for a part of them, in one process. Prints the
# wall time, the time a journal, and the peak memory of the largest process
# (GNU time's maximum resident set size: the report itself, or one replay).
#
#   bench/report_bench.sh [BUILD-DIR]     (default: build-release, configured
#                                          and built as Release when needed)
#
# KV_REPORT_DISTINCT sets how many different journals are played (default 20;
# the rest are copies, each replayed on its own like any other).
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-release"}
distinct=${KV_REPORT_DISTINCT:-20}

if [ ! -x "$build_dir/kvplay" ] || [ ! -f "$build_dir/KV12/KV12.CFG" ]; then
    [ -f "$build_dir/CMakeCache.txt" ] || cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" --target kvplay kv_course_frames kv_course_pictures -j"$(nproc)" >/dev/null
fi
player=$build_dir/kvplay
base=$build_dir/KV12/KV12
work=$(mktemp -d "${TMPDIR:-/tmp}/kvreport-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data

# The key of each section, read from the course's own frames.
frame() {
    local offset
    offset=$(dd if="$base.IND" bs=9 skip="$1" count=1 2>/dev/null | cut -c1-7 | tr -d " ")
    tail -c +$((10#$offset + 1)) "$base.FRM" | tr '\032' '\n' | head -n 1 | tr -d '\r '
}
keys=""
for f in 240 695 290 530 770 580; do keys="$keys $(frame "$f")"; done

# One student's test: answers right with a chance that falls through each
# section, a few left out near the end, and hesitations (a letter typed and
# rubbed out) that grow with the question's place.
student() {
    printf '2\r'
    local section=0
    for key in $keys; do
        section=$((section + 1))
        awk -v key="$key" -v seed="$1$section" 'BEGIN {
            srand(seed); n = length(key)
            for (q = 1; q <= n; q++) {
                hard = q / n
                if (hard > 0.7 && rand() < 0.06) { printf "\r"; continue }
                letter = substr(key, q, 1)
                if (rand() > 0.8 - 0.4 * hard) letter = substr("ABCDE", int(rand() * 5) + 1, 1)
                pairs = int(-log(1 - rand()) * (1.5 + 4 * hard)); if (pairs > 14) pairs = 14
                for (p = 0; p < pairs; p++) printf "X\b"
                printf "%s\r", letter
            }
        }'
        printf '\000>'
    done
    printf '1\r\r\r\r\r\r\r\r2\r\r\r\r0\r0\r'
}

mkdir -p "$work/made" "$work/class"
for s in $(seq 1 "$distinct"); do
    student "$s" >"$work/keys"
    "$player" --host=headless --clock=virtual --key-seconds=6.5 --journal="$work/made/$s.journal" "$base" \
        <"$work/keys" >/dev/null 2>&1 || true
done
for i in $(seq 1 1000); do cp "$work/made/$(((i - 1) % distinct + 1)).journal" "$work/class/$i.journal"; done
bytes=$(cat "$work"/made/*.journal | wc -c)
echo "journals: $distinct different, $((bytes / distinct)) bytes each on average, copied to 1,000"
echo "machine:  $(nproc) logical processors, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo

# report COUNT JOBS: one line of the table.
report() {
    local count=$1 jobs=$2 files=() i
    for i in $(seq 1 "$count"); do files+=("$work/class/$i.journal"); done
    rm -rf "$work/out"
    /usr/bin/time -f '%e %M' -o "$work/time" "$player" --report="$work/out" --jobs="$jobs" "${files[@]}" "$base" \
        >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
    read -r seconds kib <"$work/time"
    awk -v n="$count" -v j="$jobs" -v s="$seconds" -v k="$kib" -v h="$(wc -c <"$work/out/index.html")" \
        'BEGIN { printf "| %5d | %3d | %6.2f s | %6.2f ms | %6.1f MiB | %6.1f MiB |\n", n, j, s, s * 1000 / n, k / 1024, h / 1048576 }'
}
echo "| journals | jobs | wall time | a journal | peak memory | index.html |"
echo "|---:|---:|---:|---:|---:|---:|"
cores=$(nproc)
report 250 "$cores"
report 500 "$cores"
report 1000 "$cores"
report 50 1
