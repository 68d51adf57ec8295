#!/usr/bin/env bash
# Starts or stops the one wineserver that a test run's Windows tests share,
# in the private wine prefix PREFIX, so that each run of the program under
# wine starts quickly. Stopping ends only that prefix's server.
#
# usage: wine_server.sh start|stop PREFIX WINE64 WINESERVER
set -euo pipefail
# Wine's own errors stay in what is shown when a step fails.
export WINEPREFIX=$2 WINEDEBUG=-all,err+all
# No Mono or Gecko: the program needs neither, and their installers would
# only slow the making of the prefix.
export WINEDLLOVERRIDES='mscoree,mshtml='
wine64=$3
wineserver=$4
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
    # starting for about 20 seconds into the tests. Wine now and then fails a
    # start in its own start-up, before the program runs: that start alone is
    # tried again, twice at most, and each time said.
    for attempt in 1 2 3; do
        step "$wine64" cmd /c exit && break
        ((attempt < 3)) || exit 1
        echo "wine_start: starting wine's services again, attempt $((attempt + 1)) of 3"
    done
    ;;
stop)
    "$wineserver" --kill
    ;;
*)
    echo "usage: $0 start|stop PREFIX WINE64 WINESERVER" >&2
    exit 2
    ;;
esac
