#!/usr/bin/env bash
# Starts or stops the one wineserver that a test run's Windows tests share,
# in the private wine prefix PREFIX, so that each run of the program under
# wine starts quickly. Stopping ends only that prefix's server. `run` runs a
# Windows program (a test program, as the emulator of the Windows build)
# under wine in that prefix.
#
# usage: wine_server.sh start|stop PREFIX WINE64 WINESERVER
#        wine_server.sh run PREFIX WINE64 PROGRAM [ARGUMENT...]
set -euo pipefail
# Wine's own errors (its err channel) are shown, so that a start that fails
# says why; its other channels are quiet. Wine writes them on the standard
# error it was started with, which the programs a Windows program starts
# share: never into their own standard handles, which the tests compare.
export WINEPREFIX=$2 WINEDEBUG=-all,err+all
# No Mono or Gecko: the program needs neither, and their installers would
# only slow the making of the prefix.
export WINEDLLOVERRIDES='mscoree,mshtml='
wine64=$3
# Wine as Debian 12 packages it has no preloader to reserve the addresses
# that Windows programs need before Linux maps the process, so now and then
# one is taken and the start fails in wine's own start-up, before the
# program's first instruction, with this line (see doc/release-checks.md).
# Such a start alone is tried again, twice at most, and each time said: one
# that wrote nothing but that line. (The line alone proves nothing about
# the program that was to start: a test program's own output may hold it,
# from a start of the program it tests.)
failed_start='wine: failed to map the shared user data'
attempts=3
# only_failed_start FILE...: the files hold that line and nothing else.
only_failed_start() {
    grep -q "$failed_start" "$@" && ! grep -qv "$failed_start" "$@"
}
# What wine writes goes to a file, shown when a step fails: the server and
# the services stay, and must not hold the caller's output open.
log=$WINEPREFIX/wine_server.log
step() {
    "$@" </dev/null &>"$log" && return 0 || local status=$?
    echo "$* failed with status $status:"
    cat "$log"
    return $status
}
case $1 in
start)
    wineserver=$4
    mkdir -p "$WINEPREFIX"
    "$wineserver" --kill 2>/dev/null || true  # one left from a run that was cut off
    # A new prefix is made by a server of its own, which is waited for: wine
    # goes on making it after wineboot returns (services start twice, drivers
    # load for tens of seconds), and the tests must not start amid that.
    if [[ ! -e $WINEPREFIX/system.reg ]]; then
        step "$wine64" wineboot --init
        step "$wineserver" --wait
    fi
    step "$wineserver" --persistent
    # The prefix's services start now, and hold no test's output open as they
    # would if a test's run started them. They start with the first program,
    # which waits for them: a program, not wineboot --init, which would start a
    # second service manager beside the one wine starts, whose services go on
    # starting for about 20 seconds into the tests.
    for attempt in $(seq "$attempts"); do
        step "$wine64" cmd /c exit && break
        if ((attempt == attempts)) || ! only_failed_start "$log"; then
            exit 1
        fi
        echo "wine_start: wine failed to start before the program ran; starting wine's services again, attempt $((attempt + 1)) of $attempts"
    done
    ;;
stop)
    "$4" --kill
    ;;
run)
    shift 3
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkfifo "$work/stdout" "$work/stderr"
    for attempt in $(seq "$attempts"); do
        # The output as it comes, and a copy of it to look at.
        tee "$work/out" <"$work/stdout" &
        tee "$work/err" <"$work/stderr" >&2 &
        status=0
        "$wine64" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
        wait
        if ((status == 0 || attempt == attempts)) || ! only_failed_start "$work/out" "$work/err"; then
            exit "$status"
        fi
        echo "wine: $1 failed to start in wine's own start-up, before it ran (the line above); starting it again, attempt $((attempt + 1)) of $attempts" >&2
    done
    ;;
*)
    echo "usage: $0 start|stop PREFIX WINE64 WINESERVER, or $0 run PREFIX WINE64 PROGRAM [ARGUMENT...]" >&2
    exit 2
    ;;
esac
