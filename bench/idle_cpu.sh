#!/bin/bash
# What waiting costs: starts each host at each kind of wait the course has and
# reads the player's CPU time (all its threads, utime + stime of
# /proc/PID/stat, in clock ticks) while it waits, with nothing typed:
#
#   - the main menu, a text screen with the cursor blinking at its prompt;
#   - Section I's answer sheet, a graphics screen (no cursor);
#   - a pause: the course's delay, the one-second WAIT's routine, held for
#     10 s with a copy of the course whose settings turn on the demonstration
#     mode with its longest delay (9.99 s before every input), measured inside
#     that delay for 8 s;
#   - a review explanation in text (Section I, question 1)
#     and one in the 320 x 200 mode (Section III, question 1).
#
# The window host runs on a virtual X display (Xvfb) with the environment's
# sound driver choice (none on a machine without a sound card), the terminal
# host in a tmux pane of 80 x 25, the headless host on a pipe that stays open.
#
#   bench/idle_cpu.sh [BUILD-DIR]      (default: build-release, configured and
#                                       built as Release when needed)
#
# KV_IDLE_SECONDS sets the measured time at each wait (default 10);
# KV_IDLE_HOSTS the hosts, of "headless terminal window" (default all three).
# Prints one Markdown table. Needs Xvfb and xdotool for the window, tmux for
# the terminal; a host whose tools are missing is left out, with a note.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-release"}
seconds=${KV_IDLE_SECONDS:-10}
hosts=${KV_IDLE_HOSTS:-"headless terminal window"}
pause_seconds=8          # inside the 9.99 s delay, after the 1 s of the heading's WAIT
settle_seconds=3         # after the last key: the course's pauses are over
key_gap=1.5              # between keys: longer than the course's one-second pauses
ticks_per_second=$(getconf CLK_TCK)

if [ ! -x "$build_dir/kvplay" ] || [ ! -f "$build_dir/KV12/KV12.CFG" ]; then
    [ -f "$build_dir/CMakeCache.txt" ] || cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" --target kvplay kv_course_frames kv_course_pictures -j"$(nproc)" >/dev/null
fi
if cmake --build "$build_dir" --target help 2>/dev/null | grep -q '^\.\.\. kvplay-window$'; then
    cmake --build "$build_dir" --target kvplay-window >/dev/null
fi
player=$build_dir/kvplay

