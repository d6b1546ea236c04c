#!/bin/sh
# Counts the bytes the terminal host sends over the course walkthrough, in a
# tmux pane of 80 x 25, once as it runs (only what changed is sent) and once
# with --redraw=full (the whole screen painted at every change), and prints
# both with their ratio.
#
#   bench/terminal_bytes.sh BUILD-DIR
#
# BUILD-DIR holds kvplay, bench/walkthrough_keys and the built course. Keys go
# in one at a time, each when the pane has gone quiet, because the course
# throws away keys typed ahead of its questions. The clock is virtual, so the
# timed sections never run out. Takes a few minutes.
set -eu
build_dir=${1:?usage: terminal_bytes.sh BUILD-DIR}
build_dir=$(cd "$build_dir" && pwd)
player=$build_dir/kvplay
course=$build_dir/KV12/KV12
command -v tmux >/dev/null || { echo "terminal_bytes: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kvbytes-XXXXXX")
socket=kvbytes-$$
tmux_() { env -u TMUX TMUX_TMPDIR="$work" tmux -f /dev/null -L "$socket" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM

"$build_dir/bench/walkthrough_keys" >"$work/keys.bin"
# One key a line: E for ENTER, F<n> for an extended function key (0 then its
# scan code, 59 for F1), the character itself otherwise.
od -An -v -tu1 "$work/keys.bin" | tr -s ' ' '\n' | sed '/^$/d' | awk '
    pending { printf "F%d\n", $1 - 58; pending = 0; next }
    $1 == 0 { pending = 1; next }
    $1 == 13 { print "E"; next }
    { printf "C%c\n", $1 }' >"$work/keys.txt"
key_count=$(wc -l <"$work/keys.txt")

size_of() { wc -c <"$1" 2>/dev/null || echo 0; }

# Waits until the captured output has not grown for a while.
wait_quiet() {
    last=-1 still=0
    while [ "$still" -lt 4 ]; do
        now=$(size_of "$1")
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 last=$now; fi
        sleep 0.01
    done
}

# Plays the walkthrough in a fresh pane with the given options; prints the
# bytes sent, or fails when the run did not end as the walkthrough does.
play() {
    out=$work/out-$1.bin status=$work/status-$1 go=$work/go-$1
    rm -f "$out" "$status" "$go"
    terminal=screen-256color
    infocmp tmux-256color >/dev/null 2>&1 && terminal=tmux-256color
    tmux_ new-session -d -s kv -x 80 -y 25 \
        "while [ ! -e '$go' ]; do sleep 0.01; done; '$player' --host=terminal --clock=virtual --no-journal --printer=/dev/null $2 '$course'; echo \$? >'$status'; sleep 60"
    tmux_ set-option -t kv default-terminal "$terminal" >/dev/null
    tmux_ pipe-pane -t kv -o "cat >>'$out'"
    touch "$go"
    wait_quiet "$out"
    while IFS= read -r key; do
        case $key in
            E) tmux_ send-keys -t kv Enter ;;
            F*) tmux_ send-keys -t kv "$key" ;;
            C*) tmux_ send-keys -t kv -l -- "${key#C}" ;;
        esac
        wait_quiet "$out"
        [ -e "$status" ] && break
    done <"$work/keys.txt"
    for _ in 1 2 3 4 5 6 7 8 9 10; do [ -e "$status" ] && break; sleep 0.2; done
    tmux_ kill-server 2>/dev/null || true
    if [ "$(cat "$status" 2>/dev/null)" != 1 ]; then
        echo "terminal_bytes: the $1 run did not end at the main menu (status $(cat "$status" 2>/dev/null || echo none))" >&2
        return 1
    fi
    size_of "$out"
}

changes=$(play changes "")
full=$(play full --redraw=full)
echo "Terminal host over the walkthrough ($key_count keys, tmux 80 x 25)"
awk -v c="$changes" -v f="$full" -v k="$key_count" 'BEGIN {
    printf "  %-44s %12d bytes %9.1f bytes a key\n", "only what changed (as it runs)", c, c / k
    printf "  %-44s %12d bytes %9.1f bytes a key\n", "the whole screen painted at every change", f, f / k
    printf "  the full redraw sends %.1f times as much\n", f / c
}'
