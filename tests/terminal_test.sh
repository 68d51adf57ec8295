#!/usr/bin/env bash
# Runs sizeconv in a real terminal: a tmux pane of 80x24 on a private server.
# After a conversion the screen, scroll-back included, must hold exactly the
# sentence, an empty line and the next greeting and menu; 9 must then end the
# run with status 0.
#
# With --trace the same session runs under strace, once in the terminal and
# once with output to a pipe, and the program must start no other process.
#
# The words before PROGRAM, if any, are an emulator to run it with (such as
# env WINEPREFIX=... wine64).
#
# usage: terminal_test.sh [--trace] [EMULATOR...] PROGRAM
set -euo pipefail

trace=false
if [[ ${1-} == --trace ]]; then
    trace=true
    shift
fi
program=$(realpath "${@: -1}")
emulator=("${@:1:$#-1}")

work=$(mktemp -d)
tmux() { command tmux -S "$work/tmux.sock" -f /dev/null "$@"; }
cleanup() {
    tmux kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

run=("${emulator[@]}" "$program")
if $trace; then
    run=(strace -f -q -o "$work/terminal.trace" -e trace=process "$program")
    # A sanitized build's leak checker cannot run under ptrace.
    export ASAN_OPTIONS=detect_leaks=0
fi

# Everything the pane has shown, scroll-back included, trailing blank lines cut.
screen() { tmux capture-pane -p -S - -E - 2>/dev/null | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# Waits until the pane shows exactly $1; gives up after 20 seconds.
wait_for_screen() {
    local deadline=$((SECONDS + 20))
    until [[ $(screen) == "$1" ]]; do
        if ((SECONDS >= deadline)); then
            echo "the terminal never showed the expected screen; expected:"
            printf '%s\n' "$1"
            echo "shown:"
            screen
            exit 1
        fi
        sleep 0.05
    done
}

# Waits until the program has ended and prints its exit status. The status
# comes from a file the pane's shell writes once the program has ended: tmux
# at times never notices the end of a pane's process.
wait_for_end() {
    local deadline=$((SECONDS + 20))
    until [[ -e $work/status ]]; do
        if ((SECONDS >= deadline)); then
            echo "the program did not end; shown:" >&2
            screen >&2
            exit 1
        fi
        sleep 0.05
    done
    cat "$work/status"
}

menu='Hello World! I help with file size conversions.


1 -> to run a bit to byte conversion
2 -> to run a byte to bit conversion
3 -> to run a byte to kilobyte conversion
4 -> to run a kilobyte to byte conversion
5 -> to run a kilobyte to megabyte conversion
6 -> to run a megabyte to kilobyte conversion
7 -> to run a byte to megabyte conversion
8 -> to run a megabyte to byte conversion
9 -> to exit

Press a number:'

# shellcheck disable=SC2016
tmux new-session -d -x 80 -y 24 -s test \
    sh -c '"$@"; echo "$?" >"$0.new" && mv "$0.new" "$0"' "$work/status" "${run[@]}"
wait_for_screen "$menu"
tmux send-keys -t test 3 Enter
wait_for_screen "$menu 3

Enter number of bytes to convert:"
tmux send-keys -t test 5000 Enter
wait_for_screen "5000 bytes is 4.88281 kilobytes.

$menu"
tmux send-keys -t test 9 Enter
status=$(wait_for_end)
if [[ $status != 0 ]]; then
    echo "exit status $status after 9, expected 0"
    exit 1
fi

if $trace; then
    printf '3\n5000\n9\n' | strace -f -q -o "$work/pipe.trace" -e trace=process "$program" >/dev/null
    for log in "$work/terminal.trace" "$work/pipe.trace"; do
        # The one execve is the program's own start; anything else is a child.
        others=$(grep -Ev '^[0-9]+ +(execve\("'"$program"'"|exit_group\(|\+\+\+ exited with)' "$log" || true)
        if [[ -n $others ]]; then
            echo "the program started or tried to start another process ($(basename "$log")):"
            cat "$log"
            exit 1
        fi
        if ! grep -q "execve(\"$program\"" "$log"; then
            echo "the trace did not see the program start:"
            cat "$log"
            exit 1
        fi
    done
fi
# ---- A refused quantity ------------------------------------------------------
# A second session, on a new server: conversion 8 refuses 1e303 megabytes,
# whose bytes would be out of range. The refusal clears nothing: the screen
# keeps the menu, the prompt and the value typed, with the message below
# them, and the run ends with status 1. (Not under strace: the trace above
# is of the first session.) The pane's shell stays on after the program, so
# that its last screen can be read.
if ! $trace; then
    tmux kill-server 2>/dev/null || true
    rm -f "$work/status"
    # shellcheck disable=SC2016
    tmux new-session -d -x 80 -y 24 -s refusal \
        sh -c '"$@"; echo "$?" >"$0.new" && mv "$0.new" "$0"; exec sleep 600' "$work/status" "${run[@]}"
    wait_for_screen "$menu"
    tmux send-keys -t refusal 8 Enter
    wait_for_screen "$menu 8

Enter number of megabytes to convert:"
    tmux send-keys -t refusal 1e303 Enter
    status=$(wait_for_end)
    refusal="sizeconv: '1e303' megabytes is out of range: its bytes would be farther from zero than 1.79769e+308, the largest number this program writes"
    # The terminal wraps the message at its 80 columns.
    wait_for_screen "$menu 8

Enter number of megabytes to convert: 1e303
$(fold -w 80 <<<"$refusal")"
    if [[ $status != 1 ]]; then
        echo "exit status $status after a refused quantity, expected 1"
        exit 1
    fi
fi
# ---- end of the refused quantity --------------------------------------------

echo "terminal session as expected"
