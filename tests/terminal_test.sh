#!/usr/bin/env bash
# Runs sizeconv in a real terminal: a tmux pane of 80x24 on a private server,
# where 100 lines were written before the program started. After a
# conversion the screen must hold exactly the sentence, at its top, an empty
# line and the next greeting and menu, and the scroll-back must still hold
# the 100 lines: the clear is not the program's licence to erase the user's
# earlier work. The menu's number for leaving, or the end of input typed at
# the menu, must then end the run with status 0. What the program shows is
# taken from tests/program_face.txt.
#
# With --trace the first session runs under strace, once in the terminal and
# once with output to a pipe, and the program must start no other process.
#
# With --wine, PROGRAM is a Windows program, run under wine in the prefix
# PREFIX (tests/wine.sh).
#
# usage: terminal_test.sh [--trace] [--wine PREFIX WINE64] PROGRAM
set -euo pipefail

trace=false
if [[ ${1-} == --trace ]]; then
    trace=true
    shift
fi

# shellcheck source=tests/tmux_session.sh
source "$(dirname "$0")/tmux_session.sh"
# shellcheck source=tests/program_face.sh
source "$(dirname "$0")/program_face.sh"

if [[ ${1-} == --wine ]]; then
    use_wine "$2" "$3"
    shift 3
fi
program=$(realpath "$1")

run=("$program")
if $under_wine; then
    run=("${wine_env[@]}" "$program")
fi
if $trace; then
    run=(strace -f -q -o "$work/terminal.trace" -e trace=process "$program")
    # A sanitized build's leak checker cannot run under ptrace.
    export ASAN_OPTIONS=detect_leaks=0
fi

# The menu as the screen shows it, its last line the prompt, whose blank a
# screen does not keep; and so the prompt for a quantity of conversion $1.
menu=$(face_menu)
menu=${menu% }
asking() {
    local prompt
    prompt=$(face_prompt "$1")
    printf '%s' "${prompt% }"
}
# The conversions and the number for leaving that the sessions use.
bytes_to_kilobytes=$(face_conversion bytes kilobytes)
bytes_to_bits=$(face_conversion bytes bits)
megabytes_to_bytes=$(face_conversion megabytes bytes)
leave=$(face exit_number)

# A new session, whose menu is answered with the choice $1 and whose prompt
# with $2.
answer() {
    start_session "${run[@]}"
    wait_for_screen --end "$menu"
    send "$1" Enter
    wait_for_screen --end "$menu $1

$(asking "$1")"
    send "$2" Enter
}

# A conversion, answered line by line; then a choice and its quantity typed
# on one line, where the prompt, still pending when the quantity is read,
# must go out before the clear, not after it at the top of the screen. Then
# the end of input, typed twice (Ctrl-D) after a quantity with no line end:
# the first ends the quantity, the second is the end of input, and the menu
# after the sentence takes it as such, without reading again (a terminal
# would wait for a third). A Windows console takes no Ctrl-D: there the
# number for leaving ends the run.
conversions() {
    local choice=$bytes_to_kilobytes
    answer "$choice" 5000
    wait_for_screen "$(face_sentence "$choice" 5000)

$menu"
    expect_earlier_lines_kept
    send "$choice 2048" Enter
    wait_for_screen "$(face_sentence "$choice" 2048)

$menu"
    if $under_wine; then
        send "$leave" Enter
    else
        send "$choice" Enter
        wait_for_screen --end "$menu $choice

$(asking "$choice")"
        send 5000 C-d C-d
        wait_for_screen "$(face_sentence "$choice" 5000)

$menu"
    fi
    expect_status 0
}

