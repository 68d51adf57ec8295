# The helpers of the terminal tests: a tmux pane of 80x24 (or $rows rows), where 100 lines
# were written before the program started, and what it shows. Each session
# has a tmux server of its own, on a socket of its own, so that no session
# starts while the server of the one before is still going down. Sourced by
# the tests, which then call start_session, or run a function that does
# with `session`.
# shellcheck shell=bash

work=$(mktemp -d)
# The pane's rows; a session may set fewer.
rows=24
tmux() { command tmux -S "$session_dir/tmux.sock" -f /dev/null "$@"; }
# Ends the tmux servers of this test's sessions that still run.
kill_servers() {
    local socket
    for socket in "$work"/session.*/tmux.sock; do
        if [[ -S $socket ]]; then
            command tmux -S "$socket" kill-server || true
            rm "$socket"
        fi
    done
}
cleanup() {
    kill_servers
    rm -rf "$work"
}
trap cleanup EXIT

# Under wine (use_wine), the program's start is wine's, and wine writes its
# own messages in a window of their own, not on the screen compared.
under_wine=false
# use_wine PREFIX WINE64: the sessions' commands are starts of wine
# (tests/wine.sh) in the prefix PREFIX.
use_wine() {
    # shellcheck source=tests/wine.sh
    source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
    wine_use "$1" "$2" "$work"
    under_wine=true
}

# What the pane shows now, trailing blank lines cut; with -S -, everything
# it has shown, scroll-back included.
screen() { tmux capture-pane -p "$@" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# Under wine, what wine wrote on its standard error, its window's lines
# joined where they wrapped.
wine_messages() { tmux capture-pane -p -J -S - -t test:wine | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# Under wine, waits until wine's console has taken the terminal out of its
# line mode, as it does soon after it starts, and may do after the program
# has written its first screen: keys that came before would be taken by the
# terminal's own line mode, and an Enter would reach the program as a line
# feed (Ctrl-J), not as Enter.
wait_for_wine_console() {
    $under_wine || return 0
    local tty deadline=$((SECONDS + 20))
    tty=$(tmux display-message -p -t test '#{pane_tty}')
    until stty -F "$tty" -a | grep -qw -- -icanon; do
        ((SECONDS < deadline)) || fail_session "wine's console never took the terminal out of its line mode"
        sleep 0.05
    done
}

# What the session was sent, in order, for a failure to show.
sent=()
# send KEY...: types the keys (tmux's names: Enter, C-d) into the program's pane.
send() {
    wait_for_wine_console
    sent+=("$*")
    tmux send-keys -t test "$@"
}
# paste TEXT: TEXT arrives at once, as a terminal's paste brings it, each of
# its line ends as an Enter.
paste() {
    wait_for_wine_console
    sent+=("(pasted) ${1//$'\n'/ Enter }")
    tmux set-buffer -- "$1"
    tmux paste-buffer -d -t test
}

# Ends the session with the message "$@" and the screen, and under wine
# with what wine wrote: a start that wine failed in its own start-up, before
# the program ran (the program ended, and wine wrote nothing but its line
# for that), ends it with status 75, which `session` takes as such a start.
fail_session() {
    echo "${step-session}: $*"
    echo "sent: ${sent[*]-nothing}"
    echo "shown:"
    screen || true
    if $under_wine; then
        echo "wine wrote on its standard error (in a window of its own, not on the screen):"
        wine_messages | tee "$session_dir/wine.txt" || true
        if [[ -e $status_file ]] && only_failed_start "$session_dir/wine.txt"; then
            echo "that is wine's failed start: the program never ran"
            exit 75
        fi
    fi
    exit 1
}

# session FUNCTION: runs the test's FUNCTION, which starts a session and
# drives it. Under wine, when wine failed the program's start in its own
# start-up, it is run again, in a new session, twice at most.
session() {
    local attempt status
    step=$1
    for ((attempt = 1; ; attempt++)); do
        set +e
        (
            set -e
            "$@"
        )
        status=$?
        set -e
        if ((status != 75 || attempt == wine_attempts)); then
            ((status == 0)) || exit "$status"
            return 0
        fi
        echo "$1: wine failed to start the program; starting the session again, attempt $((attempt + 1)) of $wine_attempts"
    done
}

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
            fail_session "the terminal never showed the expected screen; expected$($whole || echo ' at its end'):"$'\n'"$1"
        fi
        sleep 0.05
    done
}

# Waits until the program has ended and prints its exit status. The status
# comes from a file the pane's shell writes once the program has ended: tmux
# at times never notices the end of a pane's process.
wait_for_end() {
    local deadline=$((SECONDS + 20))
    until [[ -e $status_file ]]; do
        if ((SECONDS >= deadline)); then
            fail_session "the program did not end" >&2
        fi
        sleep 0.05
    done
    cat "$status_file"
}

# Fails unless the program ends with status $1.
expect_status() {
    local status
    status=$(wait_for_end)
    if [[ $status != "$1" ]]; then
        fail_session "exit status $status, expected $1"
    fi
}

# The user's earlier work, which a program must leave in the scroll-back.
earlier=$(seq 1 100 | sed "s/^/earlier line /")

# Starts the command "$@" in the pane of a new session, on a server of its
# own, after the earlier lines; the servers of the sessions before go. The
# pane's shell stays on after the command, so that its last screen can be
# read.
#
# Under wine the command's standard error is the terminal of a window of its
# own: wine makes a Windows program's standard error the console only where
# its own is a terminal, and writes its own messages there (its desktop
# process complains now and then that there is no display). The program's
# standard error is then the console, on the screen, and wine's messages are
# not: wine_messages shows them.
start_session() {
    kill_servers
    sent=()
    session_dir=$(mktemp -d "$work/session.XXXX")
    status_file=$session_dir/status
    # shellcheck disable=SC2016
    local pane=(sh -c 'seq 1 100 | sed "s/^/earlier line /"; "$@"; echo "$?" >"$0.new" && mv "$0.new" "$0"; exec sleep 600'
        "$status_file")
    if $under_wine; then
        tmux new-session -d -x 80 -y "$rows" -s test -n wine 'exec sleep 600'
        # shellcheck disable=SC2016
        tmux new-window -t test -n program "${pane[@]}" \
            sh -c 'exec "$@" 2>"$0"' "$(tmux display-message -p -t test:wine '#{pane_tty}')" "$@"
    else
        tmux new-session -d -x 80 -y "$rows" -s test "${pane[@]}" "$@"
    fi
}

# Fails unless the scroll-back still starts with the earlier lines.
expect_earlier_lines_kept() {
    local history
    history=$(screen -S - -E -)
    if [[ $history != "$earlier"$'\n'* ]]; then
        fail_session "the lines written before the program are no longer in the scroll-back; it holds:"$'\n'"$history"
    fi
}
