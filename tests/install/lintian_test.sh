#!/usr/bin/env bash
# The Debian package as Debian's own checker sees it: cpack -G DEB into a
# scratch folder, then lintian; any error or warning fails the test.
#   lintian_test.sh BUILD
# Skipped (status 77), saying why, where lintian or the packaging tools are
# missing (Debian: lintian, dpkg-dev; ./setup install tests brings them).
set -uo pipefail
build=$1
for program in lintian cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed (Debian: ./setup install tests)"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvlintian-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
deb=$(ls "$scratch"/package/kvplay_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$scratch/cpack.log"; echo "FAIL: no .deb made"; exit 1; }
# lintian's own status says only whether it ran; what it found is in its lines.
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1
status=$?
grep -v '^running with root privileges is not recommended!$' "$scratch/lintian.log"
if [ $status -gt 2 ]; then
  echo "FAIL: lintian did not run (status $status)"
  exit 1
fi
if grep -q '^[EW]: ' "$scratch/lintian.log"; then
  echo "FAIL: lintian found errors or warnings in $(basename "$deb")"
  exit 1
fi
echo "lintian finds no error and no warning in $(basename "$deb")"
