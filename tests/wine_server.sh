#!/usr/bin/env bash
# Starts or stops the one wineserver that a test run's Windows tests share,
# in the private wine prefix PREFIX, so that each run of the program under
# wine starts quickly. Stopping ends only that prefix's server.
#
# usage: wine_server.sh start|stop PREFIX WINE64 WINESERVER
set -euo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all
wine64=$3
wineserver=$4
case $1 in
start)
    mkdir -p "$WINEPREFIX"
    "$wineserver" --kill 2>/dev/null || true  # one left from a run that was cut off
    "$wineserver" --persistent </dev/null &>/dev/null  # it stays: it must not hold the caller's output open
    # No Mono or Gecko: the program needs neither, and their installers would
    # only slow the first start. The prefix's services start now, and hold no
    # test's output open as they would if a test's run started them.
    WINEDLLOVERRIDES='mscoree,mshtml=' "$wine64" wineboot --init &>/dev/null
    ;;
stop)
    "$wineserver" --kill
    ;;
*)
    echo "usage: $0 start|stop PREFIX WINE64 WINESERVER" >&2
    exit 2
    ;;
esac
