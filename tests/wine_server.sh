#!/usr/bin/env bash
# Starts or stops the one wineserver that a test run's Windows tests share,
# in the private wine prefix PREFIX, so that each run of the program under
# wine starts quickly. Stopping ends only that prefix's server. `run` runs a
# Windows program (a test program, as the emulator of the Windows build)
# under wine in that prefix. Every start of wine goes through tests/wine.sh.
#
# usage: wine_server.sh start|stop PREFIX WINE64 WINESERVER
#        wine_server.sh run PREFIX WINE64 PROGRAM [ARGUMENT...]
set -euo pipefail
if (($# < 4)) || [[ $1 != start && $1 != stop && $1 != run ]]; then
    echo "usage: $0 start|stop PREFIX WINE64 WINESERVER, or $0 run PREFIX WINE64 PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
# shellcheck source=tests/wine.sh
source "$(dirname "$0")/wine.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine_use "$2" "$3" "$work"
case $1 in
start)
    wineserver=$4
    mkdir -p "$WINEPREFIX"
    # One left from a run that was cut off; where there is none, this fails.
    wine_run "$wineserver" --kill || true
    # A new prefix is made by a server of its own, which is waited for: wine
    # goes on making it after wineboot returns (services start twice, drivers
    # load for tens of seconds), and the tests must not start amid that.
    if [[ ! -e $WINEPREFIX/system.reg ]]; then
        wine_step "wine_start: making the prefix" "$wine64" wineboot --init
        wine_step "wine_start: waiting until the prefix is made" "$wineserver" --wait
    fi
    wine_step "wine_start: starting the server" "$wineserver" --persistent
    # The prefix's services start now, and hold no test's output open as they
    # would if a test's run started them. They start with the first program,
    # which waits for them: a program, not wineboot --init, which would start a
    # second service manager beside the one wine starts, whose services go on
    # starting for about 20 seconds into the tests.
    wine_step "wine_start: starting wine's services" "$wine64" cmd /c exit
    ;;
stop)
    wine_step "wine_stop" "$4" --kill
    ;;
run)
    shift 3
    wine_step "wine: $1" --stream "$wine64" "$@"
    ;;
esac
