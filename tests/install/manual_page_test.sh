#!/usr/bin/env bash
# The manual page renders without a warning and names every option the
# player's --help lists.
#   manual_page_test.sh PAGE PLAYER
set -uo pipefail
page=$1 player=$2
command -v man >/dev/null || { echo "no man: skipped"; exit 77; }
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"${TMPDIR:-/tmp}/kvman.$$")
warnings=$(cat "${TMPDIR:-/tmp}/kvman.$$"); rm -f "${TMPDIR:-/tmp}/kvman.$$"
failures=0
[ -z "$warnings" ] || { echo "FAIL: man warns: $warnings"; failures=1; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
  grep -q "^$section" <<<"$text" || { echo "FAIL: no section $section"; failures=1; }
done
# Every long option of --help, as the page shows it (man renders - as ‐ or -).
normal=$(sed 's/‐/-/g' <<<"$text")
for option in $("$player" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$normal" || { echo "FAIL: the page does not mention $option"; failures=1; }
done
[ $failures -eq 0 ] && echo "the manual page renders and covers every option"
[ $failures -eq 0 ]
