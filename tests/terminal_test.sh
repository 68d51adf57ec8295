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

# What the pane shows now, trailing blank lines cut; with -S -, everything
# it has shown, scroll-back included.
screen() { tmux capture-pane -p "$@" 2>/dev/null | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# Waits until the pane's screen is exactly $1, or with --end, ends with it;
# gives up after 20 seconds.
wait_for_screen() {
    local whole=true
    if [[ $1 == --end ]]; then
        whole=false
        shift
    fi
    local deadline=$((SECONDS + 20))
    until { $whole && [[ $(screen) == "$1" ]]; } || { ! $whole && [[ $(screen) == *"$1" ]]; }; do
        if ((SECONDS >= deadline)); then
            echo "the terminal never showed the expected screen; expected$($whole || echo ' at its end'):"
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

# The user's earlier work, which the program must leave in the scroll-back.
earlier=$(for n in $(seq 1 100); do echo "earlier line $n"; done)

# shellcheck disable=SC2016
tmux new-session -d -x 80 -y 24 -s test \
    sh -c 'seq 1 100 | sed "s/^/earlier line /"; "$@"; echo "$?" >"$0.new" && mv "$0.new" "$0"' "$work/status" "${run[@]}"
wait_for_screen --end "$menu"
tmux send-keys -t test 3 Enter
wait_for_screen --end "$menu 3

Enter number of bytes to convert:"
tmux send-keys -t test 5000 Enter
wait_for_screen "5000 bytes is 4.88281 kilobytes.

$menu"
history=$(screen -S - -E -)
if [[ $history != "$earlier"$'\n'* ]]; then
    echo "the lines written before the program are no longer in the scroll-back; it holds:"
    printf '%s\n' "$history"
    exit 1
fi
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
echo "terminal session as expected"
