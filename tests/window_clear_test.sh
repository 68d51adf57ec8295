#!/usr/bin/env bash
# Runs console_window.exe, the test of the clear of a Windows console that
# takes no control sequences, in a real terminal under wine, where it has a
# console: its exit status says whether only the window was blanked, and
# its standard error, kept in a file, what it found.
#
# usage: window_clear_test.sh EMULATOR... PROGRAM
set -euo pipefail

# shellcheck source=tests/tmux_session.sh
source "$(dirname "$0")/tmux_session.sh"

# shellcheck disable=SC2016
start_session sh -c '"$@" 2>"$0"' "$work/found" "$@"
status=$(wait_for_end)
cat "$work/found"
exit "$status"
