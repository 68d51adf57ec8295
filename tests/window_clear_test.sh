#!/usr/bin/env bash
# Runs console_window.exe, the test of the clear of a Windows console that
# takes no control sequences, in a real terminal under wine in the prefix
# PREFIX, where it has a console: its exit status says whether only the
# window was blanked, and its standard error, kept in a file, what it found.
# Wine writes its own messages there too, so a start that wine failed in its
# own start-up, before the program ran (it wrote nothing but its line for
# that), is told apart, and started again (tests/wine.sh).
#
# usage: window_clear_test.sh PREFIX WINE64 PROGRAM
set -euo pipefail

# shellcheck source=tests/tmux_session.sh
source "$(dirname "$0")/tmux_session.sh"
# shellcheck source=tests/wine.sh
source "$(dirname "$0")/wine.sh"
wine_use "$1" "$2" "$work"

for ((attempt = 1; ; attempt++)); do
    # shellcheck disable=SC2016
    start_session sh -c '"$@" 2>"$0"' "$work/found" "${wine_env[@]}" "$3"
    status=$(wait_for_end)
    if ((status == 0)); then
        cat "$work/found"
        exit 0
    fi
    if ((attempt == wine_attempts)) || ! only_failed_start "$work/found"; then
        step_failed "the clear of a console without control sequences, where only the window's rows may be blanked" \
            "$status" 0 "$work/found" "${wine_env[@]}" "$3"
        exit "$status"
    fi
    cat "$work/found"
    echo "wine failed to start the program in its own start-up, before it ran; starting it again, attempt $((attempt + 1)) of $wine_attempts"
done
