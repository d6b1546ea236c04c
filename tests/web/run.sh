#!/bin/sh
# The web version's tests in a real browser: builds the web version when it is
# missing or out of date (emcmake cmake -S . -B build-web, then cmake --build),
# installs playwright-core and axe-core from tests/web/package-lock.json when
# they are not there, and runs tests/web/*.test.js against the system's chromium.
#
# Needs the Debian packages emscripten, node-acorn, chromium, nodejs and npm
# (and what the native build needs). No browser is downloaded.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KV_WEB_BUILD:-$root/build-web}
jobs=${KV_JOBS:-6}

if ! command -v emcmake >/dev/null 2>&1; then
    echo "tests/web/run.sh: emcmake not found (Debian: apt-get install emscripten node-acorn)" >&2
    exit 2
fi
if ! command -v chromium >/dev/null 2>&1 && ! command -v chromium-browser >/dev/null 2>&1; then
    echo "tests/web/run.sh: chromium not found (Debian: apt-get install chromium)" >&2
    exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$build"
fi
cmake --build "$build" -j"$jobs"

cd "$root/tests/web"
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/axe-core ]; then
    npm ci --no-audit --no-fund
fi
KV_WEB_DIR="$build/web" KV_NATIVE_PLAYER="$build/native/kvplay" exec node --test --test-concurrency=1 ./*.test.js