# Standard output to a file, from a terminal: the file gets the run as a
# pipe would, with no bytes of a clear, which is for a terminal only. The
# input is typed once the program waits for it, as its prompt, at the end of
# the file, shows. (Not under wine: where a Windows program's output is no
# terminal, wine's console leaves the terminal's input in line mode, and
# takes the Enter that ends a line for a line feed, Ctrl-J, not for Enter.)
output_to_a_file() {
    # shellcheck disable=SC2016
    start_session sh -c '"$@" >"$0"' "$work/out" "${run[@]}"
    local prompt choice=$bytes_to_kilobytes deadline=$((SECONDS + 20))
    prompt=$(face menu_prompt)
    until [[ $(tail -c ${#prompt} "$work/out" 2>/dev/null) == "$prompt" ]]; do
        ((SECONDS < deadline)) || fail_session "the program never wrote its prompt to the file"
        sleep 0.05
    done
    send "$choice 5000 $leave" Enter
    expect_status 0
    printf '%s \n%s%s\n\n%s \n' "$menu" "$(face_prompt "$choice")" "$(face_sentence "$choice" 5000)" "$menu" |
        od -c >"$work/expected"
    od -c "$work/out" >"$work/written"
    if ! cmp -s "$work/expected" "$work/written"; then
        fail_session "the output to a file is not the run's; od -c of what was expected (<) and of what was written (>):"$'\n'"$(diff "$work/expected" "$work/written")"
    fi
}

# A conversion with TERM as $1 says ("unset": none), and the bytes written
# to the terminal for it, caught as they go out. A terminal that cannot
# clear (TERM unset, empty or dumb) gets no control sequence at all: the
# sentence stands below the typed quantity, as on paper. Another gets the
# clear, cursor home and erase the screen, just before the sentence.
clear_for_term() {
    local term=(env TERM="$1")
    if [[ $1 == unset ]]; then
        term=(env -u TERM)
    fi
    start_session "${term[@]}" "${run[@]}"
    wait_for_screen --end "$menu"
    tmux pipe-pane -t test -o "cat >$session_dir/written"
    local choice=$bytes_to_kilobytes sentence
    send "$choice" Enter
    wait_for_screen --end "$menu $choice

$(asking "$choice")"
    send 5000 Enter
    sentence=$(face_sentence "$choice" 5000)
    local deadline=$((SECONDS + 20))
    until grep -qF "$sentence" "$session_dir/written" 2>/dev/null; do
        ((SECONDS < deadline)) || fail_session "the sentence never reached the terminal"
        sleep 0.05
    done
    case $1 in
    dumb | '' | unset)
        wait_for_screen --end "$(asking "$choice") 5000
$sentence

$menu"
        if LC_ALL=C grep -q $'\e' "$session_dir/written"; then
            fail_session "with TERM=$1, an escape byte went to the terminal:"$'\n'"$(od -c "$session_dir/written")"
        fi
        ;;
    *)
        wait_for_screen "$sentence

$menu"
        if ! LC_ALL=C grep -qF $'\e[H\e[2J'"$sentence" "$session_dir/written"; then
            fail_session "with TERM=$1, the clear did not go out before the sentence:"$'\n'"$(od -c "$session_dir/written")"
        fi
        ;;
    esac
    send "$leave" Enter
    expect_status 0
}

# A message about the input starts a line of its own, however the input
# arrived. Typed ahead: bytes to bits, then "1.5 MB" on one line. 1.5 bytes
# are converted, and MB, whose Enter was echoed before the menu's prompt went
# out, is refused at that prompt, whose line is then still open.
typed_ahead() {
    answer "$bytes_to_bits" '1.5 MB'
    expect_status 1
    wait_for_screen "$(face_sentence "$bytes_to_bits" 1.5)

$menu
$(face_expected menu MB)"
}

# Lines pasted at the menu. A POSIX terminal echoes them all at once, so
# the word refused at the menu after the conversion was shown before that
# menu, and the prompt's line is still open. A Windows console echoes each
# line only as the program reads it: there the word stands after the
# prompt, and its Enter ended the line.
pasted() {
    start_session "${run[@]}"
    wait_for_screen --end "$menu"
    paste "$bytes_to_kilobytes"$'\n5000\nzz\n'
    expect_status 1
    local prompt_line=$menu
    if $under_wine; then
        prompt_line="$menu zz"
    fi
    wait_for_screen "$(face_sentence "$bytes_to_kilobytes" 5000)

$prompt_line
$(face_expected menu zz)"
}

# The end of input typed at a quantity's prompt (Ctrl-D): nothing ended the
# prompt's line, and the message starts the next.
end_at_a_prompt() {
    local choice=$bytes_to_kilobytes
    start_session "${run[@]}"
    wait_for_screen --end "$menu"
    send "$choice" Enter
    wait_for_screen --end "$menu $choice

$(asking "$choice")"
    send C-d
    expect_status 1
    wait_for_screen --end "$menu $choice

$(asking "$choice")
$(face_expected bytes)"
}

# Megabytes to bytes refuses 1e303 megabytes, whose bytes would be out of
# range. The refusal clears nothing: the screen keeps the menu, the prompt
# and the value typed, with the message below them (wrapped at the
# terminal's 80 columns), right below the line of the prompt and the word,
# which Enter ended; and the run ends with status 1. So too where the line
# goes on after the number refused, with a menu number ($2): the Enter at
# the line's end ended it, not the character after the number.
refusal() {
    local choice=$megabytes_to_bytes typed="1e303${1:+ $1}"
    answer "$choice" "$typed"
    expect_status 1
    wait_for_screen --end "$menu $choice

$(asking "$choice") $typed
$(face_too_large 1e303 megabytes bytes | fold -w 80)"
    expect_earlier_lines_kept
}

refusal_then_a_number() { refusal "$leave"; }

# Two words on the line of a quantity: the first is refused, and the
# message stands right below the line, which its Enter ended.
two_words() {
    local choice=$bytes_to_kilobytes
    answer "$choice" 'abc def'
    expect_status 1
    wait_for_screen --end "$menu $choice

$(asking "$choice") abc def
$(face_expected bytes abc)"
}

# Input from the terminal, output to a file: a word refused at the menu.
# The terminal shows what is typed, but not where the output goes: the file
# must end with the prompt and a line end, and the message goes to the
# terminal, below the word.
file_from_the_terminal() {
    # shellcheck disable=SC2016
    start_session sh -c '"$@" >"$0"' "$work/out" "${run[@]}"
    local prompt deadline=$((SECONDS + 20))
    prompt=$(face menu_prompt)
    until [[ $(tail -c ${#prompt} "$work/out" 2>/dev/null) == "$prompt" ]]; do
        ((SECONDS < deadline)) || fail_session "the program never wrote its prompt to the file"
        sleep 0.05
    done
    send abc Enter
    expect_status 1
    wait_for_screen --end "abc
$(face_expected menu abc)"
    face_menu >"$work/expected"
    echo >>"$work/expected"
    if ! cmp -s "$work/expected" "$work/out"; then
        fail_session "the file does not end with the prompt and a line end; od -c of what was expected (<) and of what was written (>):"$'\n'"$(diff <(od -c "$work/expected") <(od -c "$work/out"))"
    fi
}

# Input from a pipe that brings a word once the prompt is on the terminal,
# output to the terminal: nothing was typed there, so nothing ended the
# prompt's line, and the message starts the next.
late_pipe() {
    mkfifo "$work/late"
    # shellcheck disable=SC2016
    start_session sh -c 'cat "$0" | "$@"' "$work/late" "${run[@]}"
    wait_for_screen --end "$menu"
    echo abc >"$work/late"
    expect_status 1
    wait_for_screen --end "$menu
$(face_expected menu abc)"
}

# The window the manual page names as the least that keeps the sentence on
# the screen with the menu below it: there the sentence is the top line.
# One row less, the screen starts below it, and it is the last line of the
# scroll-back.
small_window() {
    rows=$1
    start_session "${run[@]}"
    wait_for_screen --end "$menu"
    local choice=$bytes_to_kilobytes sentence
    sentence=$(face_sentence "$choice" 2048)
    send "$choice" Enter
    wait_for_screen --end "$(asking "$choice")"
    send 2048 Enter
    if (($1 == least_rows)); then
        wait_for_screen "$sentence

$menu"
    else
        wait_for_screen "
$menu"
        [[ $(tmux capture-pane -p -S -1 -E -1) == "$sentence" ]] ||
            fail_session "the sentence is not the line above the screen; the scroll-back ends:"$'\n'"$(screen -S -5 -E -1)"
    fi
}
least_rows=$(tr '\n' ' ' <"$(dirname "$0")/../doc/sizeconv.1.in" | grep -o 'in a window of at least [0-9]* rows' | tr -dc 0-9)
[[ -n $least_rows ]] || { echo "the manual page names no least window, 'in a window of at least N rows'"; exit 1; }

session conversions

if $trace; then
    step="output to a pipe, under strace"
    if ! printf '%s\n5000\n%s\n' "$bytes_to_kilobytes" "$leave" | strace -f -q -o "$work/pipe.trace" -e trace=process "$program" >/dev/null; then
        echo "$step: sent '$bytes_to_kilobytes Enter 5000 Enter $leave Enter', expected status 0, got another (its message is above)"
        exit 1
    fi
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
else
    # (Not under strace: the trace above is of the first session.)
    # (Not under wine: a Windows console is cleared whatever TERM says, and
    # output to a file is explained at output_to_a_file.)
    if ! $under_wine; then
        session output_to_a_file
        for term in dumb '' unset xterm-256color; do
            session clear_for_term "$term"
        done
        session small_window "$least_rows"
        session small_window "$((least_rows - 1))"
    fi
    session refusal
    session refusal_then_a_number
    session two_words
    session typed_ahead
    session pasted
    if ! $under_wine; then
        session end_at_a_prompt
        session file_from_the_terminal
        session late_pipe
    fi
fi

echo "terminal session as expected"
