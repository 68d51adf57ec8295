# shellcheck shell=bash
# The one way the tests start wine, sourced by every script that does: the
# fixture's server (wine_server.sh), the test programs it runs, the
# installer's test (msi_test.sh) and the terminal sessions. After wine_use:
#
# - wine_run runs one start of wine: wine's err channel is on, its other
#   channels are quiet, and a start that wine failed in its own start-up,
#   before the program ran, is tried again (said each time);
# - wine_step does the same for a step that must succeed, and when it fails
#   says which step, how it ended and what wine wrote on standard error.
#
# Nothing wine writes is thrown away: what it writes on standard error is
# shown with the step that failed, and kept in $wine_err.

# The line that says a step failed.
# shellcheck source=tests/step.sh
source "$(dirname "${BASH_SOURCE[0]}")/step.sh"

# Wine as Debian 12 packages it has no preloader to reserve the addresses
# that Windows programs need before Linux maps the process, so now and then
# one is taken and the start fails in wine's own start-up, before the
# program's first instruction, with this line on its err channel (see
# doc/release-checks.md). Such a start alone is tried again, twice at most:
# one that wrote nothing but that line. (The line alone proves nothing about
# the program that was to start: a test program's own output may hold it,
# from a start of the program it tests.)
wine_failed_start='wine: failed to map the shared user data'
wine_attempts=3

# wine_use PREFIX WINE64 WORK: every start below runs WINE64 (or a wine tool
# given by its path) in the prefix PREFIX, and keeps what it writes in the
# folder WORK. Sets wine64, and wine_env: the words that start wine so from
# anywhere (as a terminal's command).
wine_use() {
    export WINEPREFIX=$1
    wine64=$2
    wine_work=$3
    wine_err=$wine_work/wine.err
    # The err channel alone: a start that fails says why. No Mono or Gecko:
    # no test needs them, and their installers would only slow the making of
    # the prefix. No menu entries on this machine for the shortcuts that the
    # installer's test makes.
    export WINEDEBUG=-all,err+all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    # shellcheck disable=SC2034  # for the scripts that source this one
    wine_env=(env "WINEPREFIX=$WINEPREFIX" "WINEDEBUG=$WINEDEBUG" "WINEDLLOVERRIDES=$WINEDLLOVERRIDES" "$wine64")
}

# only_failed_start FILE...: the files hold wine's line for a failed start,
# and nothing else.
only_failed_start() {
    grep -q "$wine_failed_start" "$@" && ! grep -qv "$wine_failed_start" "$@"
}

# wine_run [--stream] [--input FILE] COMMAND...: runs COMMAND, a start of
# wine, with standard input from FILE (by default none: /dev/null) and
# returns its status. Its standard output goes to standard output once it
# has ended, and its standard error into $wine_err: both are files while it
# runs, since what wine starts (its server, its services) may stay and hold
# them open. With --stream both go out as they come, and a copy of each is
# kept ($wine_err for standard error), for a program that runs long, in a
# prefix whose services have started.
wine_run() {
    local stream=false input=/dev/null
    while [[ $1 == --* ]]; do
        case $1 in
        --stream) stream=true ;;
        --input) input=$2 && shift ;;
        esac
        shift
    done
    wine_ran=("$@")
    local out=$wine_work/wine.out attempt status
    for ((attempt = 1; ; attempt++)); do
        status=0
        # New files, not the last start's: what that start left running may
        # still write into those.
        rm -f "$out" "$wine_err"
        if $stream; then
            rm -f "$wine_work/stdout" "$wine_work/stderr"
            mkfifo "$wine_work/stdout" "$wine_work/stderr"
            tee "$out" <"$wine_work/stdout" &
            tee "$wine_err" <"$wine_work/stderr" >&2 &
            "$@" <"$input" >"$wine_work/stdout" 2>"$wine_work/stderr" || status=$?
            wait
        else
            "$@" <"$input" >"$out" 2>"$wine_err" || status=$?
        fi
        if ((status == 0 || attempt == wine_attempts)) || ! only_failed_start "$out" "$wine_err"; then
            $stream || cat "$out"
            return "$status"
        fi
        echo "wine: $* failed in wine's own start-up, before the program ran ($(cat "$wine_err")); starting it again, attempt $((attempt + 1)) of $wine_attempts" >&2
    done
}

# wine_step STEP [--stream] [--input FILE] COMMAND...: wine_run for a step
# that must succeed, named STEP. What wine wrote on standard error is shown
# after the step (as it came, with --stream); when the step fails, it is
# shown under a line that names the step and its status.
wine_step() {
    local step=$1 status=0
    shift
    wine_run "$@" || status=$?
    if ((status == 0)); then
        [[ $1 == --stream ]] || cat "$wine_err" >&2
        return 0
    fi
    step_failed "$step" "$status" 0 "$wine_err" "${wine_ran[@]}"
    return "$status"
}
