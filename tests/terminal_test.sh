#!/usr/bin/env bash
# Runs sizeconv in a real terminal: a tmux pane of 80x24 on a private server,
# where 100 lines were written before the program started. After a
# conversion the screen must hold exactly the sentence, at its top, an empty
# line and the next greeting and menu, and the scroll-back must still hold
# the 100 lines: the clear is not the program's licence to erase the user's
# earlier work. 9 must then end the run with status 0.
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

# shellcheck source=tests/tmux_session.sh
source "$(dirname "$0")/tmux_session.sh"

run=("${emulator[@]}" "$program")
if $trace; then
    run=(strace -f -q -o "$work/terminal.trace" -e trace=process "$program")
    # A sanitized build's leak checker cannot run under ptrace.
    export ASAN_OPTIONS=detect_leaks=0
fi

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

# A new session, whose menu is answered with the choice $1 and whose prompt,
# for a number of $3, with $2.
answer() {
    start_session "${run[@]}"
    wait_for_screen --end "$menu"
    tmux send-keys -t test "$1" Enter
    wait_for_screen --end "$menu $1

Enter number of $3 to convert:"
    tmux send-keys -t test "$2" Enter
}

# Fails unless the program ends with status $1.
expect_status() {
    local status
    status=$(wait_for_end)
    if [[ $status != "$1" ]]; then
        echo "exit status $status, expected $1"
        exit 1
    fi
}

answer 3 5000 bytes
wait_for_screen "5000 bytes is 4.88281 kilobytes.

$menu"
expect_earlier_lines_kept
tmux send-keys -t test 9 Enter
expect_status 0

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
# A second session, on a new server: conversion 8 refuses 1e303 megabytes,
# whose bytes would be out of range. The refusal clears nothing: the screen
# keeps the menu, the prompt and the value typed, with the message below
# them (wrapped at the terminal's 80 columns), and the run ends with status
# 1. (Not under strace: the trace above is of the first session.)
if ! $trace; then
    tmux kill-server 2>/dev/null || true
    rm -f "$work/status"
    answer 8 1e303 megabytes
    expect_status 1
    refusal="sizeconv: '1e303' megabytes is out of range: its bytes would be farther from zero than 1.7976931348623157e+308, the largest number this program writes"
    wait_for_screen --end "$menu 8

Enter number of megabytes to convert: 1e303
$(fold -w 80 <<<"$refusal")"
    expect_earlier_lines_kept
fi

echo "terminal session as expected"
