#!/bin/sh
# The web version's figures (docs/performance.md, "The web version"): builds
# the web version (build-web/) and the walkthrough's keys (a native build with
# the benchmarks, build/ unless KV_BENCH_BUILD says otherwise), keeps the
# native player's journal of the whole walkthrough, left unfinished at its last
# main menu, and measures the page in the system's chromium: bench/web_bench.js.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
web=${KV_WEB_BUILD:-$root/build-web}
native=${KV_BENCH_BUILD:-$root/build}
jobs=${KV_JOBS:-6}

[ -f "$web/CMakeCache.txt" ] || emcmake cmake -S "$root" -B "$web"
cmake --build "$web" -j"$jobs"
[ -f "$native/CMakeCache.txt" ] || cmake -S "$root" -B "$native"
cmake --build "$native" -j"$jobs" --target walkthrough_keys
[ -d "$root/tests/web/node_modules/playwright-core" ] || (cd "$root/tests/web" && npm ci --no-audit --no-fund)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without its last entry (the main menu's 0) the run stops at that menu when
# the keys run out: the journal is of an unfinished run, one to resume. The
# player that keeps it is the one whose course data the page serves.
"$native/bench/walkthrough_keys" walkthrough | head -c -2 |
    "$web/native/kvplay" --clock=virtual --journal="$work/walkthrough.journal" "$web/native/KV12/KV12" \
        >/dev/null 2>&1 || true
node "$root/bench/web_bench.js" "$web/web" "$work/walkthrough.journal"
