# The helpers of the terminal tests: a tmux pane of 80x24 on a private
# server, where 100 lines were written before the program started, and what
# it shows. Sourced by the tests, which then call start_session.
# shellcheck shell=bash

work=$(mktemp -d)
tmux() { command tmux -S "$work/tmux.sock" -f /dev/null "$@"; }
cleanup() {
    tmux kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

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

# The user's earlier work, which a program must leave in the scroll-back.
earlier=$(seq 1 100 | sed "s/^/earlier line /")

# Starts the command "$@" in the pane, after the earlier lines. The pane's
# shell stays on after the command, so that its last screen can be read.
start_session() {
    # shellcheck disable=SC2016
    tmux new-session -d -x 80 -y 24 -s test \
        sh -c 'seq 1 100 | sed "s/^/earlier line /"; "$@"; echo "$?" >"$0.new" && mv "$0.new" "$0"; exec sleep 600' \
        "$work/status" "$@"
}

# Fails unless the scroll-back still starts with the earlier lines.
expect_earlier_lines_kept() {
    local history
    history=$(screen -S - -E -)
    if [[ $history != "$earlier"$'\n'* ]]; then
        echo "the lines written before the program are no longer in the scroll-back; it holds:"
        printf '%s\n' "$history"
        exit 1
    fi
}