work=$(mktemp -d "${TMPDIR:-/tmp}/kvidle-XXXXXX")
# The players keep their journals (and so wake once a second while they wait,
# to note the time) in a data folder of the benchmark's own.
export XDG_DATA_HOME=$work/data
xvfb_pid=
tmux_socket=kvidle-$$
cleanup() {
    tmux -L "$tmux_socket" kill-server 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The course as built, and the copy that pauses before every input: settings
# bytes 10-12 the demonstration delay in hundredths, byte 20 the key mode.
mkdir "$work/course" "$work/pause"
cp "$build_dir"/KV12/KV12.* "$build_dir"/KV12/*.PIC "$build_dir"/KV12/*.CMP "$work/course/"
cp "$work"/course/* "$work/pause/"
printf '999' | dd of="$work/pause/KV12.CFG" bs=1 seek=10 conv=notrunc 2>/dev/null
printf 'D' | dd of="$work/pause/KV12.CFG" bs=1 seek=20 conv=notrunc 2>/dev/null

# name|course|start of the measurement after the last key (s)|keys
waits=(
    "main menu (text, cursor blinking)|course|$settle_seconds|"
    "answer sheet (graphics)|course|$settle_seconds|2 Enter"
    "pause (the course's delay)|pause|1.5|"
    "explanation, text|course|$settle_seconds|2 Enter F4 F4 F4 F4 F4 F4 3 Enter 1 Enter"
    "explanation with figure (320 x 200 graphics)|course|$settle_seconds|2 Enter F4 F4 F4 F4 F4 F4 3 Enter 3 Enter"
)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The same in nanoseconds, from the scheduler's own count for each thread: the
# ticks are a hundredth of a second, coarse beside the aim of half a percent.
cpu_nanoseconds() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'; }
threads() { ls "/proc/$1/task" | wc -l; }

# measure PID WAIT-NAME HOST: one row of the table.
measure() {
    local pid=$1 name=$2 host=$3 span=$seconds
    [ "$name" = "pause (the course's delay)" ] && span=$pause_seconds
    if ! kill -0 "$pid" 2>/dev/null; then
        printf '| %s | %s | (the player ended before the wait) | | | | |\n' "$host" "$name"
        return
    fi
    local before after before_ns after_ns
    before=$(cpu_ticks "$pid")
    before_ns=$(cpu_nanoseconds "$pid")
    sleep "$span"
    after=$(cpu_ticks "$pid")
    after_ns=$(cpu_nanoseconds "$pid")
    local ticks=$((after - before))
    printf '| %s | %s | %s | %d | %s %% | %s ms | %s |\n' "$host" "$name" "$span" "$ticks" \
        "$(awk -v t="$ticks" -v s="$span" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", 100 * t / hz / s }')" \
        "$(awk -v a="$before_ns" -v b="$after_ns" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')" \
        "$(threads "$pid")"
    if [ -n "$shots" ]; then snapshot "$pid" "$host" "$name"; fi
}

# KV_IDLE_SHOTS=DIR keeps what each wait showed: the window as a PNG, the
# terminal as text.
shots=${KV_IDLE_SHOTS:-}
snapshot() {
    local file
    file=$shots/$2-$(echo "$3" | tr -c 'a-z0-9\n' '-' | tr -s '-' | sed 's/-$//')
    case $2 in
        window) DISPLAY=$display import -window "$window" "$file.png" 2>/dev/null || true ;;
        terminal) tmux -L "$tmux_socket" capture-pane -p >"$file.txt" ;;
    esac
}

headless_keys() {
    local key
    for key in "$@"; do
        case $key in
            Enter) printf '\r' ;;
            F4) printf '\000\076' ;;
            *) printf '%s' "$key" ;;
        esac
    done
}

run_headless() {
    local name=$1 course=$2 start=$3 keys=$4
    local fifo=$work/keys.fifo
    rm -f "$fifo"
    mkfifo "$fifo"
    "$player" --host=headless --printer="$work/print.txt" "$work/$course/KV12" <"$fifo" >/dev/null 2>&1 &
    local pid=$!
    exec 3>"$fifo"
    # shellcheck disable=SC2086 # the keys are words
    headless_keys $keys >&3
    # The keys are all there at once; the course's pauses between them are not.
    local key
    for key in $keys; do sleep "$key_gap"; done
    sleep "$start"
    measure "$pid" "$name" headless
    exec 3>&-
    wait "$pid" 2>/dev/null || true
}

run_terminal() {
    local name=$1 course=$2 start=$3 keys=$4
    tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 \
        "exec '$player' --host=terminal --printer='$work/print.txt' '$work/$course/KV12'"
    local pid
    pid=$(tmux -L "$tmux_socket" display-message -p '#{pane_pid}')
    sleep 0.5
    local key
    for key in $keys; do
        tmux -L "$tmux_socket" send-keys "$key"
        sleep "$key_gap"
    done
    sleep "$start"
    measure "$pid" "$name" terminal
    tmux -L "$tmux_socket" kill-server 2>/dev/null || true
    sleep 0.2
}

start_display() {
    local fd_file=$work/display
    Xvfb -displayfd 3 -screen 0 1400x1050x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    local tries=0
    while [ ! -s "$fd_file" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ -s "$fd_file" ] || return 1
    display=:$(head -n 1 "$fd_file")
}

run_window() {
    local name=$1 course=$2 start=$3 keys=$4
    DISPLAY=$display "$player" --host=window --printer="$work/print.txt" "$work/$course/KV12" \
        </dev/null >/dev/null 2>&1 &
    local pid=$!
    window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^kvplay - KV12$' | head -n 1)
    local key
    for key in $keys; do
        [ "$key" = Enter ] && key=Return
        DISPLAY=$display xdotool windowfocus --sync "$window" key "$key"
        sleep "$key_gap"
    done
    sleep "$start"
    measure "$pid" "$name" window
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

[ -n "$shots" ] && mkdir -p "$shots"
echo "| Host | Wait | Seconds | Ticks | CPU (% of a core) | CPU time | Threads |"
echo "|---|---|---|---|---|---|---|"
for host in $hosts; do
    case $host in
        terminal) command -v tmux >/dev/null || { echo "| terminal | (tmux is missing) | | | | |"; continue; } ;;
        window)
            if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
                echo "| window | (Xvfb and xdotool are needed) | | | | |"
                continue
            fi
            [ -x "$build_dir/kvplay-window.so" ] || { echo "| window | (the window module was not built) | | | | |"; continue; }
            start_display || { echo "| window | (Xvfb did not start) | | | | |"; continue; }
            ;;
    esac
    for entry in "${waits[@]}"; do
        IFS='|' read -r name course start keys <<<"$entry"
        "run_$host" "$name" "$course" "$start" "$keys"
    done
done
echo
echo "Clock ticks of $((1000 / ticks_per_second)) ms; CPU is the ticks over the seconds measured; CPU time the"
echo "scheduler's nanoseconds of all threads over the same seconds."
