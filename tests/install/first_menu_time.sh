#!/usr/bin/env bash
# How long a new user waits: from a clean clone to the course's main menu on
# the screen, with the README's first command (./setup) and the packages
# already there. Runs ./setup in a tmux terminal of 80 x 25 (no display, so
# the terminal host plays) and watches for the menu.
#   tests/install/first_menu_time.sh [JOBS]...   (default: 6 2)
# Prints one line per number of build jobs: the seconds, clone excluded.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
command -v tmux >/dev/null || { echo "first_menu_time.sh needs tmux" >&2; exit 2; }
[ $# -gt 0 ] || set -- 6 2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvfirst-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for jobs in "$@"; do
  clone=$scratch/clone-$jobs
  git clone -q "$repo" "$clone"
  session=kvfirst-$$-$jobs
  start=$(date +%s.%N)
  tmux new-session -d -s "$session" -x 80 -y 25 \
    "cd '$clone' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='$scratch/data-$jobs' KV_JOBS=$jobs TERM=xterm-256color ./setup; sleep 30"
  until tmux capture-pane -p -t "$session" 2>/dev/null | grep -q "MAIN MENU"; do
    tmux has-session -t "$session" 2>/dev/null || { echo "./setup ended without the menu" >&2; exit 1; }
    sleep 0.05
  done
  end=$(date +%s.%N)
  tmux kill-session -t "$session"
  printf 'jobs=%s seconds=%.1f\n' "$jobs" "$(echo "$end - $start" | bc)"
  rm -rf "$clone"
done
