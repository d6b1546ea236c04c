#!/bin/sh
# What the walkthrough costs beyond start-up, counted three ways: the CPU time
# (perf stat's task-clock, median of N runs), the instructions (valgrind's
# callgrind) and the system calls (strace -c -f), each for the walkthrough and
# for a run that only starts and ends at the first menu, and the difference.
#
#   bench/floor.sh [BUILD-DIR] [N]     (default: build-release, 21)
#
# BUILD-DIR needs kvplay, the course data (KV12/) and bench/walkthrough_keys
# (the Release preset builds them all). KV_PLAYER names another player to
# measure on the same course and keys, to set two side by side. A tool that is
# not installed is skipped with a line that says so.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-release"}
runs=${2:-21}
player=${KV_PLAYER:-"$build_dir/kvplay"}
course="$build_dir/KV12/KV12"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/bench/walkthrough_keys" walkthrough >"$work/walkthrough.keys"
"$build_dir/bench/walkthrough_keys" first-menu >"$work/first-menu.keys"

# play KEYS [COMMAND...]: the player under COMMAND, headless on the virtual
# clock, its journal and printer file in the work folder; both runs end at the
# main menu's exit, status 1.
play() {
    keys=$1
    shift
    status=0
    XDG_DATA_HOME="$work" "$@" "$player" --host=headless --clock=virtual --printer="$work/printer.txt" "$course" \
        <"$work/$keys.keys" >/dev/null || status=$?
    [ "$status" = 1 ] || { echo "bench/floor.sh: the $keys run ended with status $status" >&2; exit 1; }
}

# report WHAT WALKTHROUGH FIRST-MENU
report() { printf '%-34s %12s %12s %12s\n' "$1" "$2" "$3" "$4"; }
report "" "walkthrough" "first menu" "difference"

if command -v perf >/dev/null; then
    median() {
        for _ in $(seq "$runs"); do
            play "$1" perf stat -x, -e task-clock -o "$work/stat.txt"
            awk -F, '/task-clock/ { print $1 }' "$work/stat.txt"
        done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    }
    walk=$(median walkthrough) first=$(median first-menu)
    report "CPU, ms (task-clock, median of $runs)" "$walk" "$first" "$(echo "$walk $first" | awk '{ printf "%.2f", $1 - $2 }')"
else
    echo "(perf is not installed: no CPU time)"
fi

if command -v valgrind >/dev/null; then
    instructions() {
        play "$1" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" 2>"$work/callgrind.txt"
        sed -n 's/.*refs: *//p' "$work/callgrind.txt" | tr -d ,
    }
    walk=$(instructions walkthrough) first=$(instructions first-menu)
    report "instructions (callgrind)" "$walk" "$first" "$((walk - first))"
else
    echo "(valgrind is not installed: no instruction counts)"
fi

if command -v strace >/dev/null; then
    calls() {
        play "$1" strace -c -f -o "$work/strace.txt"
        awk '$NF == "total" { print $4 }' "$work/strace.txt"
    }
    walk=$(calls walkthrough) first=$(calls first-menu)
    report "system calls (strace -c -f)" "$walk" "$first" "$((walk - first))"
else
    echo "(strace is not installed: no system calls)"
fi
