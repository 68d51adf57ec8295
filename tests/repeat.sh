#!/usr/bin/env bash
# Runs the tests that start servers, tmux or wine (terminal.*,
# windows.terminal.* and package.windows.msi, with the wine fixture that
# ctest adds for them), RUNS times over, two at a time as make test runs
# them, in the build folder BUILD (by default build/, made by make test).
# Every run goes on; a run with a failed test shows its output. Fails if any
# run failed. Such a test must pass every time: run this before changing one.
#
# With --busy, one busy loop a core (sh -c 'while :; do :; done') keeps the
# machine busy meanwhile, as other work would; the loops end with this
# script, by their process ids.
#
# usage: tests/repeat.sh [--busy] RUNS [BUILD]
set -euo pipefail
busy=false
if [[ ${1-} == --busy ]]; then
    busy=true
    shift
fi
if (($# < 1 || $# > 2)) || [[ ! $1 =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--busy] RUNS [BUILD]" >&2
    exit 2
fi
runs=$1
build=${2:-build}
tests='^(terminal|windows\.terminal)\.|^package\.windows\.msi$'

work=$(mktemp -d)
loops=()
finish() {
    if ((${#loops[@]})); then
        kill "${loops[@]}"
    fi
    rm -rf "$work"
}
trap finish EXIT
if $busy; then
    for _ in $(seq "$(nproc)"); do
        sh -c 'while :; do :; done' &
        loops+=($!)
    done
    echo "busy loops, one a core: ${loops[*]}"
fi

echo "the tests, with their fixtures:"
ctest --test-dir "$build" -R "$tests" -N | grep -E '^ +Test +#' || { echo "none in $build: build it with make test first"; exit 1; }
failed=0
started=$SECONDS
for run in $(seq "$runs"); do
    run_started=$SECONDS
    if ctest --test-dir "$build" -R "$tests" -j 2 --no-tests=error --output-on-failure >"$work/run.txt" 2>&1; then
        echo "run $run of $runs: passed ($((SECONDS - run_started)) s)"
    else
        failed=$((failed + 1))
        echo "run $run of $runs: FAILED ($((SECONDS - run_started)) s):"
        cat "$work/run.txt"
    fi
done
echo "$((runs - failed)) of $runs runs passed, in $((SECONDS - started)) s$($busy && echo ", with ${#loops[@]} busy loops")"
((failed == 0))
